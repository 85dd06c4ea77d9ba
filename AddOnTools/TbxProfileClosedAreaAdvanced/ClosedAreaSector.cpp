// The Sector method: the vision library's closed-area algorithm on the raw ranges, the measurement "Area" at
// the centre with its graphic, and the chart when diagnostics are routed. A failed frame makes every enabled
// measurement invalid.
#include "ClosedAreaSector.h"
#include "TbxProfileClosedAreaAdvanced.h"

#include <ProfileOutputs.h>

#include <ZuZazevo/RvMeasureMsg.h>
#include <ZuZazevo/RvProfileClosedArea.h>

#include <vector>

namespace
{
// Runs one frame of the Sector method and reports it as a measurement, a graphic and an optional
// chart. The process function at the end owns the algorithm object; the frame function constructs
// it, picks the region, applies it and reads the perimeter out of it. That object therefore has to
// live until the graphic and the chart are drawn. A failure at any step comes back as a status,
// and the process function answers it by overwriting the measurements with invalid ones.
constexpr k32u SectorColour = 0xFF00FFFF;
constexpr k32f SectorLineWidth = 2.0f;
constexpr k32f CentreSize = 4.0f;
constexpr k32s CentreShape = 2;

constexpr kPoint3d64f InvalidPoint = {TBX_INVALID_VALUE, TBX_INVALID_VALUE, TBX_INVALID_VALUE};

// One invalid coordinate is enough to reject the point. A centre returned by the algorithm has y =
// 0, which passes.
bool Valid(const kPoint3d64f& p)
{
    return p.x != TBX_INVALID_VALUE && p.y != TBX_INVALID_VALUE && p.z != TBX_INVALID_VALUE;
}

// What the algorithm gives a frame.
struct SectorResult
{
    kPoint3d64f centre = InvalidPoint;
    k64f area = TBX_INVALID_VALUE;
    k64f gapArc = TBX_INVALID_VALUE;
    kPoint3d64f gapPoints[2] = {InvalidPoint, InvalidPoint};
};

// Runs the algorithm on the raw ranges of the frame's inputs in the region. With the centre from the feature
// the given centre is passed (and used even when invalid); otherwise the algorithm chooses it. On success the
// centre and the gap's ends become (x, 0, z).
kStatus TbxProfileClosedArea_ApplySector(TbxProfileClosedAreaAdvancedClass* obj, RvProfileClosedArea closedArea,
                                         TbxToolInput input, const TbxProfileRegion64f& region, SectorResult& result)
{
    const ClosedAreaRawInputs raw = TbxProfileClosedArea_RawInputs(input);
    const kRect64f rect = {region.x, region.z, region.width, region.height};
    // The algorithm works in a plane whose y is the profile's z, hence z goes into the second
    // coordinate here and comes back out of it below.
    kPoint64f centre = obj->centreFromFeature ? kPoint64f{result.centre.x, result.centre.z}
                                              : kPoint64f{TBX_INVALID_VALUE, TBX_INVALID_VALUE};
    kPoint64f gap[2] = {{TBX_INVALID_VALUE, TBX_INVALID_VALUE}, {TBX_INVALID_VALUE, TBX_INVALID_VALUE}};

    result.area = TBX_INVALID_VALUE;
    kCheck(RvProfileClosedArea_Apply(closedArea, raw.ranges, raw.count, raw.ranges2, raw.count2, raw.scale.x,
                                     raw.scale.z, raw.offset.x, raw.offset.z, &rect, obj->centreFromFeature, &centre,
                                     &result.area, &result.gapArc, gap));

    // Reached only when the algorithm succeeded; after a failure the centre and the gap's ends
    // keep their former values.
    result.centre = {centre.x, 0, centre.y};
    for (int i = 0; i < 2; ++i)
        result.gapPoints[i] = {gap[i].x, 0, gap[i].y};
    return kOK;
}

// Fills closedArea for the caller, which destroys it; the early returns here can thus leave it as
// it is.
kStatus SectorFrame(TbxTool tool, TbxProfileClosedAreaAdvancedClass* obj, TbxToolInput input, TbxToolOutput output,
                    RvProfileClosedArea* closedArea)
{
    SectorResult result;
    // Stays invalid unless the gap exceeds the limit, so the chart shows a gap only when it made
    // the area invalid.
    kPoint3d64f chartGap[2] = {InvalidPoint, InvalidPoint};
    ClosedAreaPerimeter perimeter;
    k32s decisionCode = TBX_DECISION_VALID;
    TbxProfileRegion64f region = obj->region;

    TbxInputItem item = TbxToolInput_Selected(input);
    if (!item)
        return kERROR_NOT_FOUND;
    TbxRegion3d64f dataRegion = TbxDataInfo_Region(TbxInputItem_Info(item));

    kCheck(TbxProfileClosedArea_SelectRegion(input, obj->useRegion, &obj->region, &dataRegion, &region,
                                             &decisionCode));

    // An option that is switched off is passed as the invalid value.
    kCheck(RvProfileClosedArea_Construct(closedArea, obj->hasSampleSpacing ? obj->sampleSpacing : TBX_INVALID_VALUE,
                                         obj->useMaxGap ? obj->maxGap : TBX_INVALID_VALUE,
                                         TbxTool_MessageAlloc(tool)));

    // Without a point feature the centre stays invalid. When the algorithm is skipped for an
    // invalid anchor, a centre taken here remains the measurement's position.
    TbxFeature feature = TbxToolInput_FeatureAt(input, 0);
    if (feature && TbxFeature_Type(feature) == TBX_FEATURE_TYPE_POINT)
        result.centre = TbxPointFeature_Position(feature);

    if (decisionCode == TBX_DECISION_VALID)
    {
        kCheck(TbxProfileClosedArea_ApplySector(obj, *closedArea, input, region, result));

        // Only a gap strictly above the limit voids the area: with maxGap 2, an arc of 2 keeps it
        // and an arc of 2.5 does not. The gap indexes are read only then, so otherwise the
        // perimeter is drawn as one stretch.
        if (obj->useMaxGap && result.gapArc != TBX_INVALID_VALUE && result.gapArc > obj->maxGap)
        {
            chartGap[0] = result.gapPoints[0];
            chartGap[1] = result.gapPoints[1];
            result.area = TBX_INVALID_VALUE;
            k32s* indexes = kNULL;
            kCheck(RvProfileClosedArea_GapIndexes(*closedArea, &indexes, &perimeter.gapCount));
            perimeter.gapIndexes = indexes;
        }
        kPoint64f* points = kNULL;
        // The points are read even when the area was voided, so that the interrupted perimeter can
        // still be drawn. The pointers are not freed here.
        kCheck(RvProfileClosedArea_SortedPoints(*closedArea, &points, &perimeter.count));
        perimeter.points = points;
    }

    // An index of -1 leaves out the graphic as well as the value, while the chart below does not
    // depend on it.
    if (obj->areaIndex != -1)
    {
        const kSize index = (kSize)obj->areaIndex;
        // An invalid anchor takes precedence: its code is kept although the area is invalid too.
        const k8u decision = (decisionCode == TBX_DECISION_VALID && result.area == TBX_INVALID_VALUE)
                                 ? TBX_DECISION_INVALID_VALUE
                                 : (k8u)decisionCode;
        RvMeasureMsg message = kNULL;

        kCheck(TbxToolOutput_InitMeasurementAt(output, index, &message));
        if (message)
        {
            kCheck(RvMeasureMsg_SetResultPosition(message, &result.centre));
            kCheck(RvMeasureMsg_SetLabelPosition(message, result.centre.x, result.centre.y, result.centre.z));
            kCheck(RvMeasureMsg_SetValue(message, result.area));
            kCheck(RvMeasureMsg_SetStatus(message, decision));
        }
        kCheck(TbxProfileClosedArea_RenderSector(tool, output, index, perimeter, result.centre));
    }

    // A chart that fails also fails the frame, and the area already written is then replaced by an
    // invalid one.
    if (TbxTool_DiagnosticsRouted(tool))
        kCheck(TbxProfileClosedArea_OutputDiagnostic(input, output, 0, obj->useRegion, region, result.centre, chartGap,
                                                     perimeter, dataRegion, TbxTool_MessageAlloc(tool)));
    return kOK;
}
} // namespace

ClosedAreaRawInputs TbxProfileClosedArea_RawInputs(TbxToolInput input)
{
    ClosedAreaRawInputs raw;
    TbxInputItem item = TbxToolInput_Selected(input);

    if (item)
    {
        raw.scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
        raw.offset = TbxInputItem_Offset(item);
        raw.ranges = TbxRawProfileInput_Ranges(item);
        // The count is zeroed along with a null pointer, so a reader may go by the count alone.
        raw.count = raw.ranges ? TbxRawProfileInput_Count(item) : 0;
    }
    if (TbxInputItem second = TbxToolInput_SelectedSec(input))
    {
        raw.ranges2 = TbxRawProfileInput_Ranges(second);
        raw.count2 = raw.ranges2 ? TbxRawProfileInput_Count(second) : 0;
    }
    return raw;
}

kStatus TbxProfileClosedArea_RenderSector(TbxTool tool, TbxToolOutput output, kSize index,
                                          const ClosedAreaPerimeter& perimeter, const kPoint3d64f& centre)
{
    kAlloc alloc = TbxTool_MessageAlloc(tool);
    TbxGraphic graphic = kNULL;
    std::vector<kPoint3d32f> points;

    kCheck(TbxGraphic_Construct(&graphic, alloc));

    // With 10 points and gap indexes 4 and 9 the stretches are 0 to 3 and 4 to 8; the single point
    // left at 9 makes no line.
    kStatus status = perimeter.ForEachStretch([&](kSize begin, kSize end) {
        // The points are converted once, at the first stretch, and later stretches index into the
        // same buffer. A perimeter of fewer than 2 points is never converted.
        if (points.empty())
            for (kSize i = 0; i < perimeter.count; ++i)
                points.push_back({(k32f)perimeter.points[i].x, 0.0f, (k32f)perimeter.points[i].y});

        TbxGraphicLineSet lineSet = kNULL;
        kCheck(TbxGraphicLineSet_Construct(&lineSet, SectorLineWidth, SectorColour, points.data() + begin,
                                           end - begin, alloc));
        kStatus added = TbxGraphic_AddLineSet(graphic, lineSet);
        // The graphic takes the line set over only when adding succeeds; a rejected one still
        // belongs to this lambda.
        if (!kSuccess(added))
            kObject_Destroy(lineSet);
        return added;
    });

    if (kSuccess(status) && Valid(centre))
    {
        const kPoint3d32f point = {(k32f)centre.x, (k32f)centre.y, (k32f)centre.z};
        TbxGraphicPointSet pointSet = kNULL;
        status = TbxGraphicPointSet_Construct(&pointSet, CentreSize, CentreShape, SectorColour, &point, 1, alloc);
        // The point set is destroyed here only if it was constructed and then refused by the
        // graphic.
        if (kSuccess(status) && !kSuccess(status = TbxGraphic_AddPointSet(graphic, pointSet)))
            kObject_Destroy(pointSet);
    }

    if (kSuccess(status))
        status = TbxToolOutput_SetRendering(output, index, graphic);
    // The output owns the graphic once the rendering is set; after a failed status it is still
    // this function's to destroy.
    if (!kSuccess(status))
        kObject_Destroy(graphic);
    return status;
}

kStatus TbxProfileClosedArea_ProcessSector(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfileClosedAreaAdvancedClass* obj = kCast(TbxProfileClosedAreaAdvanced, tool);
    RvProfileClosedArea closedArea = kNULL;
    kStatus status = kOK;

    try
    {
        status = SectorFrame(tool, obj, input, output, &closedArea);
    }
    catch (const std::bad_alloc&)
    {
        // An exhausted allocation in a vector becomes a status and so takes the same route as the
        // other failures.
        status = kERROR_MEMORY;
    }

    // The result of this write replaces the frame's error, so a failed frame whose invalid
    // measurements were written does not return that error.
    if (!kSuccess(status))
        status = OutputAllMeasurements(TbxTool_Config(tool), output, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE);

    // Comes last because the perimeter was read from this object. Its own status counts only when
    // nothing failed before it.
    kStatus destroyed = kObject_Destroy(closedArea);
    return kSuccess(status) ? destroyed : status;
}
