// One frame of the profile bounding box tool: the points in the anchored region, the box around them, and
// its measurements with their graphics and the centre feature. Any failure makes every enabled measurement
// invalid.
#include "TbxProfileBoundingBox.h"
#include "ProfileBox.h"

#include <ProfileGraphics.h>
#include <ProfileOutputs.h>
#include <ProfilePoints.h>

#include <Optic/kL3dTransform3d.h>
#include <TbxHelperLib/ThlGeometry.h>
#include <TbxHelperLib/ThlGraphic.h>

#include <cfloat>
#include <initializer_list>

namespace
{
// The measurements by index; each one's graphic is drawn by the kind of the same number.
enum Kind : kSize
{
    CENTRE_X = 0,
    CENTRE_Z = 1,
    WIDTH = 2,
    HEIGHT = 3,
    ANGLE = 4
};

constexpr k32u ValueColour = 0xFFFFFFFF;
constexpr k32u OutlineColour = 0xFFFFFF00;

// The outline of the box: its four corners turned by its angle about the centre, the first repeated at the
// end. The appends are not checked.
kStatus TbxProfileBoundingBox_RotatedCorners(const ProfileBox& box, kArrayList* corners, kAlloc alloc)
{
    const k64f hw = box.width / 2.0, hh = box.height / 2.0;
    const k64f offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    TbxRegion3d64f rotation = {};
    kL3dTransform3d transform;

    kCheck(kArrayList_Construct(corners, kTypeOf(kPoint3d32f), 5, alloc));
    rotation.zAngle = box.angle;
    ThlGetRotationTransform(&rotation, &transform);
    for (const auto& offset : offsets)
    {
        k64f x = 0, y = 0, z = 0;
        kL3dTransform3d_Apply(&transform, (k32f)offset[0], (k32f)offset[1], 0, &x, &y, &z);
        kPoint3d32f corner = {(k32f)(box.centreX + x), 0.0f, (k32f)(box.centreZ + y)};
        kArrayList_Add(*corners, &corner);
    }
    kArrayList_Add(*corners, kArrayList_At(*corners, 0));
    return kOK;
}

// The measurement of that index with its graphic: the centre and its measurement lines (X, Z, Angle) or the
// side's line (Width, Height), and the box's outline.
kStatus TbxProfileBoundingBox_OutputResults(TbxTool tool, TbxToolCfg config, kSize index, const ProfileBox& box,
                                           Kind kind, TbxToolOutput output, const TbxRegion3d64f& dataRegion,
                                           kAlloc alloc)
{
    const kPoint3d32f centre = {box.centreX, 0.0f, box.centreZ};
    const kPoint64f profileCentre = {box.centreX, box.centreZ};
    k32f half = (kind == WIDTH) ? box.width / 2 : box.height / 2;
    k64f value = 0;

    switch (kind)
    {
    case CENTRE_X: value = box.centreX; break;
    case CENTRE_Z: value = box.centreZ; break;
    case ANGLE: value = box.angle; break;
    default: value = half * 2; break;
    }

    return OutputMeasurementWithGraphic(config, index, value, value != -DBL_MAX, output, alloc, [&](TbxGraphic graphic) {
        FrameList corners;
        TbxProfileBoundingBox_RotatedCorners(box, &corners.list, alloc);

        if (kind == WIDTH || kind == HEIGHT)
        {
            k32f direction = (kind == WIDTH) ? box.angle : box.angle + 90.0f;
            kCheck(AddProfileAxisLine(graphic, box.centreX, box.centreZ, direction, half, ValueColour, alloc));
        }
        else
            kCheck(AddProfilePoints(graphic, &centre, 1, 2.0f, 1, ValueColour, alloc));

        if (corners.list)
            kCheck(AddProfileLine(graphic, kArrayList_DataT(corners.list, kPoint3d32f), kArrayList_Count(corners.list),
                                  OutlineColour, alloc));

        const k32s lines = (kind == CENTRE_X) ? 1 : (kind == CENTRE_Z) ? 3 : (kind == ANGLE) ? 6 : 0;
        if (lines != 0)
            kCheck(ThlGraphicAddProfileMeasurementLines(tool, graphic, lines, &profileCentre, box.angle, &dataRegion));
        return kOK;
    });
}

kStatus ProcessFrame(TbxTool tool, TbxProfileBoundingBoxClass* obj, TbxToolInput input, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    kAlloc alloc = kObject_Alloc(tool);
    FrameList points;
    TbxRegion3d64f dataRegion;
    ProfileBox box = {};

    kCheck(CollectFramePoints(input, obj->source, &obj->region, (kSize)obj->regionCount, ProfileAnchorMissing, alloc,
                              &points.list, &dataRegion));
    const kPoint64f* p = kArrayList_DataT(points.list, kPoint64f);
    kSize count = kArrayList_Count(points.list);
    if (count == 0)
        return kERROR;
    if (obj->rotated)
        kCheck(MinimumAreaBox(p, count, &box));
    else
        box = AxisAlignedBox(p, count);

    for (Kind kind : {CENTRE_X, CENTRE_Z, WIDTH, HEIGHT, ANGLE})
        kCheck(TbxProfileBoundingBox_OutputResults(tool, config, kind, box, kind, output, dataRegion, alloc));

    const k64f centre[2] = {box.centreX, box.centreZ};
    return OutputPointFeature(tool, output, 0, centre);
}
} // namespace

kStatus TbxProfileBoundingBox_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileBoundingBoxClass* obj = kCast(TbxProfileBoundingBox, tool);
    kStatus status = ProcessFrame(tool, obj, input, output);

    if (!kSuccess(status))
        OutputFailedFrame(TbxTool_Config(tool), output, status, ProfileAnchorMissing);
    return kOK;
}
