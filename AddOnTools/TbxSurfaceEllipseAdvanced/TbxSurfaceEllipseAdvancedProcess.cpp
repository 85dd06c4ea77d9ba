// The ellipse tool's frame: the surface and the anchored region, the ellipse and box fitted to it, the nine
// measurements with their graphics, and the six features. A failed step ends the frame with a log line; what was
// written stays written and everything the frame built is destroyed.
#include "TbxSurfaceEllipseAdvanced.h"

#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlOutput.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// Stands for a value that was not obtained. It is compared exactly, so it has to be tested before
// any scaling: half of it, for example, no longer equals it.
constexpr k64f invalid = -DBL_MAX;
constexpr k64f drawWidth = 5.0;
constexpr k32u outlineColour = 0xff00ffff;
constexpr k32u axisColour = 0xffffff00;
constexpr k64f degree = M_PI / 180;

// The count is tested first, so an index beyond the configuration's list counts as disabled and is
// never looked up: with five entries, index 7 gives false.
bool MeasurementEnabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_MeasurementCount(config) &&
           TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index));
}

bool FeatureEnabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_FeatureCount(config) && TbxFeatureCfg_Enabled(TbxToolCfg_FeatureAt(config, index));
}

// What one frame builds besides the instance's graphics and corner list.
struct FrameObjects
{
    kArrayList points = kNULL; // the sampled points of a turned region
    // A slot stays null when its feature is disabled or its step was not reached; the destructor
    // passes it on as it is.
    TbxFeature features[TBX_SURFACE_ELLIPSE_FEATURE_COUNT] = {};

    // Runs on every way out of the frame. The features can go because the output was given only
    // copies of their local frames, not the objects.
    ~FrameObjects()
    {
        kObject_Destroy(points);
        for (TbxFeature feature : features)
            kObject_Destroy(feature);
    }
};

// The points as one line set of the graphic.
kStatus AddLine(TbxTool tool, TbxGraphic graphic, k64f width, k32u colour, const kPoint3d32f* points, kSize count)
{
    TbxGraphicLineSet lines = kNULL;

    kCheck(TbxGraphicLineSet_Construct(&lines, (k32f)width, colour, points, count, kObject_Alloc(tool)));
    // The status is held rather than passed to kCheck because a line set that the graphic did not
    // take must still be destroyed here. After a success it is left to the graphic.
    const kStatus status = TbxGraphic_AddLineSet(graphic, lines);
    if (!kSuccess(status))
        kObject_Destroy(lines);
    return status;
}

// A line of that length centred on the centre at angle degrees.
kStatus TbxSurfaceEllipseFit_DrawAxisLine(TbxTool tool, TbxGraphic graphic, k64f width, k32u colour,
                                          const kPoint3d64f& centre, k64f angle, k64f length, k64f z)
{
    // Offsets from the centre to one end, hence the half. Length 10 at angle 0 gives dx = 5 and dy
    // = 0, so the line runs from centre.x - 5 to centre.x + 5.
    const k64f dx = length * std::cos(angle * degree) * 0.5, dy = length * std::sin(angle * degree) * 0.5;
    const kPoint3d32f ends[2] = {{(k32f)(centre.x - dx), (k32f)(centre.y - dy), (k32f)z},
                                 {(k32f)(centre.x + dx), (k32f)(centre.y + dy), (k32f)z}};

    return AddLine(tool, graphic, width, colour, ends, 2);
}

// The outline of the ellipse, the first vertex repeated at the end.
kStatus TbxSurfaceEllipseFit_DrawEllipse(TbxTool tool, TbxGraphic graphic, k64f width, k32u colour,
                                         const kPoint3d64f& centre, k64f minor, k64f major, k64f angle, k64f step,
                                         k64f z)
{
    // The step is in degrees and should divide 360, or the outline does not close. A step of 1
    // gives n = 360 and 361 vertices, the last at 360 degrees on top of the first; a step of 7
    // would give n = 51 and end at 357 degrees.
    const k32u n = (k32u)(360 / step);
    const k64f a = angle * degree, semiMajor = major / 2, semiMinor = minor / 2;
    std::vector<kPoint3d32f> outline;

    outline.reserve((kSize)n + 1);
    for (k32u i = 0; i <= n; ++i)
    {
        const k64f t = i * step * degree;
        // A point of the unturned ellipse, (semiMajor cos t, semiMinor sin t), turned by a. With a
        // at 90 degrees and semiMajor 2, t = 0 lands at centre.y + 2, the end of the major axis.
        outline.push_back({(k32f)(centre.x + semiMajor * std::cos(t) * std::cos(a) - semiMinor * std::sin(t) * std::sin(a)),
                           (k32f)(centre.y + semiMajor * std::cos(t) * std::sin(a) + semiMinor * std::sin(t) * std::cos(a)),
                           (k32f)z});
    }
    return AddLine(tool, graphic, width, colour, outline.data(), outline.size());
}

// Takes the full axis length and returns only the end that the angle points to. A major axis of 8
// gives centre.x + 4 at angle 0 but centre.x - 4 at 180, so turning the angle by half a circle
// moves the point to the other end.
kPoint3d64f TbxSurfaceEllipseFit_AxisEndPoint(const kPoint3d64f& centre, k64f angle, k64f length)
{
    return {centre.x + length * std::cos(angle * degree) * 0.5, centre.y + length * std::sin(angle * degree) * 0.5,
            centre.z};
}

// The value of a measurement.
k64f ValueOf(const TbxSurfaceEllipseFitClass* obj, kSize index)
{
    // In both size arrays element 0 is the short side (minor, width) and element 1 the long one
    // (major, length). The default stands for the box width, so a measurement added without its
    // own case would silently report that width.
    switch (index)
    {
    case TBX_SURFACE_ELLIPSE_X: return obj->ellipseCentre.x;
    case TBX_SURFACE_ELLIPSE_Y: return obj->ellipseCentre.y;
    case TBX_SURFACE_ELLIPSE_MAJOR: return obj->ellipseAxes[1];
    case TBX_SURFACE_ELLIPSE_MINOR: return obj->ellipseAxes[0];
    case TBX_SURFACE_ELLIPSE_ANGLE: return obj->ellipseAngle;
    case TBX_SURFACE_ELLIPSE_BOX_X: return obj->boxCentre.x;
    case TBX_SURFACE_ELLIPSE_BOX_Y: return obj->boxCentre.y;
    case TBX_SURFACE_ELLIPSE_BOX_LENGTH: return obj->boxSize[1];
    default: return obj->boxSize[0];
    }
}

// The drawing of a valid measurement value in its graphic.
void AddValueGraphic(TbxSurfaceEllipseFitClass* obj, kSize index)
{
    TbxTool tool = (TbxTool)obj;
    TbxGraphic graphic = obj->graphics[index];
    const kPoint3d64f& centre = obj->ellipseCentre;
    const kPoint3d64f& box = obj->boxCentre;
    // Two directions are in use: the lines of the position measurements follow the anchored
    // region's turn, while the axes and box sides follow the ellipse's angle.
    const k64f angle = obj->ellipseAngle, turn = obj->anchoredRegion.zAngle;

    switch (index)
    {
    case TBX_SURFACE_ELLIPSE_X:
    case TBX_SURFACE_ELLIPSE_Y:
        ThlGraphicAddPoint(tool, graphic, index, drawWidth, outlineColour, &centre);
        ThlGraphicAddMeasurementLines(tool, graphic, index == TBX_SURFACE_ELLIPSE_X ? 1 : 2, &centre, turn,
                                      &obj->dataRegion, 0);
        break;
    case TBX_SURFACE_ELLIPSE_MAJOR:
        TbxSurfaceEllipseFit_DrawAxisLine(tool, graphic, drawWidth, axisColour, centre, angle, obj->ellipseAxes[1],
                                          centre.z);
        break;
    case TBX_SURFACE_ELLIPSE_MINOR:
        TbxSurfaceEllipseFit_DrawAxisLine(tool, graphic, drawWidth, axisColour, centre, angle + 90,
                                          obj->ellipseAxes[0], centre.z);
        break;
    case TBX_SURFACE_ELLIPSE_ANGLE:
        ThlGraphicAddMeasurementLines(tool, graphic, 6, &centre, angle, &obj->dataRegion, 0);
        break;
    case TBX_SURFACE_ELLIPSE_BOX_X:
    case TBX_SURFACE_ELLIPSE_BOX_Y:
        ThlGraphicAddPoint(tool, graphic, index, drawWidth, outlineColour, &box);
        ThlGraphicAddMeasurementLines(tool, graphic, index == TBX_SURFACE_ELLIPSE_BOX_X ? 1 : 2, &box, turn,
                                      &obj->dataRegion, 0);
        break;
    // The box has no angle of its own. Its length is drawn along the ellipse's major direction and
    // its width at 90 degrees to it, both through the box centre rather than the ellipse centre.
    case TBX_SURFACE_ELLIPSE_BOX_LENGTH:
        TbxSurfaceEllipseFit_DrawAxisLine(tool, graphic, drawWidth, axisColour, box, angle, obj->boxSize[1], box.z);
        break;
    default:
        TbxSurfaceEllipseFit_DrawAxisLine(tool, graphic, drawWidth, axisColour, box, angle + 90, obj->boxSize[0],
                                          box.z);
        break;
    }
}

// The outline and box drawings, then each enabled measurement with its value's drawing. The helpers' statuses
// are not checked: a drawing that fails leaves the values written.
kStatus TbxSurfaceEllipseFit_OutputResults(TbxSurfaceEllipseFitClass* obj, TbxToolCfg config, TbxToolOutput output)
{
    TbxTool tool = (TbxTool)obj;
    const kPoint3d64f& centre = obj->ellipseCentre;

    // The outline needs all five values, so one invalid value drops it from every graphic. The
    // values themselves are judged one by one further down.
    if (obj->display && centre.x != invalid && centre.y != invalid && obj->ellipseAxes[0] != invalid &&
        obj->ellipseAxes[1] != invalid && obj->ellipseAngle != invalid)
    {
        // Each measurement has its own graphic, so the same outline goes into each of them,
        // enabled or not. The loop relies on the indices from X to ANGLE being consecutive.
        for (kSize i = TBX_SURFACE_ELLIPSE_X; i <= TBX_SURFACE_ELLIPSE_ANGLE; ++i)
            TbxSurfaceEllipseFit_DrawEllipse(tool, obj->graphics[i], drawWidth, outlineColour, centre,
                                             obj->ellipseAxes[0], obj->ellipseAxes[1], obj->ellipseAngle, 1.0,
                                             centre.z);
    }
    // When ProcessFrame did not ask for a box, the centre and sizes still hold invalid, so the
    // cleared corner list is not drawn.
    if (obj->display && obj->boxCentre.x != invalid && obj->boxCentre.y != invalid && obj->boxSize[0] != invalid &&
        obj->boxSize[1] != invalid)
    {
        for (kSize i = TBX_SURFACE_ELLIPSE_BOX_X; i <= TBX_SURFACE_ELLIPSE_BOX_WIDTH; ++i)
            ThlGraphicAddLines(tool, obj->graphics[i], i, drawWidth, outlineColour, obj->boxCorners);
    }
    for (kSize i = 0; i < TBX_SURFACE_ELLIPSE_MEASUREMENT_COUNT; ++i)
    {
        if (!MeasurementEnabled(config, i))
            continue;
        const k64f value = ValueOf(obj, i);
        // An invalid value gets no drawing, since its coordinates would be meaningless, but it is
        // still written below with its validity flag false. Only a disabled measurement is left
        // out altogether.
        if (value != invalid)
            AddValueGraphic(obj, i);
        ThlOutputValue(tool, i, value, value != invalid, output);
    }
    return kOK;
}

// Copies the local frame of a feature the tool built into the output's feature of that index.
kStatus TbxSurfaceEllipseFit_SetFeatureFrames(TbxToolOutput output, kSize index, TbxFeature feature)
{
    TbxFeature target = TbxToolOutput_FeatureAt(output, index);
    TbxFeatureFrame frame;

    // Through the kCheck of the callers this ends the frame at a point where the values are
    // written but the renderings are not yet set.
    if (!target)
        return kERROR_PARAMETER;
    kCheck(TbxFeature_LocalFrame(feature, &frame));
    return TbxFeature_SetLocalFrame(target, &frame);
}

// The feature is in the caller's slot as soon as it is constructed, so when a later step fails
// FrameObjects still destroys it.
kStatus PointFeature(TbxToolOutput output, kSize index, const kPoint3d64f& position, TbxFeature* feature)
{
    kCheck(TbxPointFeature_Construct(feature, kNULL));
    kCheck(TbxPointFeature_SetPosition(*feature, &position));
    return TbxSurfaceEllipseFit_SetFeatureFrames(output, index, *feature);
}

kStatus LineFeature(TbxToolOutput output, kSize index, const kPoint3d64f& origin, k64f angle, TbxFeature* feature)
{
    // The line's place and direction are both held in its frame: the origin lies on it, and the
    // rotation is about z only, in degrees.
    const TbxFeatureFrame frame = {origin, {0, 0, angle}};

    kCheck(TbxLineFeature_Construct(feature, kNULL));
    kCheck(TbxFeature_SetLocalFrame(*feature, &frame));
    return TbxSurfaceEllipseFit_SetFeatureFrames(output, index, *feature);
}

// Nothing here marks a feature as invalid: one that is disabled or lacks its values is skipped,
// and the output's feature stays as it was. The slot numbers only decide where the object is kept
// for its destruction.
kStatus OutputFeatures(TbxSurfaceEllipseFitClass* obj, TbxToolCfg config, TbxToolOutput output,
                       TbxFeature* features)
{
    const kPoint3d64f& centre = obj->ellipseCentre;
    const k64f angle = obj->ellipseAngle;

    if (centre.x != invalid && centre.y != invalid && angle != invalid)
    {
        if (FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_CENTER))
            kCheck(PointFeature(output, TBX_SURFACE_ELLIPSE_FEATURE_CENTER, centre, &features[0]));
        if (FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_MAJOR))
            kCheck(LineFeature(output, TBX_SURFACE_ELLIPSE_FEATURE_MAJOR, centre, angle, &features[2]));
        if (FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_MINOR))
            kCheck(LineFeature(output, TBX_SURFACE_ELLIPSE_FEATURE_MINOR, centre, angle + 90, &features[3]));
        if (FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_MAJOR_POINT))
            kCheck(PointFeature(output, TBX_SURFACE_ELLIPSE_FEATURE_MAJOR_POINT,
                                TbxSurfaceEllipseFit_AxisEndPoint(centre, angle, obj->ellipseAxes[1]), &features[4]));
        if (FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_MINOR_POINT))
            kCheck(PointFeature(output, TBX_SURFACE_ELLIPSE_FEATURE_MINOR_POINT,
                                TbxSurfaceEllipseFit_AxisEndPoint(centre, angle + 90, obj->ellipseAxes[0]),
                                &features[5]));
    }
    // Kept outside the ellipse's condition because it depends on the box centre alone.
    // ProcessFrame computes the box for this feature even when no box measurement is enabled.
    if (obj->boxCentre.x != invalid && obj->boxCentre.y != invalid &&
        FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_BOX_CENTER))
        kCheck(PointFeature(output, TBX_SURFACE_ELLIPSE_FEATURE_BOX_CENTER, obj->boxCentre, &features[1]));
    return kOK;
}

// The frame's item of the source when it holds a surface; null otherwise.
TbxSurfaceInput SurfaceOf(TbxToolInput input, k32s source)
{
    // The item is tested before its type is read, so a source without an item gives null just as
    // one of another type does.
    TbxInputItem item = TbxToolInput_Find(input, source);
    return item && TbxDataInfo_Type(TbxInputItem_Info(item)) == TBX_DATA_TYPE_SURFACE ? item : kNULL;
}

// The surface as the helper reads it, and the space it covers.
void ReadSurface(TbxSurfaceEllipseFitClass* obj, TbxSurfaceInput surface)
{
    TbxDataInfo info = TbxInputItem_Info(surface);
    const TbxRegion3d64f sourceRegion = TbxDataInfo_Region(info);
    ThlInputData& g = obj->geometry;

    // Clears what the previous frame left, including fields that are not assigned below.
    g = {};
    g.columnCount = (k32u)TbxSurfaceInput_ColumnCount(surface);
    g.rowCount = (k32u)TbxSurfaceInput_RowCount(surface);
    g.offset = TbxInputItem_Offset(surface);
    g.scale = TbxDataInfo_Scale(info);
    obj->surface = surface;
    // The extent in x and y comes from the pixel grid, z and height from the source's own region.
    // An offset of -3 with 44 columns at a pitch of 0.1 gives a width of 4.4, so x runs from -3 to
    // 1.4.
    obj->dataRegion = {g.offset.x, g.offset.y, sourceRegion.z, g.columnCount * g.scale.x, g.rowCount * g.scale.y,
                       sourceRegion.height, 0};
}

kStatus ProcessFrame(TbxSurfaceEllipseFitClass* obj, TbxToolInput input, TbxToolOutput output, FrameObjects& built)
{
    TbxTool tool = (TbxTool)obj;
    TbxToolCfg config = TbxTool_Config(tool);
    const kPoint3d64f anchor = TbxToolInput_AnchorPosition(input);
    TbxSurfaceInput surface = SurfaceOf(input, obj->source);

    // Looked up under source 1 whatever obj->source is. It may be null without ending the frame,
    // unlike the main surface.
    obj->secondSurface = SurfaceOf(input, 1);
    if (!surface)
        return kERROR_PARAMETER;
    ReadSurface(obj, surface);

    // One invalid component is enough. The enabled measurements then carry the anchor decision,
    // and the error return ends the frame before any graphic is constructed.
    if (anchor.x == invalid || anchor.y == invalid || anchor.z == invalid ||
        TbxToolInput_AnchorValue(input, TBX_ANCHOR_Z_ANGLE) == invalid)
    {
        for (kSize i = 0; i < TBX_SURFACE_ELLIPSE_MEASUREMENT_COUNT; ++i)
        {
            if (MeasurementEnabled(config, i))
                kCheck(TbxToolOutput_SetResult(output, i, invalid, TBX_DECISION_INVALID_ANCHOR));
        }
        return kERROR;
    }

    // Built for disabled measurements too, because the outline loops and the final rendering loop
    // go through the indices without asking whether they are enabled.
    for (TbxGraphic& graphic : obj->graphics)
        kCheck(TbxGraphic_Construct(&graphic, kObject_Alloc(tool)));
    kCheck(kArrayList_Construct(&obj->boxCorners, kTypeOf(kPoint3d64f), 5, kObject_Alloc(tool)));

    // The order matters: the anchored region is needed for the pixel window, which also needs the
    // geometry set by ReadSurface, and the fit comes after both.
    kCheck(TbxTool_AnchorSurfaceRegion(tool, &obj->region, &obj->anchoredRegion));
    kCheck(ThlGetRegionPixel(&obj->geometry, kTRUE, &obj->anchoredRegion, &obj->window));
    kCheck(TbxSurfaceEllipseFit_FitRegion(obj, &built.points));

    // The object outlives the frame, so without this reset a frame that skips the box would report
    // the previous frame's box.
    obj->boxCentre = {invalid, invalid, invalid};
    obj->boxSize[0] = obj->boxSize[1] = obj->boxSize[2] = invalid;
    kCheck(kArrayList_Clear(obj->boxCorners));
    bool boxWanted = FeatureEnabled(config, TBX_SURFACE_ELLIPSE_FEATURE_BOX_CENTER);
    for (kSize i = TBX_SURFACE_ELLIPSE_BOX_X; i <= TBX_SURFACE_ELLIPSE_BOX_WIDTH; ++i)
        boxWanted = boxWanted || MeasurementEnabled(config, i);
    // Has to follow the fit, which supplies the sampled points of a turned region.
    if (boxWanted)
        kCheck(TbxSurfaceEllipseFit_BoundingBox(obj, built.points));

    // Draws into the graphics, so it must come before they are handed to the output below.
    kCheck(TbxSurfaceEllipseFit_OutputResults(obj, config, output));
    kCheck(OutputFeatures(obj, config, output, built.features));

    for (kSize i = 0; i < TBX_SURFACE_ELLIPSE_MEASUREMENT_COUNT; ++i)
    {
        kCheck(TbxToolOutput_SetRendering(output, i, obj->graphics[i]));
        // The output has the graphic now, and the null keeps VProcess from destroying it. If
        // SetRendering fails at index 3, graphics 0 to 2 are already handed over and the rest are
        // still destroyed by VProcess.
        obj->graphics[i] = kNULL;
    }
    return kOK;
}
} // namespace

kStatus TbxSurfaceEllipseFit_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceEllipseFitClass* obj = kCast(TbxSurfaceEllipseFit, tool);
    FrameObjects built;

    // The failure goes no further than the log: the host gets kOK either way.
    if (!kSuccess(ProcessFrame(obj, input, output, built)))
        kLogf("Exception in %s", "TbxSurfaceEllipseFit_VProcess");

    // After a complete frame these are all null already. After a failed one this destroys those
    // not handed over, and the nulls keep the next frame from meeting stale pointers.
    for (TbxGraphic& graphic : obj->graphics)
    {
        kObject_Destroy(graphic);
        graphic = kNULL;
    }
    // Never handed to the output, so it is destroyed after good frames as well.
    kObject_Destroy(obj->boxCorners);
    obj->boxCorners = kNULL;
    return kOK;
}
