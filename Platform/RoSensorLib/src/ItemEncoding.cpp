// Channel items in the recording format: message informations with their surface or profile messages.
#include <Cadence/kMsgInfo.h>
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include "RoSensorTypes.h"

#include <limits>

namespace
{
using RoSensor::ByteWriter;

// Turns one channel item into bytes: a kind, a count if it is an array, then for each message
// information its source, its tag and the message. A message starts with a common head, followed
// by its points, an intensity flag and the intensities if there are any. Sizes are checked before
// they are narrowed to 32 bits. Bytes are appended as the work proceeds, so after a failure the
// writer holds a partial item and its content has to be dropped.
bool FitsU32(kSize value)
{
    return value <= std::numeric_limits<uint32_t>::max();
}

// Fields are written one by one, so padding in the structs never reaches the recording. The two
// sizes are cut to 32 bits here, and callers must have tested them with FitsU32. Surfaces pass
// width and length, profiles pass count and points per profile, in that order.
void EncodeHead(kObject message, RoSensor::MessageKind kind, const kPoint3d64f* offset, const kPoint3d64f* scale,
                kSize first, kSize second, ByteWriter* out)
{
    const kStamp* stamp = RvDataMsg_Stamp(message);
    out->Value<uint8_t>(kind);
    out->Value<uint64_t>(stamp->frame);
    out->Value<uint64_t>(stamp->time);
    out->Value<int64_t>(stamp->encoder);
    out->Value<int64_t>(stamp->encoderSnapshot);
    out->Value<uint64_t>(stamp->status);
    out->Value<uint32_t>(stamp->id);
    for (k32u reserved : stamp->reserved)
        out->Value<uint32_t>(reserved);
    for (const kPoint3d64f* point : {offset, scale})
    {
        out->Value<double>(point->x);
        out->Value<double>(point->y);
        out->Value<double>(point->z);
    }
    out->Value<uint32_t>((uint32_t)first);
    out->Value<uint32_t>((uint32_t)second);
}

kStatus EncodeSurface(RvSurfaceMsg message, ByteWriter* out)
{
    kType pointType = RvSurfaceMsg_PointType(message);
    kSize width = RvSurfaceMsg_Width(message), length = RvSurfaceMsg_Length(message);
    if (!FitsU32(width) || !FitsU32(length))
        return kERROR_PARAMETER;

    // Only k16s points count as uniform; another point type is recorded as unresampled.
    RoSensor::MessageKind kind =
        pointType == kTypeOf(k16s) ? RoSensor::kMessageUniformSurface : RoSensor::kMessageUnresampledSurface;
    EncodeHead(message, kind, RvSurfaceMsg_Offset(message), RvSurfaceMsg_Scale(message), width, length, out);
    kArray2 points = RvSurfaceMsg_PointsArray(message, 0);
    // No byte count goes in front of the points, so a reader has to derive their size from the
    // kind and the two sizes in the head.
    out->Raw(kArray2_Data(points), kArray2_DataSize(points));

    kArray2 intensity = RvSurfaceMsg_IntensityArray(message, 0);
    out->Value<uint8_t>(intensity ? 1 : 0);
    if (intensity)
        out->Raw(kArray2_Data(intensity), kArray2_DataSize(intensity));
    return kOK;
}

kStatus EncodeProfile(RvProfileMsg message, ByteWriter* out)
{
    kType pointType = RvProfileMsg_PointType(message);
    kSize count = RvProfileMsg_Count(message), width = RvProfileMsg_PointCount(message);
    if (!FitsU32(count) || !FitsU32(width))
        return kERROR_PARAMETER;

    RoSensor::MessageKind kind =
        pointType == kTypeOf(k16s) ? RoSensor::kMessageUniformProfile : RoSensor::kMessagePointProfile;
    EncodeHead(message, kind, RvProfileMsg_Offset(message), RvProfileMsg_Scale(message), count, width, out);
    // Each profile has an array of its own. Writing them in index order gives one continuous
    // block, profile after profile.
    for (kSize i = 0; i < count; ++i)
    {
        kArray1 points = RvProfileMsg_PointsArray(message, i);
        out->Raw(kArray1_Data(points), kArray1_DataSize(points));
    }

    kBool hasIntensity = RvProfileMsg_HasIntensity(message);
    out->Value<uint8_t>(hasIntensity ? 1 : 0);
    // Without intensity the loop ends at once, and the 0 flag is the last byte of the message.
    for (kSize i = 0; hasIntensity && i < count; ++i)
    {
        kArray1 intensity = RvProfileMsg_IntensityArray(message, i);
        out->Raw(kArray1_Data(intensity), kArray1_DataSize(intensity));
    }
    return kOK;
}

// Type checks come before the accessors that rely on them. A message that is neither a surface nor
// a profile is refused only after source and tag have been written.
kStatus EncodeInfo(kMsgInfo info, ByteWriter* out)
{
    if (!kObject_Is(info, xxkMsgInfo_type))
        return kERROR_PARAMETER;

    const kMsgSource* source = kMsgInfo_Source(info);
    out->Value<uint32_t>(source->nodeId);
    out->Value<uint32_t>(source->blockId);
    out->Value<uint32_t>(source->portId);
    out->Value<uint32_t>(kMsgInfo_Tag(info));

    kObject message = kMsgInfo_Message(info);
    if (kObject_Is(message, kTypeOf(RvSurfaceMsg)))
        return EncodeSurface(message, out);
    if (kObject_Is(message, kTypeOf(RvProfileMsg)))
        return EncodeProfile(message, out);
    return kERROR_PARAMETER;
}
} // namespace

namespace RoSensor
{
kStatus EncodeItem(kObject item, ByteWriter* out)
{
    if (kObject_Is(item, kTypeOf(kArray1)))
    {
        kSize count = kArray1_Length(item);
        // The null test matters because an item type that is also null would otherwise compare
        // equal to an unset message information type.
        if (!FitsU32(count) || !xxkMsgInfo_type || kArray1_ItemType(item) != xxkMsgInfo_type)
            return kERROR_PARAMETER;
        out->Value<uint8_t>(kItemArray);
        // An empty array is valid and takes five bytes: the kind and a count of 0.
        out->Value<uint32_t>((uint32_t)count);
        for (kSize i = 0; i < count; ++i)
            kCheck(EncodeInfo(*(kMsgInfo*)kArray1_DataAt(item, i), out));
        return kOK;
    }
    out->Value<uint8_t>(kItemOne);
    return EncodeInfo(item, out);
}
} // namespace RoSensor
