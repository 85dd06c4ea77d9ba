// One frame of the profile circle tool: the points in the anchored regions, the circle fitted to them, and
// its measurements, graphics and features. Any failure makes every enabled measurement invalid.
#include "TbxProfileCircleFit.h"

#include <CircleFit.h>
#include <MeasurementOutput.h>
#include <ProfileGraphics.h>
#include <ProfileOutputs.h>
#include <ProfilePoints.h>

#include <TbxHelperLib/ThlGraphic.h>
#include <Basis/Threads/kTimer.h>
#include <ZuZazevo/RvDataMsg.h>

#include <cfloat>

namespace
{
// These values are the positions of the measurements in the tool's configuration and output, so
// the order must match the one the tool describes. The first three also index the values array in
// ProcessFrame and have to stay 0 to 2.
enum Measurement : kSize
{
    CENTER_X = 0,
    CENTER_Z = 1,
    RADIUS = 2,
    STANDARD_DEVIATION = 3,
    TIME = 4
};

// Positions of the features in the output, counted apart from the measurements: CENTER is written
// as a point and CIRCLE as a circle.
enum Feature : k64u
{
    CENTER = 0,
    CIRCLE = 1
};

// The kept points drawn: every point up to this many, every s-th point above.
constexpr kSize GraphicPointLimit = 10000;

constexpr k32u KeptPointColour = 0xFF00FFFF;
constexpr k32u CentreColour = 0xFFFFFFFF;
constexpr k32u CircleColour = 0xFFADD8E6;

// Appends the points of each source item in item order, so a pair's first profile comes first in
// the list. A failure on a later item leaves the earlier items' points in the list, which is
// harmless because the caller abandons the frame.
kStatus TbxProfileCircleFit_CollectRegionPoints(TbxProfileCircleFitClass* obj, const ProfileSourceItems& source,
                                                const kPoint3d64f& anchor, kArrayList points)
{
    ProfileRegions regions(obj->regions, (kSize)obj->regionCount, anchor);

    // A missing item, or one of neither profile type, fails the frame; each item is read as its own type.
    for (kSize i = 0; i < source.count; ++i)
    {
        // Must come before the next statement, which reads the item's info to learn its type.
        if (!source.items[i])
            return kERROR_PARAMETER;
        kCheck(CollectProfilePoints(source.items[i], TbxDataInfo_Type(TbxInputItem_Info(source.items[i])), regions,
                                    points));
    }
    return kOK;
}

// The seed of the robust fit: the low 32 bits of the time stamp of the first item's message.
k32u RobustSeed(const ProfileSourceItems& source)
{
    // Relies on TbxProfileCircleFit_CollectRegionPoints having accepted the source first. A
    // message that is not a data message gives the seed 0. The cast keeps the low half of the
    // stamp, so 0x100000005 gives 5, and frames with equal low halves share a seed.
    kObject message = source.items[0] ? TbxInputItem_InputMsg(source.items[0]) : kNULL;

    return kObject_Is(message, xxRvDataMsg_type) ? (k32u)RvDataMsg_Stamp(message)->time : 0;
}

// Chooses the fit by the configured method. The list is passed by address because the RANSAC fit
// takes it that way; the caller must read its list again afterwards, since from then on it stands
// for the kept points.
kStatus Fit(TbxTool tool, TbxProfileCircleFitClass* obj, const ProfileSourceItems& source, kArrayList* points,
            k64f centre[2], k64f* radius)
{
    switch (obj->fittingMethod)
    {
    case 0:
        return FitCircleIterativeLeastSquares(*points, obj->outlierPercentage, centre, radius,
                                              TbxTool_MessageAlloc(tool));
    case 1: {
        CircleRandom random = TimeSeededCircleRandom();
        return FitCircleRansac(points, obj->iterateTimes, obj->tolerance, centre, radius, kObject_Alloc(tool),
                               random);
    }
    case 2:
        return FitCircleRobust(*points, obj->outlierPercentage, RobustSeed(source), centre, radius);
    // A stored configuration can hold a number outside the offered options; it fails the frame
    // here instead of falling back to another method.
    default:
        return kERROR_UNIMPLEMENTED;
    }
}

// The kept points as drawn: (x, 0, z) in single precision, thinned to every s-th point above the limit.
// None for no points.
kStatus TbxProfileCircleFit_InlierGraphic(TbxTool tool, kArrayList points, kArrayList* kept)
{
    kSize n = points ? kArrayList_Count(points) : 0;

    *kept = kNULL;
    if (n == 0)
        return kOK;

    // The division rounds down, so the limit is where thinning starts and not a cap: 19999 points
    // give step 1 and are all drawn, while 25000 give step 2.
    kSize step = (n > GraphicPointLimit) ? n / GraphicPointLimit : 1;
    // Rounds up so that the last partial step still gives a point. With 25001 points and step 2
    // this is 12501, and the last index read is 25000, still inside the list.
    kSize drawn = (n + step - 1) / step;
    const kPoint64f* p = kArrayList_DataT(points, kPoint64f);
    kArrayList list = kNULL;

    // The capacity has to be the full drawn count, because the loop writes straight into the
    // storage before the list's count is raised.
    kCheck(kArrayList_Construct(&list, kTypeOf(kPoint3d32f), drawn, kObject_Alloc(tool)));
    kPoint3d32f* out = kArrayList_DataT(list, kPoint3d32f);
    for (kSize k = 0; k < drawn; ++k)
        out[k] = {(k32f)p[k * step].x, 0.0f, (k32f)p[k * step].y};
    kStatus status = kArrayList_AddCount(list, drawn);
    if (!kSuccess(status))
    {
        // The list has not been handed to the caller yet, so it has to be destroyed here; a plain
        // kCheck would leak it.
        kObject_Destroy(list);
        return status;
    }
    *kept = list;
    return kOK;
}

// The kept points, the centre and the circle, when there is an outline to draw.
kStatus DrawCircle(TbxGraphic graphic, kArrayList kept, kArrayList outline, const k64f centre[2], kAlloc alloc)
{
    // The second profile coordinate is the height, so it goes into z, and y is 0 throughout the
    // drawing.
    const kPoint3d32f centrePoint = {(k32f)centre[0], 0.0f, (k32f)centre[1]};

    if (kept && kArrayList_Count(kept) > 0)
        kCheck(AddProfilePoints(graphic, kArrayList_DataT(kept, kPoint3d32f), kArrayList_Count(kept), 2.0f, 1,
                                KeptPointColour, alloc));
    // Added after the kept points, so the centre is the second point set whenever there are kept
    // points; the tests read the sets by that position.
    kCheck(AddProfilePoints(graphic, &centrePoint, 1, 2.0f, 1, CentreColour, alloc));
    return AddProfileLine(graphic, kArrayList_DataT(outline, kPoint3d32f), kArrayList_Count(outline), CircleColour,
                          alloc);
}

// One enabled measurement with the circle drawn on it.
kStatus TbxProfileCircleFit_OutputMeasurement(TbxToolCfg config, kSize index, k64f value, kBool valid,
                                              kArrayList kept, kArrayList outline, const k64f centre[2],
                                              TbxToolOutput output, kAlloc alloc)
{
    return OutputMeasurementWithGraphic(config, index, value, valid, output, alloc, [&](TbxGraphic graphic) {
        // Without an outline the measurement is still written, just with nothing drawn on it.
        return outline ? DrawCircle(graphic, kept, outline, centre, alloc) : kOK;
    });
}

kStatus TbxProfileCircleFit_OutputCircleFeature(TbxTool, TbxToolOutput output, k64u index, const k64f centre[2],
                                                k64f radius)
{
    TbxFeature feature = TbxToolOutput_FeatureAt(output, (kSize)index);
    const kPoint3d64f position = {centre[0], 0, centre[1]};
    // The circle lies in the x-z plane of the profile, so its normal is the y axis.
    const kPoint3d64f normal = {0, 1, 0};

    kCheck(TbxFeature_SetType(feature, TBX_FEATURE_TYPE_CIRCLE));
    kCheck(TbxCircleFeature_SetPosition(feature, &position));
    kCheck(TbxCircleFeature_SetRadius(feature, radius));
    kCheck(TbxCircleFeature_SetNormal(feature, &normal));
    return kOK;
}

// Per-frame lists, destroyed when the frame ends.
struct FrameLists
{
    // The lists start as null because a failed kCheck in ProcessFrame can return before some of
    // them are created, and the destructor runs on that path too.
    kArrayList points = kNULL;
    kArrayList kept = kNULL;
    kArrayList outline = kNULL;

    ~FrameLists()
    {
        kObject_Destroy(outline);
        kObject_Destroy(kept);
        kObject_Destroy(points);
    }
};

kStatus ProcessFrame(TbxTool tool, TbxProfileCircleFitClass* obj, TbxToolInput input, TbxToolOutput output,
                     k64u start)
{
    TbxToolCfg config = TbxTool_Config(tool);
    kAlloc alloc = kObject_Alloc(tool);
    ProfileSourceItems source = ProfileSourceItemsOf(input, obj->source);
    kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);
    FrameLists lists;
    k64f centre[2] = {0, 0};
    k64f radius = -DBL_MAX;
    k64f deviation = -DBL_MAX;

    // -DBL_MAX in a coordinate marks it as missing. Only x and z matter to a profile, so y is not
    // tested. The separate status lets the caller report a missing anchor differently from other
    // failures.
    if (anchor.x == -DBL_MAX || anchor.z == -DBL_MAX)
        return ProfileAnchorMissing;

    kCheck(kArrayList_Construct(&lists.points, kTypeOf(kPoint64f), 0, alloc));
    kCheck(TbxProfileCircleFit_CollectRegionPoints(obj, source, anchor, lists.points));
    kCheck(Fit(tool, obj, source, &lists.points, centre, &radius));
    // Runs after the fit, so the spread is taken over the kept points and not over all the
    // collected ones.
    kCheck(CircleResidualStdDev(lists.points, centre, radius, &deviation));

    const kPoint3d64f circleCentre = {centre[0], 0, centre[1]};
    lists.outline = ThlCreateCircleLinesType(tool, &circleCentre, radius, 0.0, 360.0, 5);
    kCheck(TbxProfileCircleFit_InlierGraphic(tool, lists.points, &lists.kept));

    // In the order of the first three Measurement values, which index it in the loop below.
    const k64f values[] = {centre[0], centre[1], radius};
    for (kSize index : {CENTER_X, CENTER_Z, RADIUS})
        kCheck(TbxProfileCircleFit_OutputMeasurement(config, index, values[index], kTRUE, lists.kept, lists.outline,
                                                     centre, output, alloc));
    // The deviation starts at -DBL_MAX, and if it still has that value it is reported as invalid
    // without failing the frame.
    kCheck(OutputMeasurementValue(config, STANDARD_DEVIATION, deviation, deviation != -DBL_MAX, output));
    // Covers the work from the start of VProcess up to this line, including the drawing but not
    // the two features below. A difference of 2500 is reported as 2.5.
    kCheck(OutputMeasurementValue(config, TIME, (k64f)(kTimer_Now() - start) * 0.001, kTRUE, output));
    kCheck(OutputPointFeature(tool, output, CENTER, centre));
    kCheck(TbxProfileCircleFit_OutputCircleFeature(tool, output, CIRCLE, centre, radius));
    return kOK;
}
} // namespace

// Returns kOK even for a failed frame: the failure is expressed in the outputs, through the status
// handed to OutputFailedFrame. The start time is taken before any other frame work so that TIME
// includes it.
kStatus TbxProfileCircleFit_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileCircleFitClass* obj = kCast(TbxProfileCircleFit, tool);
    k64u start = kTimer_Now();
    kStatus status = ProcessFrame(tool, obj, input, output, start);

    if (!kSuccess(status))
        OutputFailedFrame(TbxTool_Config(tool), output, status, ProfileAnchorMissing);
    return kOK;
}
