// Kit objects made directly for the helper calls that take them: input items and data sources.
#ifndef TBX_HELPER_LIB_TESTS_KIT_OBJECTS_H
#define TBX_HELPER_LIB_TESTS_KIT_OBJECTS_H

#include <TbxKit/Kit.h>

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kArray2.h>

#include <cstring>
#include <vector>

namespace KitObjects
{
inline TbxKit::DataInfoModel Info(TbxDataType type, kPoint3d64f scale, TbxRegion3d64f region = {})
{
    TbxKit::DataInfoModel info;
    info.type = type;
    info.scale = scale;
    info.region = region;
    return info;
}

// A surface item of columns x rows heights (row after row) and, when given, intensities.
inline TbxKit::Ref SurfaceItem(kSize columns, kSize rows, const std::vector<k16s>& heights, kPoint3d64f scale,
                               kPoint3d64f offset, const std::vector<k8u>& intensity = {}, TbxRegion3d64f region = {})
{
    RvSurfaceMsg message = kNULL;
    TbxInputItem item = kNULL;

    RvSurfaceMsg_ConstructSimple(&message, columns, rows, kNULL);
    std::memcpy(kArray2_Data(RvSurfaceMsg_PointsArray(message, 0)), heights.data(), heights.size() * sizeof(k16s));
    if (!intensity.empty())
    {
        RvSurfaceMsg_AllocateIntensity(message, kTypeOf(k8u));
        std::memcpy(kArray2_Data(RvSurfaceMsg_IntensityArray(message, 0)), intensity.data(), intensity.size());
    }
    TbxKit::NewInputItem(Info(TBX_DATA_TYPE_SURFACE, scale, region), &item);
    TbxKit::ModelOf<TbxKit::InputItemModel>(item).message.Reset(message);
    TbxKit::ModelOf<TbxKit::InputItemModel>(item).offset = offset;
    return TbxKit::Ref(item);
}

// A profile item of count points without data.
inline TbxKit::Ref ProfileItem(bool raw, kSize count, kPoint3d64f scale, kPoint3d64f offset)
{
    RvProfileMsg message = kNULL;
    TbxInputItem item = kNULL;

    RvProfileMsg_Construct(&message, raw ? kTypeOf(kPoint16s) : kTypeOf(k16s), 1, count, kNULL);
    TbxKit::NewInputItem(Info(raw ? TBX_DATA_TYPE_RAW_PROFILE : TBX_DATA_TYPE_UNIFORM_PROFILE, scale), &item);
    TbxKit::ModelOf<TbxKit::InputItemModel>(item).message.Reset(message);
    TbxKit::ModelOf<TbxKit::InputItemModel>(item).offset = offset;
    return TbxKit::Ref(item);
}

// Sensor information with one data source.
inline TbxKit::Ref Sensor(const TbxKit::DataInfoModel& source)
{
    TbxSensorInfo sensor = kNULL;

    TbxKit::NewSensorInfo(&sensor);
    TbxKit::AddDataSource(sensor, source);
    return TbxKit::Ref(sensor);
}
} // namespace KitObjects

#endif
