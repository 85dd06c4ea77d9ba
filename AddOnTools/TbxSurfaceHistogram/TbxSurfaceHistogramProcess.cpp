// The histogram tool's frame: the heights of its region, their histogram and peak, the band of heights around
// the populated bins, the three measurements with their drawings, the histogram as a profile and the surface
// filtered to the band; and the region of the profile output.
#include "TbxSurfaceHistogram.h"

#include <CheckedCall.h>
#include "HeightHistogram.h"

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kArrayList.h>
#include <RoApi/Object.h>
#include <TbxHelperLib/ThlOutput.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <utility>

namespace
{
using Holder = Ro::Object<kObject>;
using HeightHistogram::Range;

const kChar* const process = "TbxSurfaceHistogram_VProcess";
const kChar* const computeHistogram = "TbxSurfaceHistogram_ComputeHistogram";
const kChar* const autoThreshold = "TbxSurfaceHistogram_AutoThreshold";

// A frame asking for more bins is refused: the counts and the profile grow with the bin count, which the
// configuration bounds only from below.
constexpr kSize maxBins = (kSize)1 << 20;
// The histogram curve is drawn with at most this many points.
constexpr kSize maxCurvePoints = 10000;
// Below this x resolution no frame has been processed yet.
constexpr k64f leastScale = 1.1920928955078125e-7;

constexpr k32f lineWidth = 2.0f;
constexpr k32u frameColour = 0xFF0000FF;  // blue
constexpr k32u curveColour = 0xFF90EE90;  // light green
constexpr k32u markerColour = 0xFFFF0000; // red
constexpr k32u bandColour = 0xFFFFFF00;   // yellow

enum Measurement
{
    PEAK_Z = 0,
    MIN_Z = 1,
    MAX_Z = 2,
    MEASUREMENT_COUNT = 3
};

const Tvl::ROI& RegionOf(const TbxSurfaceHistogramClass* obj)
{
    return obj->regionInOut.GetROI();
}

// The region's bounding box in world units: corner (x0, y0), width W and height H.
struct WorldBox
{
    k64f x0, y0, width, height;
};

WorldBox BoxInWorld(const TbxSurfaceHistogramClass* obj)
{
    const Tvl::Rect2d<int>& box = RegionOf(obj).GetBoundingBox();

    return {box.x * obj->scale.x + obj->offset.x, box.y * obj->scale.y + obj->offset.y, box.width * obj->scale.x,
            box.height * obj->scale.y};
}

k64f ScaledZ(const TbxSurfaceHistogramClass* obj, k64f raw)
{
    return raw * obj->scale.z + obj->offset.z;
}

// The box must lie on the surface: its rows are read directly.
void CheckBoxOnSurface(TbxInputItem surface, const Tvl::Rect2d<int>& box)
{
    if (box.x < 0 || box.y < 0 || (kSize)box.x + (kSize)box.width > TbxSurfaceInput_ColumnCount(surface) ||
        (kSize)box.y + (kSize)box.height > TbxSurfaceInput_RowCount(surface))
        ToolRaise(process, kERROR_PARAMETER);
}

// The working buffers live as long as the tool, in its own allocator: the per-frame allocator holds only what
// a frame hands on.
kAlloc WorkingAlloc(TbxSurfaceHistogramClass* obj)
{
    return kObject_Alloc(obj);
}

// items holds at least count items of the type afterwards: a buffer kept from an earlier frame is reused as it
// is, a smaller one replaced (its content is not kept).
void KeepItems(TbxSurfaceHistogramClass* obj, kArray1* items, kType type, kSize count)
{
    if (!*items)
        ToolCheckCall(process, kArray1_Construct(items, type, count, WorkingAlloc(obj)));
    else if (kArray1_Length(*items) < count)
        ToolCheckCall(process, kArray1_Allocate(*items, type, count));
}

// view shows the frame's rows x columns on items, which is grown when it is too small.
kArray2 KeepArray2(TbxSurfaceHistogramClass* obj, kArray1* items, kArray2* view, kType type, kSize rows,
                   kSize columns)
{
    KeepItems(obj, items, type, rows * columns);
    if (!*view)
        ToolCheckCall(process, kArray2_Construct(view, type, 0, 0, WorkingAlloc(obj)));
    ToolCheckCall(process, kArray2_Attach(*view, kArray1_Data(*items), type, rows, columns));
    return *view;
}

// Every valid height of the box whose mask byte is set, row by row, written straight into the list's room.
kArrayList GatherHeights(TbxSurfaceHistogramClass* obj, TbxInputItem surface, const Tvl::ROI& roi)
{
    const Tvl::Rect2d<int>& box = roi.GetBoundingBox();
    const kSize width = (kSize)box.width;
    kSize count = 0;

    if (!obj->heights)
        ToolCheckCall(process, kArrayList_Construct(&obj->heights, kTypeOf(k16s), 0, WorkingAlloc(obj)));
    ToolCheckCall(process, kArrayList_Clear(obj->heights));
    if (roi.IsEmpty())
        return obj->heights;

    CheckBoxOnSurface(surface, box);
    ToolCheckCall(process, kArrayList_Reserve(obj->heights, width * (kSize)box.height));
    k16s* room = kArrayList_DataT(obj->heights, k16s);

    for (kSize r = 0; r < (kSize)box.height; ++r)
    {
        const k16s* row = TbxSurfaceInput_RangeRowAt(surface, (kSize)box.y + r);

        count += HeightHistogram::GatherRow(row + box.x, kArray2_DataAtT(roi.GetMask(), (kSSize)r, 0, k8u), width,
                                            room + count);
    }
    ToolCheckCall(process, kArrayList_AddCount(obj->heights, count));
    return obj->heights;
}

// The histogram of the heights, in the tool's kept counts of numBins bins.
kArray1 ComputeHistogram(TbxSurfaceHistogramClass* obj, kArrayList heights, Range range)
{
    if (obj->counts && kArray1_Length(obj->counts) != obj->numBins)
        ToolCheckCall(computeHistogram, kDestroyRef(&obj->counts));
    if (!obj->counts)
        ToolCheckCall(computeHistogram,
                       kArray1_Construct(&obj->counts, kTypeOf(k32u), obj->numBins, WorkingAlloc(obj)));
    ToolCheckCall(computeHistogram, kArray1_Zero(obj->counts));
    KeepItems(obj, &obj->rawCounts, kTypeOf(k32u), HeightHistogram::RawCountTableSize(range));
    HeightHistogram::CountBins(kArrayList_DataT(heights, k16s), kArrayList_Count(heights), range, obj->binWidth,
                               kArray1_DataT(obj->counts, k32u), obj->numBins, kArray1_DataT(obj->rawCounts, k32u));
    return obj->counts;
}

// The bins around the populated part of the histogram: from the first bin reaching high, extended down while
// the counts stay at or above low, to the last bin reaching high, extended up likewise. Returns the bin below
// that band and the bin after it; without a bin reaching high the band is every bin.
std::pair<k32s, k32s> AutoThreshold(kArray1 counts, k32u high, k32u low)
{
    const k32s n = (k32s)kArray1_Length(counts);
    const k32u* count = kArray1_DataT(counts, k32u);
    k32s lower = -1;
    k32s upper = n;
    k32s i = 0;

    if (n <= 1)
        ToolRaise(autoThreshold, kERROR);
    if (high < low)
        ToolRaise(autoThreshold, kERROR_PARAMETER);

    while (i < n && count[i] < high)
        ++i;
    if (i != n)
    {
        while (i >= 0 && count[i] >= low)
            --i;
        lower = i;
    }

    i = n - 1;
    while (i >= 0 && count[i] < high)
        --i;
    if (i >= 0)
    {
        while (i < n && count[i] >= low)
            ++i;
        upper = i;
    }
    return {lower, upper};
}

bool DataOutputEnabled(TbxTool tool, const kChar* type, k64s* index)
{
    TbxToolDataOutputCfg config = kNULL;

    *index = TbxTool_DataOutputIndexByType(tool, type);
    config = TbxToolCfg_OutputAt(TbxTool_Config(tool), *index);
    return config && TbxToolDataOutputCfg_Enabled(config) && *index != -1;
}

kBool FilteredSurfaceEnabled(TbxTool tool)
{
    k64s index = -1;

    return DataOutputEnabled(tool, "FilteredSurface", &index) ? kTRUE : kFALSE;
}

// A line of count points, added to the graphic; on failure the line set is destroyed.
kStatus AddLine(TbxGraphic graphic, k32u colour, const kPoint3d32f* points, kSize count, kAlloc alloc)
{
    TbxGraphicLineSet lines = kNULL;

    kCheck(TbxGraphicLineSet_Construct(&lines, lineWidth, colour, points, count, alloc));

    kStatus status = TbxGraphic_AddLineSet(graphic, lines);
    if (!kSuccess(status))
        kObject_Destroy(lines);
    return status;
}

// A vertical line across the box at x.
kStatus AddVerticalLine(TbxGraphic graphic, k32u colour, const WorldBox& box, k64f x, k32f z, kAlloc alloc)
{
    kPoint3d32f points[2] = {{(k32f)x, (k32f)box.y0, z}, {(k32f)x, (k32f)(box.y0 + box.height), z}};

    return AddLine(graphic, colour, points, 2, alloc);
}

// The drawing of the histogram in the plane of the region's box: its frame, the curve of the counts (bins along
// x, counts along y up to the peak at the near edge), a marker at the measured value and, with the filtered
// surface on, the two limits of the band.
kStatus DrawHistogram(const TbxSurfaceHistogramClass* obj, Measurement measurement, kArray1 counts, kAlloc alloc,
                      TbxGraphic graphic)
{
    const kSize n = kArray1_Length(counts);
    const kSize m = std::min(n, maxCurvePoints);
    const k64f step = n > maxCurvePoints ? (k64f)n / (k64f)maxCurvePoints : 1.0;
    const WorldBox box = BoxInWorld(obj);
    const k32f z = (k32f)obj->peakZ;
    // Where bin b lies along the curve: the curve reads every step-th bin.
    auto binX = [&](k64f bin) { return m > 1 ? box.x0 + box.width / (k64f)(m - 1) * (bin / step) : box.x0; };
    Holder held;

    kCheck(kArray1_Construct(&held, kTypeOf(kPoint3d32f), std::max<kSize>(m, 5), alloc));
    kCheck(kArray1_Zero(held.Get()));
    kPoint3d32f* points = kArray1_DataT(held.Get(), kPoint3d32f);

    k64f corners[5][2] = {{box.x0, box.y0},
                          {box.x0 + box.width, box.y0},
                          {box.x0 + box.width, box.y0 + box.height},
                          {box.x0, box.y0 + box.height},
                          {box.x0, box.y0}};
    for (kSize k = 0; k < 5; ++k)
        points[k] = {(k32f)corners[k][0], (k32f)corners[k][1], z};
    kCheck(AddLine(graphic, frameColour, points, 5, alloc));

    if (m > 1)
    {
        const k32u* count = kArray1_DataT(counts, k32u);

        for (kSize k = 0; k < m; ++k)
        {
            k64f x = box.x0 + box.width / (k64f)(m - 1) * (k64f)k;
            k64f y = box.y0 + box.height - box.height / obj->peakCount * count[(kSize)((k64f)k * step)];

            points[k] = {(k32f)x, (k32f)y, z};
        }
    }
    kCheck(AddLine(graphic, curveColour, points, m, alloc));

    k64f markerX = measurement == PEAK_Z ? binX((k64f)obj->peakBin)
                   : measurement == MIN_Z ? box.x0
                                          : box.x0 + box.width;
    kCheck(AddVerticalLine(graphic, markerColour, box, markerX, z, alloc));

    if (obj->filterEnabled)
    {
        kCheck(AddVerticalLine(graphic, bandColour, box, m > 1 ? binX((k64f)obj->lowBin) : box.x0, z, alloc));
        kCheck(AddVerticalLine(graphic, bandColour, box, m > 1 ? binX((k64f)obj->highBin) : box.x0 + box.width, z,
                               alloc));
    }
    return kOK;
}

// The drawing and the value of one measurement. The graphic goes to the output; on failure it is destroyed.
kStatus OutputResults(TbxSurfaceHistogramClass* obj, Measurement measurement, kArray1 counts, TbxToolOutput output)
{
    const k64f values[MEASUREMENT_COUNT] = {obj->peakZ, obj->minZ, obj->maxZ};
    const k64f value = values[measurement];
    kAlloc alloc = TbxTool_MessageAlloc((TbxTool)obj);
    TbxGraphic graphic = kNULL;

    kCheck(TbxGraphic_Construct(&graphic, alloc));

    kStatus status = DrawHistogram(obj, measurement, counts, alloc, graphic);
    if (kSuccess(status))
        status = TbxToolOutput_SetRendering(output, (kSize)measurement, graphic);
    if (!kSuccess(status))
    {
        kObject_Destroy(graphic);
        return status;
    }
    return TbxToolOutput_SetResult(output, (kSize)measurement, value,
                                   value == -DBL_MAX ? TBX_DECISION_INVALID_VALUE : TBX_DECISION_VALID);
}

// The band of heights kept by the filtered surface: the hysteresis levels from the peak, the bins they select
// and the heights in those bins.
HeightHistogram::RawSpan FindBand(TbxSurfaceHistogramClass* obj, kArray1 counts, Range range)
{
    // A percentile outside 0 to 100 (which the description does not offer) counts as the nearer end.
    const k64f percentile = obj->peakPercentile > 0 ? std::min(obj->peakPercentile, 100.0) : 0.0;
    k32u high = std::max<k32u>((k32u)((k64f)obj->peakCount * percentile / 100.0), 5);
    k32u low = std::max<k32u>(high / 2, 5);
    auto [lower, upper] = AutoThreshold(counts, high, low);

    obj->lowBin = lower;
    obj->highBin = upper;
    obj->lowZ = ScaledZ(obj, HeightHistogram::RoundHalfAway(range.min + (lower + 1) * obj->binWidth));
    obj->highZ = ScaledZ(obj, HeightHistogram::RoundHalfAway(range.min + upper * obj->binWidth));
    return HeightHistogram::RawSpanOfBins(range, obj->binWidth, lower + 1, upper - 1);
}

// The box's heights that lie in the band and in the region; every other point without data.
kArray2 FilterSurface(TbxSurfaceHistogramClass* obj, TbxInputItem surface, const Tvl::ROI& roi,
                      HeightHistogram::RawSpan band)
{
    const Tvl::Rect2d<int>& box = roi.GetBoundingBox();
    kArray2 filtered = KeepArray2(obj, &obj->filteredItems, &obj->filtered, kTypeOf(k16s), (kSize)box.height,
                                  (kSize)box.width);

    for (kSize r = 0; r < (kSize)box.height; ++r)
    {
        const k16s* row = TbxSurfaceInput_RangeRowAt(surface, (kSize)box.y + r);

        HeightHistogram::FilterRow(row + box.x, kArray2_DataAtT(roi.GetMask(), (kSSize)r, 0, k8u), (kSize)box.width,
                                   band, kArray2_DataAtT(filtered, (kSSize)r, 0, k16s));
    }
    return filtered;
}

// The intensities of the whole box.
kArray2 CopyIntensity(TbxSurfaceHistogramClass* obj, TbxInputItem surface, const Tvl::Rect2d<int>& box)
{
    kArray2 intensity = KeepArray2(obj, &obj->intensityItems, &obj->intensity, kTypeOf(k8u), (kSize)box.height,
                                   (kSize)box.width);

    for (kSize r = 0; r < (kSize)box.height; ++r)
    {
        const k8u* row = TbxSurfaceInput_IntensityRowAt(surface, (kSize)box.y + r);

        if (!row)
            ToolRaise(process, kERROR_PARAMETER);
        memcpy(kArray2_DataAtT(intensity, (kSSize)r, 0, k8u), row + box.x, (kSize)box.width);
    }
    return intensity;
}

// The histogram as profile values: the counts themselves, or scaled to at most 32767 when the peak is above.
void OutputProfile(TbxSurfaceHistogramClass* obj, TbxInputItem surface, TbxToolOutput output, kArray1 counts,
                   RvSurfaceMsg message)
{
    TbxTool tool = (TbxTool)obj;
    k64s index = -1;
    Holder profile;

    if (!DataOutputEnabled(tool, "Profile", &index))
        return;

    ToolCheckCall(process,
                   kArray1_Construct(&profile, kTypeOf(k16s), obj->numBins, TbxTool_MessageAlloc(tool)));
    const k32u* count = kArray1_DataT(counts, k32u);
    k16s* value = kArray1_DataT(profile.Get(), k16s);
    const k32u peak = obj->peakCount;
    const k32u top = std::min<k32u>(peak, 32767);

    for (kSize i = 0; i < obj->numBins; ++i)
        value[i] = (k16s)(peak > 32767 ? (k64f)count[i] / peak * 32767.0 : count[i]);

    kPoint3d64f offset = {obj->minZ, 0, obj->minZ};
    kPoint3d64f scale = {obj->binWidth * obj->scale.z, 0, (obj->maxZ - obj->minZ) / top};
    ToolCheckCall(process, ThlCreateProfile(surface, output, (kSize)index, profile.Get(), &offset, &scale, message));
}

void OutputFilteredSurface(TbxSurfaceHistogramClass* obj, TbxInputItem surface, TbxToolInput input,
                           TbxToolOutput output, kArray2 filtered, kArray2 intensity)
{
    TbxTool tool = (TbxTool)obj;
    RvSurfaceMsg message = kNULL;
    k64s index = -1;

    ToolCheckCall(process, TbxToolInput_InputDataAt(input, 0, obj->source, &message));
    if (!DataOutputEnabled(tool, "FilteredSurface", &index))
        return;

    WorldBox box = BoxInWorld(obj);
    kPoint3d64f offset = {box.x0, box.y0, obj->offset.z};
    ToolCheckCall(process, ThlCreateSurfaceAndIntensity(surface, output, (kSize)index, filtered, intensity, &offset,
                                                         &obj->scale, message));
}

void Process(TbxSurfaceHistogramClass* obj, TbxToolInput input, TbxToolOutput output)
{
    TbxTool tool = (TbxTool)obj;
    TbxInputItem surface = TbxToolInput_Find(input, obj->source);
    RvSurfaceMsg message = kNULL;

    // Input.
    if (!surface)
        ToolRaise(process, kERROR_NOT_FOUND);
    ToolCheckCall(process, TbxToolInput_InputDataAt(input, 0, obj->source, &message));
    obj->scale = *RvSurfaceMsg_Scale(message);
    obj->offset = *RvSurfaceMsg_Offset(message);

    // Region and heights.
    ToolCheckCall(process,
                   ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, obj->regionInOut, kTRUE, obj->source, 0));
    const Tvl::ROI& roi = RegionOf(obj);
    kArrayList heights = GatherHeights(obj, surface, roi);
    const kSize heightCount = kArrayList_Count(heights);

    if (heightCount == 0)
        ToolRaise(process, kERROR);
    const Range range = HeightHistogram::FindRange(kArrayList_DataT(heights, k16s), heightCount);
    obj->minRaw = range.min;
    obj->maxRaw = range.max;
    obj->minZ = ScaledZ(obj, range.min);
    obj->maxZ = ScaledZ(obj, range.max);

    // Histogram and peak.
    if (obj->numBins == 0)
        obj->numBins = 1;
    if (obj->numBins > maxBins)
        throw Ro::Exception(__LINE__, __FILE__, kERROR_PARAMETER, process, "NumBins %zu is above %zu",
                            obj->numBins, maxBins);
    obj->binWidth = (k64f)(range.max - range.min + 1) / (k64f)obj->numBins;
    kArray1 counts = ComputeHistogram(obj, heights, range);
    const k32u* count = kArray1_DataT(counts, k32u);

    obj->peakBin = 0;
    obj->peakCount = 0;
    for (kSize i = 0; i < obj->numBins; ++i)
    {
        if (count[i] > obj->peakCount)
        {
            obj->peakBin = i;
            obj->peakCount = count[i];
        }
    }
    obj->peakZ = ScaledZ(obj, HeightHistogram::RoundHalfAway(range.min + (k64f)obj->peakBin * obj->binWidth));

    // Band and filtered surface.
    kArray2 filtered = kNULL;
    kArray2 intensity = kNULL;

    obj->filterEnabled = FilteredSurfaceEnabled(tool);
    if (obj->filterEnabled)
    {
        filtered = FilterSurface(obj, surface, roi, FindBand(obj, counts, range));
        if (RvSurfaceMsg_HasIntensity(message))
            intensity = CopyIntensity(obj, surface, roi.GetBoundingBox());
    }

    // Outputs.
    TbxToolCfg config = TbxTool_Config(tool);
    for (int i = PEAK_Z; i < MEASUREMENT_COUNT; ++i)
    {
        if (TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, (kSize)i)))
            ToolCheckCall(process, OutputResults(obj, (Measurement)i, counts, output));
    }
    OutputProfile(obj, surface, output, counts, message);
    OutputFilteredSurface(obj, surface, input, output, filtered, intensity);
}
} // namespace

kStatus TbxSurfaceHistogram_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceHistogramClass* obj = kCast(TbxSurfaceHistogram, tool);

    ToolCheck::Guarded([&] { Process(obj, input, output); });
    return kOK;
}

kStatus TbxSurfaceHistogram_VCalcDataOutputRegionInstanced(TbxTool tool, TbxToolDataOutputCfg output,
                                                           TbxRegion3d64f* region)
{
    TbxSurfaceHistogramClass* obj = kCast(TbxSurfaceHistogram, tool);

    if (obj->scale.x < leastScale || TbxToolDataOutputCfg_DataType(output) != TBX_DATA_TYPE_UNIFORM_PROFILE)
        return kOK;

    region->x = obj->minZ;
    region->z = obj->minZ;
    region->width = obj->maxZ - obj->minZ;
    region->height = obj->maxZ - obj->minZ;
    return kOK;
}
