// The Sector method's diagnostic chart of the raw data: the gap, the centre, the perimeter, the raw ranges of
// both inputs and the region, handed to the output as a Cadence plot in a message.
#include "ClosedAreaSector.h"

#include <Cadence/kMsg.h>
#include <Cadence/kPlot.h>
#include <Optic/kL3dChartPlotter.h>

namespace
{
// Draws one Sector frame as a plot and passes that plot on, with ownership moving from the plot to
// a message and from the message to the output. The output function reduces the data region to its
// x and z axes, fetches the raw inputs again and has a plotter fill a new plot. The plotter keeps
// its style, label and transform between calls, so each series sets what it needs before it plots.
// Everything except the raw ranges is already in real units and must be drawn without the
// transform.
constexpr k32u GapColour = 0xFFFFFF00;
constexpr k32u CentreColour = 0xFF00FFFF;
constexpr k32u PerimeterColour = 0xFF00FFFF;
constexpr k32u TopColour = 0xFFFF0000;
constexpr k32u BottomColour = 0xFF00FF00;
constexpr k32u MeasurementRegionColour = 0xFF008000;
constexpr k32u DataRegionColour = 0xFF0000FF;

// The series of the chart, in order.
kStatus DrawChart(kL3dChartPlotter plotter, const ClosedAreaRawInputs& raw, kBool useRegion,
                  const TbxProfileRegion64f& region, const kPoint3d64f& centre, const kPoint3d64f gapPoints[2],
                  const ClosedAreaPerimeter& perimeter, const kRect64f& dataRect)
{
    // An invalid centre suppresses the gap as well, because the gap is drawn through the centre.
    if (centre.x != TBX_INVALID_VALUE)
    {
        const kPoint64f centrePoint = {centre.x, centre.z};
        if (gapPoints[0].x != TBX_INVALID_VALUE)
        {
            // End, centre, end: one polyline gives the two sides of the open sector. The chart's
            // second coordinate is z throughout.
            const kPoint64f gap[3] = {{gapPoints[0].x, gapPoints[0].z}, centrePoint, {gapPoints[1].x, gapPoints[1].z}};
            kCheck(kL3dChartPlotter_SetCurveStyle(plotter, kL3D_CHART_CURVE_LINES_AND_MARKERS));
            kCheck(kL3dChartPlotter_SetPointSize(plotter, 4));
            kCheck(kL3dChartPlotter_LabelSeries(plotter, "Gap"));
            kCheck(kL3dChartPlotter_PlotPoints64f(plotter, gap, 3, GapColour));
        }
        kCheck(kL3dChartPlotter_SetCurveStyle(plotter, kL3D_CHART_CURVE_MARKERS));
        kCheck(kL3dChartPlotter_SetPointSize(plotter, 8));
        kCheck(kL3dChartPlotter_LabelSeries(plotter, "Center"));
        kCheck(kL3dChartPlotter_PlotPoints64f(plotter, &centrePoint, 1, CentreColour));
    }

    // The inner checks return from the lambda only; the walk over the stretches then stops and
    // hands the status to this outer check, which ends the drawing.
    kCheck(perimeter.ForEachStretch([&](kSize begin, kSize end) {
        kCheck(kL3dChartPlotter_SetCurveStyle(plotter, kL3D_CHART_CURVE_LINES));
        kCheck(kL3dChartPlotter_SetLineWidth(plotter, 2));
        kCheck(kL3dChartPlotter_LabelSeries(plotter, "Perimeter"));
        return kL3dChartPlotter_PlotPoints64f(plotter, perimeter.points + begin, end - begin, PerimeterColour);
    }));

    // The raw ranges, carried to real units by the chart's transform.
    kL3dTransform2d transform;
    // Scale goes in before offset: a raw x of 200 with scale 0.05 and offset -3 belongs at 200 *
    // 0.05 - 3 = 7, not at (200 - 3) * 0.05 = 9.85.
    kCheck(kL3dTransform2d_Identity(&transform));
    kCheck(kL3dTransform2d_Scale(&transform, raw.scale.x, raw.scale.z, &transform));
    kCheck(kL3dTransform2d_Translate(&transform, raw.offset.x, raw.offset.z, &transform));
    kCheck(kL3dChartPlotter_SetTransform(plotter, &transform));
    kCheck(kL3dChartPlotter_SetCurveStyle(plotter, kL3D_CHART_CURVE_POINTS));
    if (raw.count > 0)
    {
        kCheck(kL3dChartPlotter_LabelSeries(plotter, "Top"));
        kCheck(kL3dChartPlotter_PlotPoints16s(plotter, raw.ranges, raw.count, TopColour));
    }
    // The second input is plotted under the same transform, so it shares the first input's scale
    // and offset.
    if (raw.count2 > 0)
    {
        kCheck(kL3dChartPlotter_LabelSeries(plotter, "Bottom"));
        kCheck(kL3dChartPlotter_PlotPoints16s(plotter, raw.ranges2, raw.count2, BottomColour));
    }
    // The rectangles below are in real units and would be scaled a second time if the transform
    // stayed set.
    kCheck(kL3dChartPlotter_ResetTransform(plotter));

    const kRect64f measurementRect = {region.x, region.z, region.width, region.height};
    kCheck(kL3dChartPlotter_SetCurveStyle(plotter, kL3D_CHART_CURVE_LINES));
    kCheck(kL3dChartPlotter_LabelSeries(plotter, "Region"));
    kCheck(useRegion ? kL3dChartPlotter_PlotRect64f(plotter, &measurementRect, MeasurementRegionColour)
                     : kL3dChartPlotter_PlotRect64f(plotter, &dataRect, DataRegionColour));

    // The world is the data rectangle even when a smaller measurement region is in use, so data
    // outside that region stays in view.
    kCheck(kL3dChartPlotter_SetWorld(plotter, dataRect.x, dataRect.y, dataRect.width, dataRect.height));
    return kL3dChartPlotter_SetTitles(plotter, "Sensor Range Data", "X(mm)", "Z(mm)");
}

// A new plot holding the chart; on failure nothing is left.
kStatus TbxProfileClosedArea_PlotChart(const ClosedAreaRawInputs& raw, kBool useRegion,
                                       const TbxProfileRegion64f& region, const kPoint3d64f& centre,
                                       const kPoint3d64f gapPoints[2], const ClosedAreaPerimeter& perimeter,
                                       const kRect64f& dataRect, kPlot* plot, kAlloc alloc)
{
    kL3dChartPlotter plotter = kNULL;

    kCheck(kL3dChartPlotter_Construct(&plotter, 0, alloc));
    // From here the status is carried along instead of returned at once, so that the plotter is
    // destroyed after a failure too.
    kStatus status = kPlot_Construct(plot, alloc);
    if (kSuccess(status))
        status = kL3dChartPlotter_StartPlot(plotter, *plot);
    if (kSuccess(status))
        status = DrawChart(plotter, raw, useRegion, region, centre, gapPoints, perimeter, dataRect);

    // The plotter is needed only while drawing and goes in either case; the plot goes only on
    // failure, since on success it belongs to the caller.
    kObject_Destroy(plotter);
    if (!kSuccess(status))
        kDestroyRef(plot);
    return status;
}
} // namespace

kStatus TbxProfileClosedArea_OutputDiagnostic(TbxToolInput input, TbxToolOutput output, kSize diagnosticIndex,
                                              kBool useRegion, const TbxProfileRegion64f& region,
                                              const kPoint3d64f& centre, const kPoint3d64f gapPoints[2],
                                              const ClosedAreaPerimeter& perimeter, const TbxRegion3d64f& dataRegion,
                                              kAlloc alloc)
{
    // The rectangle's y and height take the region's z and height; the region's y and length play
    // no part in the chart.
    const kRect64f dataRect = {dataRegion.x, dataRegion.z, dataRegion.width, dataRegion.height};
    const kMsgHeader header = {};
    kPlot plot = kNULL;
    kMsg message = kNULL;

    kCheck(TbxProfileClosedArea_PlotChart(TbxProfileClosedArea_RawInputs(input), useRegion, region, centre, gapPoints,
                                          perimeter, dataRect, &plot, alloc));
    kStatus status = kMsg_Construct(&message, &header, plot, alloc);
    // Without a message the plot still belongs to this function. Once the message exists, only the
    // message is destroyed on failure.
    if (!kSuccess(status))
    {
        kObject_Destroy(plot);
        return status;
    }
    status = TbxToolOutput_SetDiagnostic(output, diagnosticIndex, message);
    if (!kSuccess(status))
        kObject_Destroy(message);
    return status;
}
