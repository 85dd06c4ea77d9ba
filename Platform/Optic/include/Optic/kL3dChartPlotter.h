/* Chart plotter: draws labelled series of points and rectangles into a plot. This plotter records every
   series it draws (label, style, colours, points in chart coordinates), so that callers and tests can read
   back exactly what was plotted. */
#ifndef OPTIC_K_L3D_CHART_PLOTTER_H
#define OPTIC_K_L3D_CHART_PLOTTER_H

#include <Basis/Basis.h>
#include <Optic/kL3dTransform2d.h>

kBeginHeader()

typedef kObject kL3dChartPlotter;

/* Curve styles as this plotter records them. */
#define kL3D_CHART_CURVE_LINES ((k32s)0)
#define kL3D_CHART_CURVE_POINTS ((k32s)1)
#define kL3D_CHART_CURVE_MARKERS ((k32s)2)
#define kL3D_CHART_CURVE_LINES_AND_MARKERS ((k32s)3)

/* One recorded series. Points are in chart coordinates: the transform in force when it was drawn has been
   applied. A rectangle is recorded as its closed outline of five points. */
typedef struct kL3dChartSeries
{
    kText64 label;
    k32s curveStyle;
    k64f pointSize;
    k64f lineWidth;
    k32u colour;
    kSize count;
    const kPoint64f* points;
} kL3dChartSeries;

extern kExportData(kType) xxkL3dChartPlotter_type;

/* flags: 0 (no option is defined). */
kExportFx(kStatus) kL3dChartPlotter_Construct(kL3dChartPlotter* plotter, k32u flags, kAlloc allocator);

/* Begins a new chart drawn into plot (kept, not owned): forgets earlier series, titles and world, and
   resets style (lines, point size 1, line width 1) and transform (identity). When plot is a Cadence kPlot,
   it is cleared and from then on receives every series, the world and the titles as they are drawn. */
kExportFx(kStatus) kL3dChartPlotter_StartPlot(kL3dChartPlotter plotter, kObject plot);
kExportFx(kObject) kL3dChartPlotter_Plot(kL3dChartPlotter plotter);

/* Style of the series drawn from now on. A curve style outside 0..3 is kERROR_PARAMETER. */
kExportFx(kStatus) kL3dChartPlotter_SetCurveStyle(kL3dChartPlotter plotter, k32s style);
kExportFx(kStatus) kL3dChartPlotter_SetPointSize(kL3dChartPlotter plotter, k64f size);
kExportFx(kStatus) kL3dChartPlotter_SetLineWidth(kL3dChartPlotter plotter, k64f width);
/* Label of the next series only; a series drawn without one has an empty label. */
kExportFx(kStatus) kL3dChartPlotter_LabelSeries(kL3dChartPlotter plotter, const kChar* label);

/* Transform applied to the points drawn until it is reset. */
kExportFx(kStatus) kL3dChartPlotter_SetTransform(kL3dChartPlotter plotter, const kL3dTransform2d* transform);
kExportFx(kStatus) kL3dChartPlotter_ResetTransform(kL3dChartPlotter plotter);

/* One series each. Null points with a count above 0 are kERROR_PARAMETER. */
kExportFx(kStatus) kL3dChartPlotter_PlotPoints64f(kL3dChartPlotter plotter, const kPoint64f* points, kSize count,
                                                  k32u colour);
kExportFx(kStatus) kL3dChartPlotter_PlotPoints16s(kL3dChartPlotter plotter, const kPoint16s* points, kSize count,
                                                  k32u colour);
kExportFx(kStatus) kL3dChartPlotter_PlotRect64f(kL3dChartPlotter plotter, const kRect64f* rect, k32u colour);

/* The visible area of the chart and its titles. */
kExportFx(kStatus) kL3dChartPlotter_SetWorld(kL3dChartPlotter plotter, k64f x, k64f y, k64f width, k64f height);
kExportFx(kStatus) kL3dChartPlotter_SetTitles(kL3dChartPlotter plotter, const kChar* title, const kChar* xAxis,
                                              const kChar* yAxis);

/* What was recorded since the last StartPlot. */
kExportFx(kSize) kL3dChartPlotter_SeriesCount(kL3dChartPlotter plotter);
/* The series at index, valid until the next StartPlot or the plotter's release; null past the end. */
kExportFx(const kL3dChartSeries*) kL3dChartPlotter_SeriesAt(kL3dChartPlotter plotter, kSize index);
kExportFx(kRect64f) kL3dChartPlotter_World(kL3dChartPlotter plotter);
kExportFx(const kChar*) kL3dChartPlotter_Title(kL3dChartPlotter plotter);
kExportFx(const kChar*) kL3dChartPlotter_XAxisTitle(kL3dChartPlotter plotter);
kExportFx(const kChar*) kL3dChartPlotter_YAxisTitle(kL3dChartPlotter plotter);

kEndHeader()

#endif
