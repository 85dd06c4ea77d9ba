// The measurement message: values in thousandths, decision bytes, the plain and the arrayed body.
#include <RoRer/Messages/RoFixedPoint.h>
#include <RoRer/Messages/RoMeasurementMsg.h>
#include <RoRer/Messages/RoMsgLayout.h>
#include <RoRer/Messages/RoMsgPattern.h>

#include <cfloat>

namespace
{
using Record = RoMeasurementMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOf<RoDataMsgClass, Record>(offsetof(Record, measurements));

constexpr kSize recordSize = 8;
constexpr k32s noResult = INT32_MIN;

constexpr Field plainHead[] = {Rows, Reserved(2), RO_MSG_FIELD(Half, Record, id)};
constexpr Field arrayedBlock[] = {Rows, Reserved(2), RO_MSG_FIELD(Half, Record, id), ArrayedPair};
// The shared fields go into different slots: a head for the plain body, a block for the arrayed
// one, which also carries ArrayedPair. Read and Write take the Body as a parameter, so the two
// versions share the rest of the code.
constexpr Body plainBody = {plainHead, {}, {}};
constexpr Body arrayedBody = {{}, arrayedBlock, {}};

// Thousandths truncated toward zero; no result, NaN and values whose thousandfold leaves the s32 range
// become the no-result marker.
k32s EncodeValue(k64f value)
{
    k32s thousandths = noResult;

    // The in-memory marker is tested before the conversion. 1.2345 is sent as 1234 and comes back
    // as 1.234, so digits beyond the third decimal are lost in a round trip.
    if (value == -DBL_MAX || !RoFixedPoint::ToThousandths(value, &thousandths))
        return noResult;
    return thousandths;
}

k64f DecodeValue(k32s value)
{
    // Without the test, the marker would come back as the ordinary value -2147483.648.
    return (value == noResult) ? -DBL_MAX : value / 1000.0;
}

kStatus ReadRecords(kSerializer serializer, void* items, kSize count, const void*)
{
    RoMeasurementData* records = (RoMeasurementData*)items;

    for (kSize i = 0; i < count; ++i)
    {
        k32s value = 0;
        k8u decision = 0;

        kCheck(kSerializer_Read32s(serializer, &value));
        kCheck(kSerializer_Read8u(serializer, &decision));
        // Padding: 4 + 1 + 3 makes the 8 bytes of recordSize. Without the skip, the next value
        // would start inside it.
        kCheck(kSerializer_AdvanceRead(serializer, 3));

        records[i].value = DecodeValue(value);
        // Bit 0 is the decision and the upper seven bits are the code: byte 7 gives decision 1 and
        // code 3. WriteRecords packs them back as 1 | (3 << 1) = 7; the round trip holds for
        // decisions 0 and 1 and codes up to 127.
        records[i].decision = decision & 1;
        records[i].decisionCode = decision >> 1;
    }
    return kOK;
}

kStatus WriteRecords(kSerializer serializer, kArray1 measurements)
{
    static const k8u reserved[3] = {};
    kSize count = measurements ? kArray1_Count(measurements) : 0;

    for (kSize i = 0; i < count; ++i)
    {
        const RoMeasurementData* record = (const RoMeasurementData*)kArray1_DataAt(measurements, (kSSize)i);

        kCheck(kSerializer_Write32s(serializer, EncodeValue(record->value)));
        kCheck(kSerializer_Write8u(serializer, (k8u)(record->decision | (record->decisionCode << 1))));
        kCheck(kSerializer_Write8uArray(serializer, reserved, 3));
    }
    return kOK;
}

// The records of a message, or null reported as a missing container.
kArray1 Required(RoMeasurementMsg msg)
{
    kArray1 measurements = xRoMeasurementMsg_CastRaw(msg)->measurements;

    // The report does not replace the result: callers still get null, from which Write makes a
    // count of 0 without records, RoMeasurementMsg_Count gives 0 and RoMeasurementMsg_At gives
    // null.
    if (!measurements)
        RoMsgPattern::ReportMissing(__FILE__, __LINE__);
    return measurements;
}

Dimensions CountOf(kArray1 measurements)
{
    return {measurements ? kArray1_Count(measurements) : 0, 0};
}

kStatus ReadRecordsOf(RoMeasurementMsg msg, kSerializer serializer, kAlloc alloc, const Body& body)
{
    Dimensions dims = {0, 0};

    kCheck(ReadBody(msg, serializer, body, &dims));
    // recordSize is the length of a record in the stream, not in memory; ReadRecords converts
    // between the two field by field.
    return RoMsgPattern::ReadArray(serializer, &xRoMeasurementMsg_CastRaw(msg)->measurements,
                                   kTypeOf(RoMeasurementData), dims.rows, recordSize, alloc, ReadRecords, kNULL);
}

kStatus Write(RoMeasurementMsg msg, kSerializer serializer, const Body& body)
{
    kArray1 measurements = Required(msg);

    // The count has to go out ahead of the records, since the reader sizes its array from it.
    kCheck(WriteBody(msg, serializer, body, CountOf(measurements)));
    return WriteRecords(serializer, measurements);
}

kStatus Read(RoMeasurementMsg msg, kSerializer serializer, kAlloc alloc, const Body& body)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoMeasurementMsg_VInit(msg, kTypeOf(RoMeasurementMsg), alloc); },
        [&] { return ReadRecordsOf(msg, serializer, alloc, body); }, RoMeasurementMsg_VRelease);
}
} // namespace

RO_OWNING_MSG_OPERATIONS(RoMeasurementMsg, RO_DATA_MESSAGE_TYPE_MEASUREMENT, own)

kStatus RoMeasurementMsg_Allocate(RoMeasurementMsg msg, kSize count)
{
    return RoMsgPattern::AllocateArray(msg, &kCast(RoMeasurementMsg, msg)->measurements, kTypeOf(RoMeasurementData),
                                       count);
}

kStatus RoMeasurementMsg_WriteV10(RoMeasurementMsg msg, kSerializer serializer)
{
    return Write(kCast(RoMeasurementMsg, msg), serializer, plainBody);
}

kStatus RoMeasurementMsg_ReadV10(RoMeasurementMsg msg, kSerializer serializer, kAlloc alloc)
{
    return Read(msg, serializer, alloc, plainBody);
}

kStatus RoMeasurementMsg_WriteV31(RoMeasurementMsg msg, kSerializer serializer)
{
    return Write(kCast(RoMeasurementMsg, msg), serializer, arrayedBody);
}

kStatus RoMeasurementMsg_ReadV31(RoMeasurementMsg msg, kSerializer serializer, kAlloc alloc)
{
    return Read(msg, serializer, alloc, arrayedBody);
}

kStatus RoMeasurementMsg_ReadV31Attr(RoMeasurementMsg msg, kSerializer serializer, k32u* count)
{
    Dimensions dims = {0, 0};

    // Reads the arrayed block only and stops ahead of the records, so the measurements of the
    // message stay as they were.
    kCheck(ReadFieldBlock(msg, serializer, arrayedBlock, &dims));
    *count = (k32u)dims.rows;
    return kOK;
}

kSize RoMeasurementMsg_Count(RoMeasurementMsg msg)
{
    return CountOf(Required(msg)).rows;
}

RoMeasurementData* RoMeasurementMsg_At(RoMeasurementMsg msg, kSize index)
{
    kArray1 measurements = Required(msg);

    if (!measurements)
        return kNULL;

    if (index >= kArray1_Count(measurements))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    return (RoMeasurementData*)kArray1_DataAt(measurements, (kSSize)index);
}

// Ids 10 and 31 both belong to this one class: 10 goes with the plain body, 31 with the arrayed
// one.
RO_DATA_MSG_REGISTER2(RoMeasurementMsg, 10, V10, 31, V31)
