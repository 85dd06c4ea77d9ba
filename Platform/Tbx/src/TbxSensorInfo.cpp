// Sensor information: the data sources a sensor delivers, with their type, scale and region.
#include "TbxToolBase.h"

using namespace TbxKit;

namespace TbxKit
{
// The null allocator leaves the choice of memory to Create.
kStatus NewSensorInfo(TbxSensorInfo* info)
{
    return Create<SensorInfoModel>(info, kNULL);
}

// Stores a new object made from the given model, so the caller's own model can be changed or
// dropped afterwards.
kStatus AddDataSource(TbxSensorInfo info, const DataInfoModel& source)
{
    SensorInfoModel* model = TBX_MODEL(SensorInfoModel, info);
    kObject created = kNULL;

    if (!model)
        return kERROR_PARAMETER;

    kCheck(Create<DataInfoModel>(&created, kNULL, source));
    // Owns the new object until the list takes it; if the list cannot grow, the object is given
    // back and the sources stay as they were.
    Ref held(created);
    return Guard([&] {
        model->sources.push_back(std::move(held));
        return kOK;
    });
}
} // namespace TbxKit

kSize TbxSensorInfo_DataSourceCount(TbxSensorInfo info)
{
    SensorInfoModel* model = TBX_MODEL(SensorInfoModel, info);
    return model ? model->sources.size() : 0;
}

// The handle is borrowed: the sensor information keeps its reference, and the caller must not
// destroy it.
TbxDataInfo TbxSensorInfo_DataSource(TbxSensorInfo info, kSize index)
{
    SensorInfoModel* model = TBX_MODEL(SensorInfoModel, info);
    // An index equal to the count is already out of range and gives null.
    return (model && index < model->sources.size()) ? model->sources[index].Get() : kNULL;
}

TbxDataType TbxDataInfo_Type(TbxDataInfo info)
{
    DataInfoModel* model = TBX_MODEL(DataInfoModel, info);
    return model ? model->type : TBX_DATA_TYPE_NONE;
}

// Without a model all three scales are zero, not the invalid value that the feature getters use.
kPoint3d64f TbxDataInfo_Scale(TbxDataInfo info)
{
    DataInfoModel* model = TBX_MODEL(DataInfoModel, info);
    return model ? model->scale : kPoint3d64f{};
}

// A missing model likewise gives a region with every field zero.
TbxRegion3d64f TbxDataInfo_Region(TbxDataInfo info)
{
    DataInfoModel* model = TBX_MODEL(DataInfoModel, info);
    return model ? model->region : TbxRegion3d64f{};
}

kBool TbxDataInfo_HasIntensity(TbxDataInfo info)
{
    DataInfoModel* model = TBX_MODEL(DataInfoModel, info);
    return (model && model->hasIntensity) ? kTRUE : kFALSE;
}
