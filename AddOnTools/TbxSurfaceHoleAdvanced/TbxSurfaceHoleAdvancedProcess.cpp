// The hole tool's frame: the finder's settings and reference rectangles from the instance, the finder run on the
// selected surface, and the five measurements with the found circle drawn, and the point feature. A frame that
// fails writes every enabled measurement invalid.
#include "TbxSurfaceHoleAdvanced.h"

#include <CheckedCall.h>

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArrayList.h>
#include <TbxHelperLib/ThlGeometry.h>
#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlOutput.h>
#include <ZuZazevo/RvSurfaceMsg.h>
#include <ZuZazevo/RvSurfaceOpening.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace
{
const kChar* const process = "TbxSurfaceHole_VProcess";
// Stands for a missing value and is tested by exact comparison, so it has to be passed on
// unchanged; arithmetic on it, such as adding it to a region corner, would give a number that may
// no longer be recognised.
constexpr k64f invalid = -DBL_MAX;
constexpr kStatus missingAnchor = (kStatus)-4;
constexpr k32u drawColour = 0xff00ffff;

// What a frame builds and destroys on every path.
struct FrameObjects
{
    RvSurfaceOpening finder = kNULL;
    kArray1 rects = kNULL;     // kRect64f
    kArrayList circle = kNULL; // kPoint3d32f

    // Runs after a normal frame as well as after one that raised, because TbxSurfaceHole_VProcess
    // declares the object outside its try block. Code that fills these members therefore needs no
    // clean-up of its own.
    ~FrameObjects()
    {
        kObject_Destroy(circle);
        kObject_Destroy(rects);
        kObject_Destroy(finder);
    }
};

bool MeasurementEnabled(TbxToolCfg config, kSize index)
{
    // The bounds test has to come first: an index past the configured measurements counts as
    // disabled and is not looked up. With four measurements configured, index 4 gives false.
    return index < TbxToolCfg_MeasurementCount(config) &&
           TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index));
}

// The region searched: the tool's region moved by the anchor (its Z angle unused), or the whole surface.
kRect3d64f SearchRegion(const TbxSurfaceHoleClass* obj, TbxInputItem item, const kPoint3d64f& anchor)
{
    if (obj->useRegion)
    {
        // Only the corner moves, the size stays: a corner of -25, -25, -10 with the anchor at 1,
        // 2, 0.5 becomes -24, -23, -9.5.
        const TbxRegion3d64f& r = obj->region;
        return {r.x + anchor.x, r.y + anchor.y, r.z + anchor.z, r.width, r.length, r.height};
    }
    const TbxDataInfo info = TbxInputItem_Info(item);
    const kPoint3d64f offset = TbxInputItem_Offset(item), scale = TbxDataInfo_Scale(info);
    const TbxRegion3d64f data = TbxDataInfo_Region(info);
    // Width and length are point counts times the scale, starting at the item's offset: 300
    // columns at 0.2 mm give 60 mm. Z and height come from the data region instead. The anchor is
    // not added, as this box already lies where the surface is.
    return {offset.x, offset.y, data.z, (k64f)TbxSurfaceInput_ColumnCount(item) * scale.x,
            (k64f)TbxSurfaceInput_RowCount(item) * scale.y, data.height};
}

// The reference rectangles about the hole's centre: "Auto Set" frames the nominal rim on its four sides, a gap of
// the tolerance beyond it, each r/2 deep and 2r long (from the message allocator); else the user's, from the
// default allocator. None without reference regions.
void ReferenceRects(TbxSurfaceHoleClass* obj, kArray1* rects)
{
    const k64f r = obj->nominalRadius, t = obj->radiusTolerance;

    if (!obj->useRefRegions)
        return;
    if (obj->refRegionCount == TBX_SURFACE_HOLE_REF_AUTO)
    {
        // Corners are relative to the hole's centre, which is not yet known here. With r = 10 and
        // t = 1 the left one starts at -(10 + 1) - 5 = -16 and is 5 by 20, ending at -11; the
        // right one starts at 11.
        const kRect64f sides[4] = {{-(r + t) - r / 2, -r, r / 2, 2 * r},
                                   {r + t, -r, r / 2, 2 * r},
                                   {-r, -(r + t) - r / 2, 2 * r, r / 2},
                                   {-r, r + t, 2 * r, r / 2}};
        ToolCheckCall(process, kArray1_Construct(rects, kTypeOf(kRect64f), 4, TbxTool_MessageAlloc((TbxTool)obj)));
        // Copies all four at once, so the element count given to the constructor and the length of
        // sides have to stay equal.
        std::memcpy(kArray1_Data(*rects), sides, sizeof(sides));
        return;
    }
    // Only the two stored regions exist, whatever count a stored configuration holds.
    const kSize count = (kSize)std::clamp(obj->refRegionCount, 0, 2);
    // The clamped count sizes both the array and the loop below: a stored 7 gives 2, and a
    // negative count other than the automatic setting gives an array without items rather than a
    // null handle.
    ToolCheckCall(process, kArray1_Construct(rects, kTypeOf(kRect64f), count, kNULL));
    kRect64f* items = (kRect64f*)kArray1_Data(*rects);
    for (kSize i = 0; i < count; ++i)
    {
        const TbxRegion2d64f& region = obj->refRegions[i];
        // A stored region gives its centre, the finder's rectangle its corner: 30, 0, 4, 6 becomes
        // 28, -3, 4, 6.
        items[i] = {region.x - region.width / 2, region.y - region.length / 2, region.width, region.length};
    }
}

// Turns the configuration into the finder's record. Options that are switched off are passed as 0,
// so a value left over in a hidden parameter cannot reach the finder. The record takes the handle
// of rects, not a copy; it is null without reference regions and still belongs to the frame.
void FillSettings(const TbxSurfaceHoleClass* obj, const kRect3d64f& region, const kPoint3d64f& scale, kArray1 rects,
                  RvSurfaceOpeningParams& settings)
{
    const bool customTilt = obj->tiltCorrection == TBX_SURFACE_HOLE_TILT_CUSTOM;

    // Clears the padding and the fields not set below too; the frame test compares the whole
    // record byte by byte.
    std::memset(&settings, 0, sizeof(settings));
    settings.region = region;
    // Set even when the tool's own region is off, since SearchRegion then supplies the whole
    // surface as the box.
    settings.useRegion = 1;
    settings.scale = scale;
    settings.nominalRadius = obj->nominalRadius;
    settings.radiusTolerance = obj->radiusTolerance;
    settings.partialDetection = obj->partialDetection;
    // A fixed value like the search range, reference width, iteration and sample counts below:
    // none of them comes from the configuration, and the frame test expects exactly these.
    settings.edgeDepth = 0.25;
    settings.xAngle = customTilt ? obj->xAngle : 0;
    settings.yAngle = customTilt ? obj->yAngle : 0;
    // Automatic tilt and custom angles exclude each other: with automatic tilt both angles above
    // are 0, whatever is stored.
    settings.autoTilt = customTilt ? 0 : 1;
    settings.matchPercentage = obj->matchPercentage;
    settings.depthLimit = obj->depthLimitEnabled ? obj->depthLimit : 0;
    settings.searchRange = 100.0;
    settings.referenceWidth = 12.0;
    settings.refineIterations = 10;
    settings.rimSampleCount = 90;
    settings.referenceRects = rects;
}

// The share of rim samples that found the rim, in percent; 0 without samples.
k64f Match(RvSurfaceOpening finder)
{
    kPoint64f* samples = kNULL;
    kSize count = 0, found = 0;

    ToolCheckCall(process, RvSurfaceOpening_RimSamples(finder, &samples, &count));
    // A sample whose ray met no rim carries the invalid marker in x, so x alone decides. With 90
    // samples of which 72 are set, the result is 80.
    for (kSize i = 0; i < count; ++i)
        found += samples[i].x != invalid ? 1 : 0;
    return count > 0 ? 100.0 * (k64f)found / (k64f)count : 0.0;
}

// The found circle, and the reference rectangles about its centre, in the graphic of every enabled measurement.
void DrawHole(TbxSurfaceHoleClass* obj, TbxToolCfg config, const kPoint3d64f& centre, k64f radius,
              FrameObjects& frame)
{
    TbxTool tool = (TbxTool)obj;
    kAlloc alloc = TbxTool_MessageAlloc(tool);
    const kSize measurementCount = TbxToolCfg_MeasurementCount(config);

    // Kept in the frame rather than in a local, so that it is destroyed if a later step raises.
    frame.circle = ThlCreateCircleLines(tool, &centre, radius, 0, 0);
    if (!frame.circle)
        ToolRaise(process, kERROR_PARAMETER);
    // A configuration with another number of measurements is reported here, but the frame goes on;
    // the loop bound below copes with the difference.
    xkCheckIn(__FILE__, measurementCount == TBX_SURFACE_HOLE_MEASUREMENT_COUNT);

    // The smaller count keeps j inside both the configuration and the tool's own graphics: with
    // four measurements configured, j ends at 3.
    for (kSize j = 0; j < std::min<kSize>(measurementCount, TBX_SURFACE_HOLE_MEASUREMENT_COUNT); ++j)
    {
        if (!MeasurementEnabled(config, j))
            continue;
        TbxGraphicLineSet lines = kNULL;

        // Built directly in the tool's slot, where the handler in TbxSurfaceHole_VProcess finds
        // and destroys it if a later step raises.
        ToolCheckCall(process, TbxGraphic_Construct(&obj->graphics[j], alloc));
        ToolCheckCall(process, TbxGraphicLineSet_Construct(&lines, 1.0f, drawColour,
                                                           kArrayList_DataT(frame.circle, kPoint3d32f),
                                                           kArrayList_Count(frame.circle), alloc));
        // The status is held back for a moment: if adding failed, no graphic has taken the line
        // set, so it must be destroyed here before the check raises. Once added, it belongs to the
        // graphic.
        const kStatus added = TbxGraphic_AddLineSet(obj->graphics[j], lines);
        if (!kSuccess(added))
            kObject_Destroy(lines);
        ToolCheckCall(process, added);

        for (kSize k = 0; frame.rects && k < kArray1_Count(frame.rects); ++k)
        {
            const kRect64f& rect = ((const kRect64f*)kArray1_Data(frame.rects))[k];
            // The rectangle's offsets become surface coordinates by adding the centre. Its height
            // is the extent along y, hence the box's length; the box itself has height 0 and lies
            // flat at the centre's z.
            const TbxRegion3d64f box = {centre.x + rect.x, centre.y + rect.y, centre.z, rect.width, rect.height, 0, 0};
            ToolCheckCall(process, ThlGraphicAddBBox(tool, obj->graphics[j], drawColour, &box, alloc));
        }
    }
}

// Measures one frame and signals failure by raising, which leaves the clean-up and the invalid
// outputs to TbxSurfaceHole_VProcess. Drawing has to precede the output loop, because that loop
// hands the graphics over.
void ProcessFrame(TbxSurfaceHoleClass* obj, TbxToolInput input, TbxToolOutput output, FrameObjects& frame)
{
    TbxTool tool = (TbxTool)obj;
    TbxInputItem item = TbxToolInput_Selected(input);
    TbxToolCfg config = TbxTool_Config(tool);

    if (!item)
        ToolRaise(process, kERROR_NOT_FOUND);
    const kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);
    // One missing coordinate is enough to fail the frame, also when the whole surface is searched:
    // the anchor goes to the finder in either case.
    if (anchor.x == invalid || anchor.y == invalid || anchor.z == invalid)
        ToolRaise(process, missingAnchor);

    TbxRegion3d64f fullRegion = {};
    ToolCheckCall(process, ThlGetFullRegion(item, &fullRegion));
    const kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    const kPoint3d64f offset = TbxInputItem_Offset(item);

    RvSurfaceOpeningParams settings;
    ReferenceRects(obj, &frame.rects);
    FillSettings(obj, SearchRegion(obj, item, anchor), scale, frame.rects, settings);
    ToolCheckCall(process, RvSurfaceOpening_Construct(&frame.finder, &settings, kNULL, kNULL));

    kObject message = kNULL;
    ToolCheckCall(process, TbxToolInput_InputDataAt(input, 0, obj->source, &message));
    const RvSurfaceRanges* ranges = RvSurfaceMsg_Ranges(message, TbxTool_MessageAlloc(tool));

    // Everything starts out invalid, so results the finder does not set stay recognisable. A
    // surface without a hole is no error: the radius is still invalid after the call, and the
    // frame continues.
    kPoint3d64f centre = {invalid, invalid, invalid}, bottom = {invalid, invalid, invalid};
    k64f depth = invalid, rimMatch = invalid, radius = invalid;
    k64f values[6] = {invalid, invalid, invalid, invalid, invalid, invalid};
    ToolCheckCall(process, RvSurfaceOpening_Apply(frame.finder, ranges, &offset, &anchor, 0, &centre, &bottom, &depth,
                                                  &rimMatch, &radius, values, kNULL, kNULL, kNULL, kNULL));

    // This is a percentage even when no hole was found, so the number alone does not tell. The
    // output helper gets `found` along with it, and the frame test expects an invalid Match for
    // such a frame.
    const k64f match = Match(frame.finder);
    const bool found = radius != invalid;
    if (found)
        DrawHole(obj, config, centre, radius, frame);

    // Results and axes are matched to the configured measurements by index alone, so both must
    // keep the order X, Y, Z, Radius, Match of the tool's description.
    const k64f results[TBX_SURFACE_HOLE_MEASUREMENT_COUNT] = {centre.x, centre.y, centre.z, radius, match};
    const k32s axes[TBX_SURFACE_HOLE_MEASUREMENT_COUNT] = {1, 2, 3, 0, 0};
    for (kSize i = 0; i < TBX_SURFACE_HOLE_MEASUREMENT_COUNT; ++i)
    {
        if (!MeasurementEnabled(config, i))
            continue;
        // Taken out of its slot before the call: should the call fail and raise, the handler
        // destroys just the graphics still in their slots. It is null when no hole was found.
        TbxGraphic graphic = obj->graphics[i];
        obj->graphics[i] = kNULL; // the helper owns it from the call on
        ToolCheckCall(process, ThlOutputValueAndPointAdvanced(tool, graphic, i, results[i], axes[i], found,
                                                              &fullRegion, &centre, output, kTRUE));
    }

    // The feature's output index follows the measurements: 5 with all five configured, 4 if one is
    // absent. It is sent without a hole too, with the invalid centre.
    if (TbxToolCfg_FeatureCount(config) > 0 && TbxFeatureCfg_Enabled(TbxToolCfg_FeatureAt(config, 0)))
        ToolCheckCall(process, ThlSendFeaturePoint(output, TbxToolCfg_MeasurementCount(config), &centre));
}
} // namespace

// Runs one frame and returns kOK whatever happens; a failed frame shows in its outputs, not in the
// status. No exception from ProcessFrame gets past this function.
kStatus TbxSurfaceHole_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceHoleClass* obj = kCast(TbxSurfaceHole, tool);
    FrameObjects frame;

    // Has to come before the try block: the handler destroys whatever the slots hold, and a handle
    // left from an earlier frame no longer belongs to the tool.
    for (TbxGraphic& graphic : obj->graphics)
        graphic = kNULL;
    try
    {
        ProcessFrame(obj, input, output, frame);
    }
    catch (...)
    {
        ThlOutputAllValues(tool, output, invalid, TBX_DECISION_INVALID_VALUE);
        for (TbxGraphic& graphic : obj->graphics)
        {
            kObject_Destroy(graphic);
            graphic = kNULL;
        }
    }
    return kOK;
}
