// Data messages of frames.
#include "Messages.h"

#include <TbxKit/Objects.h>
#include <Cadence/kMsg.h>
#include <Cadence/kPlot.h>
#include <ZuZazevo/RvGenericMsg.h>
#include <ZuZazevo/RvMeasureMsg.h>
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <cstring>

namespace TbxHost
{
namespace
{
// Raw byte copy of the items into target, which must have room for items.size() * sizeof(Item)
// bytes; nothing here checks that, so the callers size the array first. Item has to be a plain
// type that memcpy may copy.
template <class Item>
void CopyInto(void* target, const std::vector<Item>& items)
{
    // An empty vector may give a null data pointer, which memcpy does not accept even for zero
    // bytes.
    if (!items.empty())
        memcpy(target, items.data(), items.size() * sizeof(Item));
}

// The reverse of CopyInto: count items starting at source become a vector of their own. A null
// source gives an empty vector whatever count says, and the profile reader relies on that for
// empty arrays.
template <class Item>
std::vector<Item> CopyOut(const void* source, kSize count)
{
    const Item* items = (const Item*)source;
    return source ? std::vector<Item>(items, items + count) : std::vector<Item>();
}

// Checks the sizes before anything is allocated, then fills a new message. On success the caller
// owns *message; on failure *message is not touched.
kStatus MakeSurfaceMessage(const SurfaceData& surface, kObject* message)
{
    RvSurfaceMsg created = kNULL;

    // Heights have to fill the grid exactly, and intensity is either absent or one value per
    // height: 4 columns by 3 rows take 12 heights and 0 or 12 intensities. The copies below depend
    // on this, since they write as many items as the vectors hold.
    if (surface.heights.size() != surface.columns * surface.rows ||
        (!surface.intensity.empty() && surface.intensity.size() != surface.heights.size()))
        return kERROR_PARAMETER;

    kCheck(RvSurfaceMsg_ConstructSimple(&created, surface.columns, surface.rows, kNULL));
    // From here the reference owns the message, so an early return through kCheck frees it.
    // Release at the end hands it to the caller.
    TbxKit::Ref held(created);
    CopyInto(kArray2_Data(RvSurfaceMsg_PointsArray(created, 0)), surface.heights);
    if (!surface.intensity.empty())
    {
        kCheck(RvSurfaceMsg_AllocateIntensity(created, xxk8u_type));
        CopyInto(kArray2_Data(RvSurfaceMsg_IntensityArray(created, 0)), surface.intensity);
    }
    kCheck(RvSurfaceMsg_SetOffset(created, &surface.offset));
    kCheck(RvSurfaceMsg_SetScale(created, &surface.scale));
    *message = held.Release();
    return kOK;
}

// Builds a message of one profile. The raw flag picks both the vector that is read and the item
// type of the message: points with x and z for raw profiles, plain 16-bit ranges for uniform ones.
// The other vector is ignored, even if it is filled.
kStatus MakeProfileMessage(const ProfileData& profile, kObject* message)
{
    kSize count = profile.raw ? profile.points.size() : profile.ranges.size();
    RvProfileMsg created = kNULL;

    if (!profile.intensity.empty() && profile.intensity.size() != count)
        return kERROR_PARAMETER;

    kCheck(RvProfileMsg_Construct(&created, profile.raw ? xxkPoint16s_type : xxk16s_type, 1, count, kNULL));
    TbxKit::Ref held(created);
    kArray1 points = RvProfileMsg_PointsArray(created, 0);
    if (profile.raw)
        CopyInto(kArray1_Data(points), profile.points);
    else
        CopyInto(kArray1_Data(points), profile.ranges);
    if (!profile.intensity.empty())
    {
        kCheck(RvProfileMsg_AllocateIntensity(created, xxk8u_type));
        CopyInto(kArray1_Data(RvProfileMsg_IntensityArray(created, 0)), profile.intensity);
    }
    kCheck(RvProfileMsg_SetOffset(created, &profile.offset));
    kCheck(RvProfileMsg_SetScale(created, &profile.scale));
    *message = held.Release();
    return kOK;
}

// Size, offset and scale are recorded for any surface message; heights are taken just when the
// points are 16-bit integers and otherwise stay as they were in the record.
void ReadSurface(RvSurfaceMsg surface, DataRecord& record)
{
    kSize count = RvSurfaceMsg_Width(surface) * RvSurfaceMsg_Length(surface);

    record.width = RvSurfaceMsg_Width(surface);
    record.length = RvSurfaceMsg_Length(surface);
    record.offset = *RvSurfaceMsg_Offset(surface);
    record.scale = *RvSurfaceMsg_Scale(surface);
    if (RvSurfaceMsg_PointType(surface) == xxk16s_type)
        record.heights = CopyOut<k16s>(kArray2_Data(RvSurfaceMsg_PointsArray(surface, 0)), count);
    if (RvSurfaceMsg_HasIntensity(surface))
        record.intensity = CopyOut<k8u>(RvSurfaceMsg_Intensity(surface), count);
}

// A profile is recorded as a surface of one row: width is the point count and length is 1. Ranges
// go to heights, other point types are read as x-z points.
void ReadProfile(RvProfileMsg profile, DataRecord& record)
{
    kArray1 points = RvProfileMsg_PointsArray(profile, 0);
    kArray1 intensity = RvProfileMsg_IntensityArray(profile, 0);
    kSize count = RvProfileMsg_PointCount(profile);

    record.width = count;
    record.length = 1;
    record.offset = *RvProfileMsg_Offset(profile);
    record.scale = *RvProfileMsg_Scale(profile);
    // With a count of 0 the array's data is not asked for; null is passed instead and CopyOut
    // returns an empty vector.
    if (RvProfileMsg_PointType(profile) == xxk16s_type)
        record.heights = CopyOut<k16s>(count ? kArray1_Data(points) : kNULL, count);
    else
        record.points = CopyOut<kPoint16s>(count ? kArray1_Data(points) : kNULL, count);
    if (intensity)
        record.intensity = CopyOut<k8u>(count ? kArray1_Data(intensity) : kNULL, count);
    // The start table has its own length, which need not equal the point count.
    if (kArray1 table = RvProfileMsg_StartTable(profile))
        record.startTable = CopyOut<k32u>(kArray1_Length(table) ? kArray1_Data(table) : kNULL, kArray1_Length(table));
}

// A Cadence message holding a kArray1 of one profile message per exposure.
kStatus MakeMultiExposureMessage(const std::vector<ProfileData>& exposures, kObject* message)
{
    const kMsgHeader header = {};
    kArray1 array = kNULL;
    kMsg created = kNULL;

    kCheck(kArray1_Construct(&array, kTypeOf(kObject), exposures.size(), kNULL));
    kStatus status = kOK;
    // Each message is written straight into its slot of the array, so the array holds it at once.
    // The loop ends at the first exposure that fails, and the status carries that failure past the
    // wrapping step.
    for (kSize e = 0; e < exposures.size() && kSuccess(status); ++e)
        status = MakeProfileMessage(exposures[e], (kObject*)kArray1_DataAt(array, e));
    if (kSuccess(status))
        status = kMsg_Construct(&created, &header, array, kNULL);
    // Shared exit for a failed exposure and a failed wrapper. On success the array is left alone,
    // because the new message now holds it.
    if (!kSuccess(status))
    {
        kObject_Dispose(array);
        return status;
    }
    *message = created;
    return kOK;
}
} // namespace

kStatus MakeInputMessage(const SourceData& source, kObject* message)
{
    switch (source.type)
    {
    case TBX_DATA_TYPE_SURFACE:
        return MakeSurfaceMessage(source.surface, message);
    case TBX_DATA_TYPE_UNIFORM_PROFILE:
    case TBX_DATA_TYPE_RAW_PROFILE:
        // The type and the raw flag say the same thing twice. A source where they differ is
        // refused, as the message would otherwise be built with the wrong point type.
        if (source.profile.raw != (source.type == TBX_DATA_TYPE_RAW_PROFILE))
            return kERROR_PARAMETER;
        return MakeProfileMessage(source.profile, message);
    case TBX_DATA_TYPE_MULTI_EXPOSURE:
        return MakeMultiExposureMessage(source.exposures, message);
    }
    return kERROR_UNSUPPORTED;
}

void ReadMeasurementMessage(kObject message, OutputRecord& record)
{
    record.value = RvMeasureMsg_Value(message);
    record.decision = RvMeasureMsg_Status(message);
    record.resultPosition = RvMeasureMsg_ResultPosition(message);
    record.labelPosition = RvMeasureMsg_LabelPosition(message);
}

std::optional<ChartRecord> ReadChart(kObject message)
{
    // The order matters: the content is looked at just when the object is known to be a Cadence
    // message.
    if (!kObject_Is(message, xxkMsg_type) || !kObject_Is(kMsg_Data(message), xxkPlot_type))
        return std::nullopt;

    kPlot plot = kMsg_Data(message);
    ChartRecord chart;
    chart.title = kPlot_Title(plot);
    chart.xAxisTitle = kPlot_XAxisTitle(plot);
    chart.yAxisTitle = kPlot_YAxisTitle(plot);
    chart.world = kPlot_World(plot);
    // Points are copied series by series, so the chart does not depend on the plot's point arrays
    // once the message is gone.
    for (kSize i = 0; i < kPlot_SeriesCount(plot); ++i)
    {
        const kPlotSeries* s = kPlot_SeriesAt(plot, i);
        chart.series.push_back({s->label, s->curveStyle, s->pointSize, s->lineWidth, s->colour,
                                std::vector<kPoint64f>(s->points, s->points + s->count)});
    }
    return chart;
}

// The type name is recorded for any message, so a type without a branch below still shows up in
// the record, with its name and no data.
void ReadDataMessage(kObject message, DataRecord& record)
{
    record.messageType = kType_Name(kObject_Type(message));

    if (kObject_Is(message, xxRvSurfaceMsg_type))
        ReadSurface(message, record);
    else if (kObject_Is(message, xxRvProfileMsg_type))
        ReadProfile(message, record);
    else if (kObject_Is(message, xxRvGenericMsg_type))
        record.bytes = CopyOut<k8u>(RvGenericMsg_Buffer(message), RvGenericMsg_BufferSize(message));
}
} // namespace TbxHost
