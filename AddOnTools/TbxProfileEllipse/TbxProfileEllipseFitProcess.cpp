// One frame of the profile ellipse tool: the points in the anchored regions, the ellipse fitted to them, and
// its measurements with their graphics and the centre feature. Any failure makes every enabled measurement
// invalid.
#include "TbxProfileEllipseFit.h"
#include "EllipseConicFit.h"

#include <ProfileGraphics.h>
#include <ProfileOutputs.h>
#include <ProfilePoints.h>

#include <Basis/Data/kArray1.h>
#include <TbxHelperLib/ThlGraphic.h>

#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
// What TbxProfileEllipseFit_OutputResults writes for a measurement.
enum Kind
{
    CENTRE_X = 0,
    CENTRE_Z = 1,
    MAJOR_AXIS = 2,
    MINOR_AXIS = 3,
    ANGLE = 4,
    DEVIATION = 5
};

// The measurements by index, each with its kind.
constexpr std::pair<kSize, Kind> Outputs[] = {{0, CENTRE_X}, {1, CENTRE_Z},  {2, MAJOR_AXIS},
                                              {3, MINOR_AXIS}, {4, DEVIATION}, {5, ANGLE}};

constexpr k32u ValueColour = 0xFFFFFFFF;
constexpr k32u OutlineColour = 0xFFADD8E6;
constexpr k64f Pi = 3.141592653589793;

struct FitResult
{
    k64f centreX;
    k64f centreZ;
    k64f minorLength; // twice the minor semi-axis
    k64f majorLength; // twice the major semi-axis
    k64f angle;       // the minor axis's direction, degrees in [0, 180)
    k64f residual;
};

// Points of the ellipse with semi-axis p along phi degrees and q at right angles to it, from start to end
// degrees of the ellipse's parameter in steps (the end included), as kPoint3d32f (x, 0, z).
kStatus TbxProfileEllipseFit_EllipsePoints(k64f centreX, k64f centreZ, k64f p, k64f q, k32s phi, k32s start,
                                           k32s end, k32s step, kArrayList* list, kAlloc alloc)
{
    while (phi < 0)
        phi += 360;
    while (phi > 360)
        phi -= 360;
    if (end < start)
        std::swap(start, end);
    while (start < 0)
        start += 360, end += 360;
    while (end > 360)
        start -= 360, end -= 360;
    if (end - start > 360)
        start = 0, end = 360;

    kCheck(kArrayList_Construct(list, kTypeOf(kPoint3d32f), 0, alloc));
    const k64f cosPhi = std::cos(phi * Pi / 180), sinPhi = std::sin(phi * Pi / 180);
    for (k32s t = start; t < end + step; t += step)
    {
        k32s s = (t > end) ? end : t;
        if (s < 0)
            s += 360;
        const k64f u = p * std::sin((450 - s) * Pi / 180), v = q * std::sin(s * Pi / 180);
        const kPoint3d32f point = {(k32f)(centreX + u * cosPhi - v * sinPhi), 0.0f,
                                   (k32f)(centreZ + u * sinPhi + v * cosPhi)};
        kCheck(kArrayList_Add(*list, &point));
    }
    return kOK;
}

// The measurement of that index with its graphic: the centre, the axis's line (MajorAxis, MinorAxis), the
// ellipse's outline, and the helper's measurement lines (CenterX, CenterZ, Angle).
kStatus TbxProfileEllipseFit_OutputResults(TbxTool tool, TbxToolCfg config, kSize index, const FitResult& fit,
                                           Kind kind, TbxToolOutput output, const TbxRegion3d64f& dataRegion,
                                           kAlloc alloc)
{
    const kPoint3d32f centre = {(k32f)fit.centreX, 0.0f, (k32f)fit.centreZ};
    const kPoint64f profileCentre = {fit.centreX, fit.centreZ};
    // The major axis's direction: the fit always gives a major length at least the minor one.
    const k32f direction = (fit.minorLength > fit.majorLength) ? (k32f)fit.angle : (k32f)fit.angle + 90.0f;
    const k64f length = (kind == MAJOR_AXIS) ? std::max(fit.minorLength, fit.majorLength)
                                             : std::min(fit.minorLength, fit.majorLength);
    k64f value = 0;

    switch (kind)
    {
    case CENTRE_X: value = fit.centreX; break;
    case CENTRE_Z: value = fit.centreZ; break;
    case ANGLE: value = fit.angle; break;
    case DEVIATION: value = fit.residual; break;
    default: value = length / 2; break;
    }

    return OutputMeasurementWithGraphic(config, index, value, value != -DBL_MAX, output, alloc, [&](TbxGraphic graphic) {
        FrameList outline;
        TbxProfileEllipseFit_EllipsePoints(fit.centreX, fit.centreZ, fit.minorLength / 2, fit.majorLength / 2,
                                           (k32s)fit.angle, 0, 360, 5, (kArrayList*)&outline.list, alloc);

        kCheck(AddProfilePoints(graphic, &centre, 1, 2.0f, 1, ValueColour, alloc));
        if (kind == MAJOR_AXIS || kind == MINOR_AXIS)
        {
            const k32f drawn = (kind == MAJOR_AXIS) ? direction : direction + 90.0f;
            kCheck(AddProfileAxisLine(graphic, fit.centreX, fit.centreZ, drawn, length / 2, ValueColour, alloc));
        }
        if (outline.list)
            kCheck(AddProfileLine(graphic, kArrayList_DataT(outline.list, kPoint3d32f), kArrayList_Count(outline.list),
                                  OutlineColour, alloc));

        const k32s lines = (kind == CENTRE_X) ? 1 : (kind == CENTRE_Z) ? 3 : (kind == ANGLE) ? 6 : 0;
        if (lines != 0)
            kCheck(ThlGraphicAddProfileMeasurementLines(tool, graphic, lines, &profileCentre, fit.angle, &dataRegion));
        return kOK;
    });
}

// The kept points' coordinates in two arrays of the application allocator, and the ellipse fitted to them
// about their centroid.
kStatus FitPoints(kArrayList points, FitResult* result)
{
    const kSize n = kArrayList_Count(points);
    const kPoint64f* p = kArrayList_DataT(points, kPoint64f);
    FrameList xs, zs;
    k64f cx = 0, cz = 0;

    kCheck(kArray1_Construct((kArray1*)&xs.list, kTypeOf(k64f), n, kNULL));
    kCheck(kArray1_Construct((kArray1*)&zs.list, kTypeOf(k64f), n, kNULL));
    k64f* x = kArray1_DataT(xs.list, k64f);
    k64f* z = kArray1_DataT(zs.list, k64f);
    for (kSize i = 0; i < n; ++i)
    {
        x[i] = p[i].x;
        z[i] = p[i].y;
        cx += x[i];
        cz += z[i];
    }
    if (n > 0)
        cx /= (k64f)n, cz /= (k64f)n;

    k64f a = 0, b = 0, meanRadius = 0, flattening = 0, fitAngle = 0, residual = 0;
    int status = TbxProfileEllipseFit_FitEllipseDirect(x, z, (int)n, &cx, &cz, 0, 0, 0, &a, &b, &meanRadius,
                                                       &flattening, &fitAngle, &residual);
    if (status != ELLIPSE_FIT_OK)
        return (kStatus)status;

    // The minor axis's direction in [0, 180): an angle a rounding below 0 lands on 180, which is 0.
    k64f angle = 90 - fitAngle;
    while (angle < 0)
        angle += 180;
    if (angle >= 180)
        angle -= 180;
    *result = {cx, cz, 2 * b, 2 * a, angle, residual};
    return kOK;
}

kStatus ProcessFrame(TbxTool tool, TbxProfileEllipseFitClass* obj, TbxToolInput input, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    kAlloc alloc = kObject_Alloc(tool);
    FrameList points;
    TbxRegion3d64f dataRegion;
    FitResult fit = {};

    kCheck(CollectFramePoints(input, obj->source, obj->regions, (kSize)obj->regionCount, ProfileAnchorMissing, alloc,
                              &points.list, &dataRegion));
    kCheck(FitPoints(points.list, &fit));

    for (const auto& [index, kind] : Outputs)
        kCheck(TbxProfileEllipseFit_OutputResults(tool, config, index, fit, kind, output, dataRegion, alloc));

    const k64f centre[2] = {fit.centreX, fit.centreZ};
    return OutputPointFeature(tool, output, 0, centre);
}
} // namespace

kStatus TbxProfileEllipseFit_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileEllipseFitClass* obj = kCast(TbxProfileEllipseFit, tool);
    kStatus status = ProcessFrame(tool, obj, input, output);

    if (!kSuccess(status))
        OutputFailedFrame(TbxTool_Config(tool), output, status, ProfileAnchorMissing);
    return kOK;
}
