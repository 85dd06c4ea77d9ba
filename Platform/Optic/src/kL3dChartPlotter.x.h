// Instance record and registration of the chart plotter.
#ifndef OPTIC_K_L3D_CHART_PLOTTER_X_H
#define OPTIC_K_L3D_CHART_PLOTTER_X_H

#include <Optic/kL3dChartPlotter.h>

#include <string>
#include <vector>

namespace Optic
{
struct RecordedSeries
{
    // Describes one drawn series: its label, style, sizes, colour and point count.
    kL3dChartSeries info;
    std::vector<kPoint64f> points;
};

struct PlotterState
{
    kObject plot = kNULL;
    std::vector<RecordedSeries> series;
    std::string nextLabel;
    k32s curveStyle = kL3D_CHART_CURVE_LINES;
    k64f pointSize = 1.0;
    k64f lineWidth = 1.0;
    // Listed as xx, xy, xt, yx, yy, yt, so this is the identity and points pass through unchanged.
    kL3dTransform2d transform = {1, 0, 0, 0, 1, 0};
    kRect64f world = {};
    std::string title, xAxis, yAxis;
};

kStatus RegisterChartPlotter(kAssembly assembly);
} // namespace Optic

typedef struct kL3dChartPlotterClass
{
    kObjectClass base;
    // The state has string and vector members, so it must be constructed and destroyed as a C++
    // object.
    Optic::PlotterState* state;
} kL3dChartPlotterClass;

kDeclareCastFx(kL3dChartPlotter, kL3dChartPlotterClass, "Platform/Optic/include/Optic/kL3dChartPlotter.h")

#endif
