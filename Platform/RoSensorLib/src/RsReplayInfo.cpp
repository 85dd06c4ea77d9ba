// The replay information: content version, sensors, named data items and stream names, kept in the order
// they were given.
#include <RoSensorLib/RsReplayInfo.h>

#include "RoSensorTypes.h"

#include <algorithm>

// Null until RegisterReplayInfo fills it. RsReplayInfo_Construct allocates and initializes with
// this handle, so registration has to come first.
kType xxRsReplayInfo_type = kNULL;

namespace
{
struct DataItem
{
    std::string name;
    std::vector<uint8_t> bytes;
};

struct InfoContent
{
    k32u contentVersion = 0;
    std::vector<RsReplayInfoSensor> sensors;
    std::vector<DataItem> data;
    std::vector<std::string> streams;
};

struct RsReplayInfoClass
{
    kObjectClass base;
    // Lives in memory taken from a kAlloc, so its lifetime is managed by hand:
    // RsReplayInfo_Construct starts it with placement new and VRelease ends it.
    InfoContent content;
};

kDeclareCastFx(RsReplayInfo, RsReplayInfoClass, "../../../Platform/RoSensorLib/include/RoSensorLib/RsReplayInfo.h")

kStatus VRelease(RsReplayInfo info)
{
    kObj(RsReplayInfo, info);
    // Frees the vectors and strings before the base release; without this explicit call their heap
    // memory would leak.
    std::destroy_at(&obj->content);
    return kObject_VRelease(info);
}

// Runs a change of the information's content.
template <typename Change>
kStatus Changed(const kChar* point, RsReplayInfo info, Change change)
{
    // Passes on the fault point's name, a lookup that gives null for a handle kCast refuses, and
    // the change itself, which returns its own status.
    return RoSensor::Run(
        point,
        [info] {
            RsReplayInfoClass* obj = kCast(RsReplayInfo, info);
            return obj ? &obj->content : nullptr;
        },
        change);
}
} // namespace

namespace RoSensor
{
kStatus RegisterReplayInfo(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRsReplayInfo_type, "RsReplayInfo", xxkObject_type, "kObject",
                               sizeof(RsReplayInfoClass)));
    return xkType_AddVMethod(xxRsReplayInfo_type, 0, (kFunction)VRelease, "VRelease");
}

kStatus EncodeReplayInfo(RsReplayInfo info, ByteWriter* out)
{
    const InfoContent* obj = &kCast(RsReplayInfo, info)->content;

    // ReadReplayInfo takes the fields back in this same order: version, sensors, data, streams,
    // with a 32-bit count before each list. A change here needs the same change there.
    out->Value<uint32_t>(obj->contentVersion);
    out->Value<uint32_t>((uint32_t)obj->sensors.size());
    for (const RsReplayInfoSensor& sensor : obj->sensors)
    {
        out->Value<uint32_t>(sensor.id);
        out->Value<uint32_t>(sensor.version);
        out->Text(sensor.modelName);
    }
    out->Value<uint32_t>((uint32_t)obj->data.size());
    for (const DataItem& item : obj->data)
    {
        out->Text(item.name);
        out->Value<uint64_t>(item.bytes.size());
        out->Raw(item.bytes.data(), item.bytes.size());
    }
    out->Value<uint32_t>((uint32_t)obj->streams.size());
    for (const std::string& stream : obj->streams)
        out->Text(stream);
    return kOK;
}
} // namespace RoSensor

kStatus RsReplayInfo_Construct(RsReplayInfo* info, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    RsReplayInfoClass* obj = kNULL;

    // Sits before the allocation, so an injected fault leaves nothing to free and the caller's
    // handle as it was.
    kCheck(xBasisTest_FaultCheck("RsReplayInfo_Construct"));
    if (!info)
        return kERROR_PARAMETER;
    kCheck(kAlloc_GetObject(alloc, xxRsReplayInfo_type, &obj));
    new (&obj->content) InfoContent();
    kObject_Init(obj, xxRsReplayInfo_type, alloc);
    *info = obj;
    return kOK;
}

kStatus RsReplayInfo_SetContentVersion(RsReplayInfo info, k32u version)
{
    return Changed("RsReplayInfo_SetContentVersion", info, [&](InfoContent* obj) {
        obj->contentVersion = version;
        return kOK;
    });
}

kStatus RsReplayInfo_AddSensor(RsReplayInfo info, const RsReplayInfoSensor* sensor)
{
    return Changed("RsReplayInfo_AddSensor", info, [&](InfoContent* obj) {
        if (!sensor)
            return kERROR_PARAMETER;
        RsReplayInfoSensor copy = *sensor;
        // The last character is overwritten with the terminator, so a name that fills the whole
        // field loses its final character but still ends inside the field.
        copy.modelName[sizeof(copy.modelName) - 1] = 0;
        obj->sensors.push_back(copy);
        return kOK;
    });
}

kStatus RsReplayInfo_SetData(RsReplayInfo info, const kChar* name, kArray1 data)
{
    return Changed("RsReplayInfo_SetData", info, [&](InfoContent* obj) {
        if (!RoSensor::FitsText(name) || !kObject_Is(data, kTypeOf(kArray1)) ||
            kArray1_ItemType(data) != kTypeOf(k8u))
            return kERROR_PARAMETER;
        const uint8_t* bytes = (const uint8_t*)kArray1_Data(data);
        // Copies the bytes into a complete item before the list is touched, so the item does not
        // depend on the caller's array afterwards.
        DataItem item{name, std::vector<uint8_t>(bytes, bytes + kArray1_Length(data))};
        auto same = std::find_if(obj->data.begin(), obj->data.end(),
                                 [&](const DataItem& existing) { return existing.name == item.name; });
        // An item of the same name is replaced where it stands: setting a, b and then a again
        // leaves the order a, b with the new bytes for a.
        if (same != obj->data.end())
            *same = std::move(item);
        else
            obj->data.push_back(std::move(item));
        return kOK;
    });
}

kStatus RsReplayInfo_AddStream(RsReplayInfo info, const kChar* name)
{
    return Changed("RsReplayInfo_AddStream", info, [&](InfoContent* obj) {
        if (!RoSensor::FitsText(name))
            return kERROR_PARAMETER;
        obj->streams.emplace_back(name);
        return kOK;
    });
}

kSize RsReplayInfo_StreamCount(RsReplayInfo info)
{
    RsReplayInfoClass* obj = kCast(RsReplayInfo, info);
    return obj ? obj->content.streams.size() : 0;
}

const kChar* RsReplayInfo_StreamNameAt(RsReplayInfo info, kSize index)
{
    RsReplayInfoClass* obj = kCast(RsReplayInfo, info);
    // The pointer goes into the stored string, so it must not be used after the information is
    // released or another stream is added, which may move the strings.
    return (obj && index < obj->content.streams.size()) ? obj->content.streams[index].c_str() : kNULL;
}
