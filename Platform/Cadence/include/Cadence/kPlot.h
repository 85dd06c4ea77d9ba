/*
 * kPlot: a chart of the Cadence library held in memory: a title, two axis titles, the world (the visible
 * rectangle) and labelled series of points with their drawing style. A chart plotter draws into it.
 */
#ifndef CADENCE_K_PLOT_H
#define CADENCE_K_PLOT_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject kPlot;

/* One series as the plot holds it; the points are the plot's own copy, valid until the plot is cleared or
   released. */
typedef struct kPlotSeries
{
    kText64 label;
    k32s curveStyle;
    k64f pointSize;
    k64f lineWidth;
    k32u colour;
    kSize count;
    const kPoint64f* points;
} kPlotSeries;

typedef struct kPlotClass
{
    kObjectClass base;
    kAssembly assembly; /* the library's assembly, held while the plot lives */
    void* content;      /* titles, world and series, on the heap */
} kPlotClass;

/* The type handle; null while no object of the library lives. */
extern kExportData(kType) xxkPlot_type;

kDeclareCastFx(kPlot, kPlotClass, "../../../Platform/Cadence/include/Cadence/kPlot.h")

/* Calls on a null plot fail (kERROR_PARAMETER) or read as empty; another object is reported through the
   platform's cast-failure handler as well. */

/* An empty plot (no series, empty titles, a zero world); its memory from the allocator (null: the
   application allocator). */
kExportFx(kStatus) kPlot_Construct(kPlot* plot, kAlloc allocator);

/* Forgets every series, the titles and the world. */
kExportFx(kStatus) kPlot_Clear(kPlot plot);

/* Appends a copy of the series and of its points (null points with a count above 0: kERROR_PARAMETER). */
kExportFx(kStatus) kPlot_AddSeries(kPlot plot, const kPlotSeries* series);
kExportFx(kStatus) kPlot_SetWorld(kPlot plot, const kRect64f* world);
/* Null texts are taken as empty. */
kExportFx(kStatus) kPlot_SetTitles(kPlot plot, const kChar* title, const kChar* xAxis, const kChar* yAxis);

kExportFx(kSize) kPlot_SeriesCount(kPlot plot);
/* The series at index; null past the end. */
kExportFx(const kPlotSeries*) kPlot_SeriesAt(kPlot plot, kSize index);
kExportFx(kRect64f) kPlot_World(kPlot plot);
kExportFx(const kChar*) kPlot_Title(kPlot plot);
kExportFx(const kChar*) kPlot_XAxisTitle(kPlot plot);
kExportFx(const kChar*) kPlot_YAxisTitle(kPlot plot);

kEndHeader()

#endif
