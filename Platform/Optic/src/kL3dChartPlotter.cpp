// Chart plotter that records its series.
#include "kL3dChartPlotter.x.h"

#include <Cadence/kPlot.h>

#include <new>

// Null until RegisterChartPlotter fills it in; construction and the casts of handles depend on it.
kType xxkL3dChartPlotter_type = kNULL;

using Optic::PlotterState;
using Optic::RecordedSeries;

namespace
{
// Runs when a plotter is released. The state was made with new, outside the object's allocator, so
// it is deleted here before the base class releases the object itself. The plot is not touched,
// since the plotter does not own it.
kStatus VRelease(kL3dChartPlotter plotter)
{
    kObj(kL3dChartPlotter, plotter);

    delete obj->state;
    obj->state = kNULL;
    return kObject_VRelease(plotter);
}

// Gives null for a handle that the cast does not accept. The public functions turn that into
// kERROR_PARAMETER or, where they return a value, into an empty one.
PlotterState* StateOf(kL3dChartPlotter plotter)
{
    kL3dChartPlotterClass* obj = kCast(kL3dChartPlotter, plotter);
    return obj ? obj->state : kNULL;
}

// The plot being drawn when it is a Cadence plot, which then receives what the plotter records; else null.
kPlot CadencePlot(const PlotterState* state)
{
    // Looks at the plot's type on every call, so the plot has to stay alive for as long as the
    // plotter draws into it.
    return kObject_Is(state->plot, xxkPlot_type) ? state->plot : kNULL;
}

// Adds a series of points already in chart coordinates; the pending label is used up.
kStatus AddSeries(PlotterState* state, std::vector<kPoint64f>&& points, k32u colour)
{
    RecordedSeries series;

    kStrCopy(series.info.label, sizeof(series.info.label), state->nextLabel.c_str());
    series.info.curveStyle = state->curveStyle;
    series.info.pointSize = state->pointSize;
    series.info.lineWidth = state->lineWidth;
    series.info.colour = colour;
    series.points = std::move(points);
    state->series.push_back(std::move(series));
    // Cleared once used, so a following series drawn without a label gets an empty one.
    state->nextLabel.clear();

    // The info's pointer follows the vector's storage, which a later push may have moved.
    for (RecordedSeries& each : state->series)
    {
        // Runs over the whole list, which also gives the series just added its own count and
        // pointer.
        each.info.count = each.points.size();
        each.info.points = each.points.data();
    }

    if (kPlot plot = CadencePlot(state))
    {
        // Taken after the loop above, when the pointer to the points is already valid.
        const kL3dChartSeries& added = state->series.back().info;
        kPlotSeries copy = {};
        kStrCopy(copy.label, sizeof(copy.label), added.label);
        copy.curveStyle = added.curveStyle;
        copy.pointSize = added.pointSize;
        copy.lineWidth = added.lineWidth;
        copy.colour = added.colour;
        copy.count = added.count;
        copy.points = added.points;
        // The plot makes its own copy of the points. The series is already in the plotter's record
        // at this moment, so it stays there even if the plot returns an error.
        return kPlot_AddSeries(plot, &copy);
    }
    return kOK;
}

// Shared by the 64-bit float and 16-bit integer points; the coordinates become k64f when they are
// passed to the transform. The transform is applied now, so changing it later does not move series
// already recorded.
template <typename Point>
kStatus PlotPoints(kL3dChartPlotter plotter, const Point* points, kSize count, k32u colour)
{
    PlotterState* state = StateOf(plotter);

    // Null points with a count of 0 are accepted: they record an empty series, which uses up the
    // pending label like any other.
    if (!state || (!points && count > 0))
        return kERROR_PARAMETER;

    std::vector<kPoint64f> transformed(count);
    // With xx = 2, xt = 1, yy = 1 and the other terms 0, the point (3, 4) is recorded as (7, 4).
    for (kSize i = 0; i < count; ++i)
        kL3dTransform2d_Apply(&state->transform, points[i].x, points[i].y, &transformed[i].x, &transformed[i].y);

    return AddSeries(state, std::move(transformed), colour);
}
} // namespace

namespace Optic
{
// Has to run before the first plotter is constructed, because it creates the type that
// construction reads. The library's assembly calls it while loading.
kStatus RegisterChartPlotter(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkL3dChartPlotter_type, "kL3dChartPlotter", kNULL, "kObject",
                               sizeof(kL3dChartPlotterClass)));
    return xkType_AddVMethod(xxkL3dChartPlotter_type, 0, (kFunction)VRelease, "VRelease");
}
} // namespace Optic

kStatus kL3dChartPlotter_Construct(kL3dChartPlotter* plotter, k32u flags, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kL3dChartPlotterClass* obj = kNULL;

    if (!plotter || flags != 0)
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, kTypeOf(kL3dChartPlotter), &obj));
    kObject_Init(obj, kTypeOf(kL3dChartPlotter), alloc);

    // The nothrow form turns a failed allocation into null, so it can be reported as a status like
    // other failures.
    obj->state = new (std::nothrow) PlotterState();
    if (!obj->state)
    {
        // There is no state to delete yet, so the memory goes straight back to the allocator
        // instead of through VRelease. The caller's handle is written only on success.
        kAlloc_Free(alloc, obj);
        return kERROR_MEMORY;
    }
    *plotter = obj;
    return kOK;
}

// Replaces the whole state, so a style, transform, label, title or world set earlier is lost; set
// them after this call. Series pointers obtained before it are no longer valid.
kStatus kL3dChartPlotter_StartPlot(kL3dChartPlotter plotter, kObject plot)
{
    kL3dChartPlotterClass* obj = kCast(kL3dChartPlotter, plotter);

    if (!obj)
        return kERROR_PARAMETER;

    *obj->state = PlotterState();
    // Set after the reset, which would otherwise wipe it out.
    obj->state->plot = plot;
    if (kPlot cadencePlot = CadencePlot(obj->state))
        return kPlot_Clear(cadencePlot);
    return kOK;
}

kObject kL3dChartPlotter_Plot(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);
    return state ? state->plot : kNULL;
}

kStatus kL3dChartPlotter_SetCurveStyle(kL3dChartPlotter plotter, k32s style)
{
    PlotterState* state = StateOf(plotter);

    // The range test relies on the styles being consecutive numbers from lines (0) to lines and
    // markers (3); a style added after them needs a new upper bound.
    if (!state || style < kL3D_CHART_CURVE_LINES || style > kL3D_CHART_CURVE_LINES_AND_MARKERS)
        return kERROR_PARAMETER;

    state->curveStyle = style;
    return kOK;
}

kStatus kL3dChartPlotter_SetPointSize(kL3dChartPlotter plotter, k64f size)
{
    PlotterState* state = StateOf(plotter);

    if (!state)
        return kERROR_PARAMETER;

    state->pointSize = size;
    return kOK;
}

kStatus kL3dChartPlotter_SetLineWidth(kL3dChartPlotter plotter, k64f width)
{
    PlotterState* state = StateOf(plotter);

    if (!state)
        return kERROR_PARAMETER;

    state->lineWidth = width;
    return kOK;
}

kStatus kL3dChartPlotter_LabelSeries(kL3dChartPlotter plotter, const kChar* label)
{
    PlotterState* state = StateOf(plotter);

    if (!state)
        return kERROR_PARAMETER;

    // Null drops a pending label. A second label set before anything is drawn replaces the first.
    state->nextLabel = label ? label : "";
    return kOK;
}

kStatus kL3dChartPlotter_SetTransform(kL3dChartPlotter plotter, const kL3dTransform2d* transform)
{
    PlotterState* state = StateOf(plotter);

    if (!state || !transform)
        return kERROR_PARAMETER;

    // Copied, so the caller may reuse its record. It replaces the transform in force and is not
    // combined with it.
    state->transform = *transform;
    return kOK;
}

kStatus kL3dChartPlotter_ResetTransform(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);

    if (!state)
        return kERROR_PARAMETER;

    return kL3dTransform2d_Identity(&state->transform);
}

kStatus kL3dChartPlotter_PlotPoints64f(kL3dChartPlotter plotter, const kPoint64f* points, kSize count, k32u colour)
{
    return PlotPoints(plotter, points, count, colour);
}

kStatus kL3dChartPlotter_PlotPoints16s(kL3dChartPlotter plotter, const kPoint16s* points, kSize count, k32u colour)
{
    return PlotPoints(plotter, points, count, colour);
}

kStatus kL3dChartPlotter_PlotRect64f(kL3dChartPlotter plotter, const kRect64f* rect, k32u colour)
{
    if (!rect)
        return kERROR_PARAMETER;

    // For x = 1, y = 2, width = 3 and height = 4 the outline is (1, 2), (4, 2), (4, 6), (1, 6) and
    // (1, 2) again, which closes it.
    const k64f x0 = rect->x, y0 = rect->y, x1 = rect->x + rect->width, y1 = rect->y + rect->height;
    const kPoint64f outline[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};

    // The corners are transformed one by one, so under a rotating or skewing transform the outline
    // is still right, though no longer parallel to the axes.
    return PlotPoints(plotter, outline, 5, colour);
}

kStatus kL3dChartPlotter_SetWorld(kL3dChartPlotter plotter, k64f x, k64f y, k64f width, k64f height)
{
    PlotterState* state = StateOf(plotter);

    if (!state)
        return kERROR_PARAMETER;

    // Stored as given: unlike the points, the world does not go through the current transform.
    state->world = {x, y, width, height};
    if (kPlot plot = CadencePlot(state))
        return kPlot_SetWorld(plot, &state->world);
    return kOK;
}

kStatus kL3dChartPlotter_SetTitles(kL3dChartPlotter plotter, const kChar* title, const kChar* xAxis,
                                   const kChar* yAxis)
{
    PlotterState* state = StateOf(plotter);

    if (!state)
        return kERROR_PARAMETER;

    state->title = title ? title : "";
    state->xAxis = xAxis ? xAxis : "";
    state->yAxis = yAxis ? yAxis : "";
    // The original arguments are passed on, nulls included; the plot reads a null title as empty,
    // which matches what is stored here.
    if (kPlot plot = CadencePlot(state))
        return kPlot_SetTitles(plot, title, xAxis, yAxis);
    return kOK;
}

kSize kL3dChartPlotter_SeriesCount(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);
    return state ? state->series.size() : 0;
}

const kL3dChartSeries* kL3dChartPlotter_SeriesAt(kL3dChartPlotter plotter, kSize index)
{
    PlotterState* state = StateOf(plotter);
    // Hands out the record itself and not a copy, so the plotter has to outlive any use of it.
    return (state && index < state->series.size()) ? &state->series[index].info : kNULL;
}

kRect64f kL3dChartPlotter_World(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);
    // A handle that is not a plotter gives a rectangle of zeros.
    return state ? state->world : kRect64f{};
}

const kChar* kL3dChartPlotter_Title(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);
    // The text belongs to the plotter: the pointer holds until the titles are set again, a new
    // plot is started or the plotter is released. Copy it to keep it longer.
    return state ? state->title.c_str() : "";
}

const kChar* kL3dChartPlotter_XAxisTitle(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);
    return state ? state->xAxis.c_str() : "";
}

const kChar* kL3dChartPlotter_YAxisTitle(kL3dChartPlotter plotter)
{
    PlotterState* state = StateOf(plotter);
    // An unset title and a handle that is not a plotter both read as an empty string, so callers
    // never get null but cannot tell the two apart.
    return state ? state->yAxis.c_str() : "";
}
