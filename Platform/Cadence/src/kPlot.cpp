// The plot object: a chart's titles, world and series, held on the heap behind the object record.
#include <Cadence/kPlot.h>

#include "CadenceAssembly.h"

#include <new>
#include <string>
#include <vector>

// Keeps chart data as C++ strings and vectors in a PlotContent on the heap, to which the object
// record holds only an untyped pointer. Construct creates both parts and VRelease deletes both,
// while the other calls reach the content through ContentOf and treat null as a bad handle. Series
// and titles are copied in, so the caller's buffers may go after the call. Getters return pointers
// into the content, which a later change to the plot can invalidate.
kType xxkPlot_type = kNULL;

namespace
{
// info.points has to equal points.data(); kPlot_AddSeries restores that after each addition.
struct SeriesContent
{
    kPlotSeries info{};
    std::vector<kPoint64f> points;
};

struct PlotContent
{
    std::vector<SeriesContent> series;
    kRect64f world{};
    std::string title, xAxis, yAxis;
};

PlotContent* ContentOf(kPlot plot)
{
    kPlotClass* obj = plot ? kCast(kPlot, plot) : kNULL;
    return obj ? (PlotContent*)obj->content : nullptr;
}

kStatus kPlot_VRelease(kPlot plot)
{
    kPlotClass* obj = (kPlotClass*)plot;
    kAssembly assembly = obj->assembly;

    // The content is not part of the record's memory, so it needs its own delete while obj can
    // still be read.
    delete (PlotContent*)obj->content;
    kObject_VRelease(plot);
    return Cadence::ReleaseAssembly(assembly);
}
} // namespace

namespace Cadence
{
kStatus RegisterPlotTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkPlot_type, "kPlot", xxkObject_type, "kObject", sizeof(kPlotClass)));
    return xkType_AddVMethod(xxkPlot_type, 0, (kFunction)kPlot_VRelease, "VRelease");
}
} // namespace Cadence

kStatus kPlot_Construct(kPlot* plot, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kAssembly assembly = kNULL;
    kPlotClass* obj = kNULL;

    if (!plot)
        return kERROR_PARAMETER;

    kCheck(Cadence::ShareAssembly(&assembly));

    PlotContent* content = new (std::nothrow) PlotContent();
    // The record is allocated only if the content exists. On failure content may be null, which
    // delete accepts.
    kStatus status = content ? kAlloc_GetObject(alloc, xxkPlot_type, &obj) : kERROR_MEMORY;
    if (!kSuccess(status))
    {
        delete content;
        Cadence::ReleaseAssembly(assembly);
        return status;
    }

    kObject_Init(obj, xxkPlot_type, alloc);
    obj->assembly = assembly;
    obj->content = content;
    *plot = obj;
    return kOK;
}

// Drops series, world and titles together, so pointers from kPlot_SeriesAt and the title getters
// become invalid. The object itself stays usable.
kStatus kPlot_Clear(kPlot plot)
{
    PlotContent* content = ContentOf(plot);

    if (!content)
        return kERROR_PARAMETER;

    *content = PlotContent();
    return kOK;
}

// Null points are accepted only with a count of 0, which adds an empty series.
kStatus kPlot_AddSeries(kPlot plot, const kPlotSeries* series)
{
    PlotContent* content = ContentOf(plot);

    if (!content || !series || (!series->points && series->count > 0))
        return kERROR_PARAMETER;

    try
    {
        // The series is built in a local first, so running out of memory leaves the list as it
        // was. This also lets series point at an entry of this same plot, since it is not read
        // after push_back.
        SeriesContent added;
        added.info = *series;
        // Ends a label that fills its whole array without a terminator; its last character is
        // lost.
        added.info.label[sizeof(added.info.label) - 1] = '\0';
        // The info copied above still points at the caller's array; the loop at the end redirects
        // it to this copy.
        added.points.assign(series->points, series->points + series->count);
        content->series.push_back(std::move(added));
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }

    // Each info points at its own copy, which a growing list may have moved.
    for (SeriesContent& each : content->series)
        each.info.points = each.points.data();
    return kOK;
}

kStatus kPlot_SetWorld(kPlot plot, const kRect64f* world)
{
    PlotContent* content = ContentOf(plot);

    if (!content || !world)
        return kERROR_PARAMETER;

    content->world = *world;
    return kOK;
}

kStatus kPlot_SetTitles(kPlot plot, const kChar* title, const kChar* xAxis, const kChar* yAxis)
{
    PlotContent* content = ContentOf(plot);

    if (!content)
        return kERROR_PARAMETER;

    try
    {
        // A null title is stored as an empty string, because std::string must not be assigned from
        // null.
        content->title = title ? title : "";
        content->xAxis = xAxis ? xAxis : "";
        content->yAxis = yAxis ? yAxis : "";
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    return kOK;
}

kSize kPlot_SeriesCount(kPlot plot)
{
    PlotContent* content = ContentOf(plot);
    return content ? content->series.size() : 0;
}

// The pointer leads into the series vector: fetch it again after kPlot_AddSeries or kPlot_Clear.
const kPlotSeries* kPlot_SeriesAt(kPlot plot, kSize index)
{
    PlotContent* content = ContentOf(plot);
    return (content && index < content->series.size()) ? &content->series[index].info : kNULL;
}

// Returned by value, so it outlives later changes. A null plot gives the same zero rectangle as
// one whose world was never set.
kRect64f kPlot_World(kPlot plot)
{
    PlotContent* content = ContentOf(plot);
    return content ? content->world : kRect64f{};
}

const kChar* kPlot_Title(kPlot plot)
{
    PlotContent* content = ContentOf(plot);
    return content ? content->title.c_str() : "";
}

const kChar* kPlot_XAxisTitle(kPlot plot)
{
    PlotContent* content = ContentOf(plot);
    return content ? content->xAxis.c_str() : "";
}

const kChar* kPlot_YAxisTitle(kPlot plot)
{
    PlotContent* content = ContentOf(plot);
    return content ? content->yAxis.c_str() : "";
}
