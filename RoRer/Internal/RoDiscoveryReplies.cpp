// Discovery replies: loading a datagram, the reply id, the address replies, the extended reply and
// the dispatch of an enumeration reply into the cycle's map.
#include <RoRer/Internal/RoDiscoveryReplies.h>
#include <RoRer/Internal/RoDiscoveryWire.h>

#include <Basis/Io/kNetwork.h>

namespace
{
constexpr kSize textCapacity = sizeof(kText32);

// An address field: bytes 0-3 ignored, bytes 4-7 the four octets.
kStatus ReadIpAddress(kSerializer reader, kIpAddress* address)
{
    kByte field[8] = {};

    kCheck(kSerializer_ReadByteArray(reader, field, sizeof(field)));
    *address = {};
    address->version = kIP_VERSION_4;
    kMemCopy(address->address, field + 4, 4);
    return kOK;
}

// Reads the reply in the reader inside its size field: id, status, signature and device id, checked
// in that order, then the reply's own fields through readFields.
template <typename ReadFields>
kStatus ReadReply(RoDiscoveryClass* obj, k64u expectedId, k32u* deviceId, ReadFields readFields)
{
    kSerializer reader = obj->reader;

    kCheck(kSerializer_BeginRead(reader, kTypeOf(k64u), kTRUE));

    kStatus status = [&]() -> kStatus {
        k64u id = 0, signature = 0, device = 0;
        k64s replyStatus = 0;

        kCheck(kSerializer_Read64u(reader, &id));
        if (id != expectedId)
            return kERROR;
        kCheck(kSerializer_Read64s(reader, &replyStatus));
        if (replyStatus != kOK)
            return RoDiscoveryWire::FailingStatus(replyStatus);
        kCheck(kSerializer_Read64u(reader, &signature));
        if (signature != RoDiscoveryWire::signature)
            return kERROR;
        kCheck(kSerializer_Read64u(reader, &device));
        *deviceId = (k32u)device;
        return readFields(reader);
    }();
    kStatus closed = kSerializer_EndRead(reader);

    return kSuccess(status) ? closed : status;
}

kStatus RewindReader(RoDiscoveryClass* obj)
{
    kCheck(kSerializer_Reset(obj->reader));
    return kStream_Seek(obj->readerBuffer, 0, kSEEK_ORIGIN_BEGIN);
}

// A record built from a get-address reply: no ports, version, mode or texts reported.
RoDiscoveryInfo AddressOnlyRecord(k32u deviceId, const RoAddressInfo& address, kIpAddress server)
{
    RoDiscoveryInfo info;

    RoDiscoveryInfo_Init(&info);
    info.id = deviceId;
    info.address = address;
    info.ports = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    info.discoveryServerAddress = server;
    return info;
}

RoDiscoveryInfo ExtendedRecord(RoDiscoveryExtInfo ext, kIpAddress server)
{
    RoDiscoveryInfo info;

    RoDiscoveryInfo_Init(&info);
    info.id = RoDiscoveryExtInfo_Id(ext);
    info.address = RoDiscoveryExtInfo_Address(ext);
    info.ports = RoDiscoveryExtInfo_Ports(ext);
    info.version = RoDiscoveryExtInfo_Version(ext);
    info.opMode = RoDiscoveryExtInfo_OpMode(ext);
    info.accelSensorIpAddress = RoDiscoveryExtInfo_AccelSensorIpAddress(ext);
    info.discoveryServerAddress = server;

    // A text longer than the record's field is cut: that is all the record keeps.
    RoDiscoveryExtInfo_PartNumber(ext, info.partNumber, textCapacity);
    RoDiscoveryExtInfo_ModelNumber(ext, info.modelNumber, textCapacity);
    RoDiscoveryExtInfo_ModelDisplayName(ext, info.modelDisplayName, textCapacity);
    RoDiscoveryExtInfo_Family(ext, info.family, textCapacity);
    return info;
}
} // namespace

namespace RoDiscoveryReplies
{
kStatus PrepareReader(RoDiscoveryClass* obj, kSize size)
{
    kCheck(kMemory_SetLength(obj->readerBuffer, size));
    return RewindReader(obj);
}

kStatus GetReceivedResponseId(RoDiscoveryClass* obj, k64u* id)
{
    kStatus status = kSerializer_BeginRead(obj->reader, kTypeOf(k64u), kTRUE);

    if (kSuccess(status))
    {
        status = kSerializer_Read64u(obj->reader, id);
        kStatus closed = kSerializer_EndRead(obj->reader);
        if (kSuccess(status))
            status = closed;
    }
    kStatus rewound = RewindReader(obj);
    if (kSuccess(status))
        status = rewound;

    if (!kSuccess(status))
        kLogf("%s: error %d getting response id", "RoDiscovery_GetReceivedResponseId", status);
    return status;
}

kStatus ParseGetAddressReply(RoDiscoveryClass* obj, k32u* deviceId, RoAddressInfo* address)
{
    return ReadReply(obj, RoDiscoveryWire::getAddress + RoDiscoveryWire::replyOffset, deviceId,
                     [&](kSerializer reader) -> kStatus {
                         k64u dhcp = 0, spare = 0;

                         kCheck(kSerializer_Read64u(reader, &dhcp));
                         address->useDhcp = dhcp ? kTRUE : kFALSE;
                         kCheck(ReadIpAddress(reader, &address->address));
                         kCheck(ReadIpAddress(reader, &address->mask));
                         kCheck(ReadIpAddress(reader, &address->gateway));
                         return kSerializer_Read64u(reader, &spare);
                     });
}

kStatus ParseSetAddressReplyCommon(RoDiscoveryClass* obj, k64u expectedId, k32u* deviceId)
{
    return ReadReply(obj, expectedId, deviceId, [](kSerializer) { return kOK; });
}

kStatus ReadExtendedReply(RoDiscoveryClass* obj, RoDiscoveryExtInfo* info, kAlloc allocator)
{
    kCheck(RoDiscoveryExtInfo_Construct(info, allocator));

    kStatus status = RoDiscoveryExtInfo_Read(*info, obj->reader, allocator);
    if (!kSuccess(status))
        kDestroyRef(info);
    return status;
}
} // namespace RoDiscoveryReplies

// Adds a valid reply of the cycle to the map: an extended reply replaces the device's record, a
// get-address reply is added only when the device has none yet. Anything else is dropped.
kStatus RoDiscovery_ParseReceivedEnumReply(RoDiscovery discovery, const kIpEndPoint* sender)
{
    kObj(RoDiscovery, discovery);
    k64u id = 0;

    kCheck(RoDiscoveryReplies::GetReceivedResponseId(obj, &id));

    if (id == RoDiscoveryWire::getAddress + RoDiscoveryWire::replyOffset)
    {
        k32u deviceId = 0;
        RoAddressInfo address = {};

        kCheck(RoDiscoveryReplies::ParseGetAddressReply(obj, &deviceId, &address));
        if (kMap_Has(obj->sensorInfoMap, &deviceId))
            return kOK;

        RoDiscoveryInfo info = AddressOnlyRecord(deviceId, address, sender->address);
        return kMap_Add(obj->sensorInfoMap, &deviceId, &info);
    }
    if (id == RoDiscoveryWire::getExtendedInfo + RoDiscoveryWire::replyOffset)
    {
        RoDiscoveryExtInfo ext = kNULL;

        kCheck(RoDiscoveryReplies::ReadExtendedReply(obj, &ext, kObject_Alloc(obj)));

        RoDiscoveryInfo info = ExtendedRecord(ext, sender->address);
        kObject_Destroy(ext);
        return kMap_Replace(obj->sensorInfoMap, &info.id, &info);
    }
    return kERROR_COMMAND;
}
