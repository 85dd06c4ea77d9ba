// The feature messages: one implementation of the plain and the arrayed body for the four classes,
// whose values lie one after the other in their records.
#include <RoRer/Messages/RoFeatureMsg.h>
#include <RoRer/Messages/RoFixedPoint.h>
#include <RoRer/Messages/RoMsgPattern.h>

namespace
{
using namespace RoMsgLayout;

// Where a class's values lie in its record, and how many there are.
struct Values
{
    // Bytes from the start of the object, base included, to the first value.
    kSize offset;
    // Counts doubles, not members: a circle has 7, three each for center and normal and one for
    // the radius.
    kSize count;
};

// Views the point and scalar members as one array of doubles. This holds because the static_assert
// in the macro below requires the bytes from the first value to the end of the record to equal the
// count times the size of a double. For a plane that is 4 × 8 = 32 bytes, which leaves no room for
// padding or another member.
k64f* ValuesOf(kObject msg, const Values& values)
{
    return (k64f*)((kByte*)msg + values.offset);
}

// Writes 8 bytes per value and stops at the first serializer failure, with the earlier values
// already written. NaN and out-of-range values do not fail the write, since Millionths saturates
// them. A value of 1.5 goes out as 1500000.
kStatus WriteValues(kSerializer serializer, const k64f* values, kSize count)
{
    for (kSize i = 0; i < count; ++i)
        kCheck(kSerializer_Write64s(serializer, RoFixedPoint::Millionths(values[i])));
    return kOK;
}

// Fills the array in wire order. On a failure the values before it are already stored and the rest
// keep what they held, so a caller that needs all or nothing must read into a temporary.
kStatus ReadValues(kSerializer serializer, k64f* values, kSize count)
{
    for (kSize i = 0; i < count; ++i)
    {
        k64s encoded = 0;

        kCheck(kSerializer_Read64s(serializer, &encoded));
        // Reached only after a successful read, so a failed one never stores the placeholder 0. An
        // encoded 2500000 becomes 2.5.
        values[i] = RoFixedPoint::FromMillionths(encoded);
    }
    return kOK;
}

// Writes the id, plain or inside the sized block, and then the values, which the Body does not
// describe. Both forms therefore share the same value code and differ just in the Body passed. A
// point takes 2 + 3 × 8 = 26 bytes plain and 2 + 10 + 24 = 36 arrayed.
kStatus WriteFeature(kObject msg, kSerializer serializer, const Body& body, const Values& values)
{
    kCheck(WriteBody(msg, serializer, body, {0, 0}));
    return WriteValues(serializer, ValuesOf(msg, values), values.count);
}

// Mirror of WriteFeature; the two must keep the same order, because nothing on the wire marks
// where the values begin.
kStatus ReadFeature(kObject msg, kSerializer serializer, const Body& body, const Values& values)
{
    // ReadBody takes a place for dimensions, but they are not used afterwards: the number of
    // values is fixed by the class.
    Dimensions dims = {0, 0};

    // Has to run first, as it moves the serializer past the id or the block to the first value.
    kCheck(ReadBody(msg, serializer, body, &dims));
    return ReadValues(serializer, ValuesOf(msg, values), values.count);
}
} // namespace

// Relies on x, y and z lying one after the other as doubles in kPoint3d64f, so that the address of
// x serves as an array of three.
kStatus RoFeatureMsg_WritePoint(kSerializer serializer, kPoint3d64f point)
{
    return WriteValues(serializer, &point.x, 3);
}

kStatus RoFeatureMsg_ReadPoint(kSerializer serializer, kPoint3d64f* point)
{
    // Read into a local array first, so the caller's point stays untouched when one of the three
    // reads fails.
    k64f read[3] = {};

    kCheck(ReadValues(serializer, read, 3));
    *point = {read[0], read[1], read[2]};
    return kOK;
}

// One feature class: its operations, its two bodies with their block reader, and its registration.
#define xRO_FEATURE_MSG_DEFINE(CLASS, TYPE_ID, PLAIN_VN, ARRAYED_ID, ARRAYED_VN, FIRST_VALUE, VALUE_COUNT)       \
    namespace                                                                                                    \
    {                                                                                                            \
    namespace CLASS##Layout                                                                                      \
    {                                                                                                            \
    using Record = CLASS##Class;                                                                                 \
    static_assert(sizeof(Record) - offsetof(Record, FIRST_VALUE) == VALUE_COUNT * sizeof(k64f));                 \
    constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOfFields<RoDataMsgClass, Record>();                       \
    constexpr Values values = {offsetof(Record, FIRST_VALUE), VALUE_COUNT};                                      \
    constexpr Field plainHead[] = {RO_MSG_FIELD(Half, Record, id)};                                             \
    constexpr Field arrayedBlock[] = {RO_MSG_FIELD(Half, Record, id), ArrayedPair};                             \
    constexpr Body plain = {plainHead, {}, {}};                                                                  \
    constexpr Body arrayed = {{}, arrayedBlock, {}};                                                             \
    }                                                                                                            \
    }                                                                                                            \
    RO_OWNING_MSG_OPERATIONS(CLASS, (RoDataMessageType)TYPE_ID, CLASS##Layout::own)                              \
    kStatus CLASS##_Write##PLAIN_VN(CLASS msg, kSerializer serializer)                                           \
    {                                                                                                            \
        return WriteFeature(kCast(CLASS, msg), serializer, CLASS##Layout::plain, CLASS##Layout::values);         \
    }                                                                                                            \
    kStatus CLASS##_Write##ARRAYED_VN(CLASS msg, kSerializer serializer)                                         \
    {                                                                                                            \
        return WriteFeature(kCast(CLASS, msg), serializer, CLASS##Layout::arrayed, CLASS##Layout::values);       \
    }                                                                                                            \
    kStatus CLASS##_Read##PLAIN_VN(CLASS msg, kSerializer serializer, kAlloc alloc)                              \
    {                                                                                                            \
        return RoMsgPattern::Build(                                                                              \
            msg, [&] { return CLASS##_VInit(msg, kTypeOf(CLASS), alloc); },                                      \
            [&] { return ReadFeature(msg, serializer, CLASS##Layout::plain, CLASS##Layout::values); },           \
            CLASS##_VRelease);                                                                                   \
    }                                                                                                            \
    kStatus CLASS##_Read##ARRAYED_VN(CLASS msg, kSerializer serializer, kAlloc alloc)                            \
    {                                                                                                            \
        return RoMsgPattern::Build(                                                                              \
            msg, [&] { return CLASS##_VInit(msg, kTypeOf(CLASS), alloc); },                                      \
            [&] { return ReadFeature(msg, serializer, CLASS##Layout::arrayed, CLASS##Layout::values); },         \
            CLASS##_VRelease);                                                                                   \
    }                                                                                                            \
    RO_FIELD_MSG_ATTR(CLASS, Read##ARRAYED_VN##Attr, CLASS##Layout::arrayed)                                     \
    RO_DATA_MSG_REGISTER2(CLASS, TYPE_ID, PLAIN_VN, ARRAYED_ID, ARRAYED_VN)

// Expands the definition once per row of the list. The per-class namespaces keep the equally named
// constants of the four classes apart. To add a value to a class, put it after the existing ones
// and raise VALUE_COUNT in the list, or the static_assert stops the build; a line has 6 values,
// hence 48 bytes. Both readers initialise the message with the same type id, so an arrayed body
// read as id 33 still yields type 25.
RO_FEATURE_MSGS(xRO_FEATURE_MSG_DEFINE)
