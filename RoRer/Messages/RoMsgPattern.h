// What the message classes share, for their own sources: construction, the clone, release and size of
// a message that owns its containers, the frame of a body reader, and the checks and fast paths of body
// readers and writers.
#ifndef RO_RER_MESSAGES_RO_MSG_PATTERN_H
#define RO_RER_MESSAGES_RO_MSG_PATTERN_H

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kImage.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoMsgLayout.h>

#include <array>

namespace RoMsgPattern
{
using InitFx = kStatus (*)(kObject msg, kType type, kAlloc alloc);
using ReleaseFx = kStatus (*)(kObject msg);

// Object memory of the type from the allocator (null: the application's), initialised by init. On
// failure the memory is freed, msg is null and init's status is returned.
kStatus Construct(kObject* msg, kType type, InitFx init, kAlloc allocator);

// Runs init() on a message, then fill(); when fill fails the message is released again (release(msg))
// and fill's status returned. The frame of every body reader (init: the class's VInit) and clone (init:
// the base's clone).
template <typename Init, typename Fill, typename Release>
kStatus Build(kObject msg, Init init, Fill fill, Release release)
{
    kCheck(init());

    kStatus status = fill();
    if (!kSuccess(status))
        release(msg);

    return status;
}

// The own fields of a class's record: the bytes from the end of its base's record to the end of its
// own, among them the containers the message owns (by their offsets in the record).
struct Own
{
    kSize base;
    kSize size;
    std::array<kSize, 2> containers;
    kSize containerCount;
};

// An Own of one container, from the record types and the container's offset.
template <typename Base, typename Record>
constexpr Own OwnOf(kSize container)
{
    return {sizeof(Base), sizeof(Record), {container, 0}, 1};
}

// An Own of plain fields, no container.
template <typename Base, typename Record>
constexpr Own OwnOfFields()
{
    return {sizeof(Base), sizeof(Record), {0, 0}, 0};
}

// Own fields 0, no containers.
void Clear(kObject msg, const Own& own);
// Own fields copied from the source and its containers cloned with the allocator. A container whose
// clone fails is null in the message (never the source's).
kStatus CopyFrom(kObject msg, kObject source, const Own& own, kAlloc alloc);
// Destroys every container; the first failure is returned, all are destroyed.
kStatus DestroyContainers(kObject msg, const Own& own);
// The record's size plus the sizes of the containers that exist.
kSize Size(kObject msg, const Own& own);

// A container the message owns, by its offset in the record.
inline kObject* Container(kObject msg, kSize offset)
{
    return (kObject*)((kByte*)msg + offset);
}

// Destroys the array the message holds and constructs one of count items of the type, zeroed, with the
// message's own allocator.
kStatus AllocateArray(kObject msg, kArray1* array, kType itemType, kSize count);
// The same for a kArray2 of rows by columns items.
kStatus AllocateArray2(kObject msg, kArray2* array, kType itemType, kSize rows, kSize columns);

// Reads `count` records of a body into `items`, item i at items + i * item size; `context` is the
// caller's.
using ReadRecordsFx = kStatus (*)(kSerializer serializer, void* items, kSize count, const void* context);

// For a body reader: reads count records of wireSize bytes into a new array of count items of the type,
// made with the allocator (no records: an empty array, whatever wireSize says). kERROR_FORMAT, with nothing
// allocated, for records of no bytes or when the innermost read section (the item, or the object in the
// platform's object format) cannot hold them. Memory follows the bytes that
// have arrived, not the count: the array first holds what the stream has buffered (at least 64 KiB
// worth) and grows, doubling, as records are read, so a forged count or item size on a stream that
// never delivers the bytes costs no more than the bytes received.
kStatus ReadArray(kSerializer serializer, kArray1* array, kType itemType, k64u count, kSize wireSize,
                  kAlloc allocator, ReadRecordsFx read, const void* context);

// The same for a payload of rows by columns items of wireItemSize bytes each, row by row into a new
// kArray2; `read` is handed item counts (whole rows). The byte count is computed without overflow; an
// empty payload (a dimension 0) reads nothing and gives an empty array of those dimensions.
kStatus ReadArray2(kSerializer serializer, kArray2* array, kType itemType, k64u rows, k64u columns,
                   kSize wireItemSize, kAlloc allocator, ReadRecordsFx read, const void* context);

// The same for an image of width by height pixels of the pixel type, whose rows travel as the bytes of
// their pixels (width x pixel size), row 0 first.
kStatus ReadImage(kSerializer serializer, kImage* image, kType pixelType, k64u width, k64u height,
                  kAlloc allocator);

// Whether the serializer's byte order is the machine's: records laid out as on the wire may then be
// copied as whole blocks.
inline bool IsMachineOrder(kSerializer serializer)
{
    return !kCast(kSerializer, serializer)->swap;
}

using WriteRecordFx = kStatus (*)(kSerializer serializer, const void* record);
using ReadRecordFx = kStatus (*)(kSerializer serializer, void* record);

// Records laid out in memory as on the wire, size bytes each: written (read) as one block when the
// serializer's byte order is the machine's, else one by one through write (read).
kStatus WriteRecords(kSerializer serializer, const void* records, kSize count, kSize size, WriteRecordFx write);
kStatus ReadRecords(kSerializer serializer, void* records, kSize count, kSize size, ReadRecordFx read);

// Reports a container that a message needs and does not hold through the cast-failure handler, with
// the caller's file and line, as a checked cast of the missing container would.
void ReportMissing(const kChar* file, k32s line);
} // namespace RoMsgPattern

/*
 * The construction and object operations of a message class CLASS whose own fields are described by OWN
 * (a RoMsgPattern::Own), beside its own CLASS_VInit: VInitClone copies the own fields and clones the
 * containers (releasing the clone when that fails), VRelease destroys the containers, VSize adds their
 * sizes. RO_OWNING_MSG_OPERATIONS adds the CLASS_VInit of type id TYPE_ID that sets every own field 0.
 */
#define RO_OWNING_MSG_OBJECT(CLASS, OWN)                                                                         \
    kStatus CLASS##_Construct(CLASS* msg, kAlloc allocator)                                                      \
    {                                                                                                            \
        return RoMsgPattern::Construct(msg, kTypeOf(CLASS), CLASS##_VInit, allocator);                           \
    }                                                                                                            \
    kStatus CLASS##_VInitClone(CLASS msg, CLASS source, kAlloc alloc)                                            \
    {                                                                                                            \
        return RoMsgPattern::Build(                                                                              \
            msg, [&] { return RoDataMsg_VInitClone(msg, source, alloc); },                                       \
            [&] { return RoMsgPattern::CopyFrom(msg, kCast(CLASS, source), OWN, alloc); }, CLASS##_VRelease);    \
    }                                                                                                            \
    kStatus CLASS##_VRelease(CLASS msg)                                                                          \
    {                                                                                                            \
        kCheck(RoMsgPattern::DestroyContainers(kCast(CLASS, msg), OWN));                                         \
        return RoDataMsg_VRelease(msg);                                                                          \
    }                                                                                                            \
    kSize CLASS##_VSize(CLASS msg)                                                                               \
    {                                                                                                            \
        return RoMsgPattern::Size(kCast(CLASS, msg), OWN);                                                       \
    }

#define RO_OWNING_MSG_OPERATIONS(CLASS, TYPE_ID, OWN)                                                            \
    RO_OWNING_MSG_OBJECT(CLASS, OWN)                                                                             \
    kStatus CLASS##_VInit(CLASS msg, kType type, kAlloc alloc)                                                   \
    {                                                                                                            \
        kCheck(RoDataMsg_Init(msg, type, TYPE_ID, alloc));                                                       \
        RoMsgPattern::Clear(msg, OWN);                                                                           \
        return kOK;                                                                                              \
    }

/*
 * The body functions CLASS_WriteVN and CLASS_ReadVN of a class whose body is the field lists of BODY
 * (a RoMsgLayout::Body): the reader initialises the message with CLASS_VInit, reads the fields and
 * releases the message when that fails.
 */
#define RO_FIELD_MSG_BODY(CLASS, VN, BODY)                                                                       \
    kStatus CLASS##_Write##VN(CLASS msg, kSerializer serializer)                                                 \
    {                                                                                                            \
        return RoMsgLayout::WriteBody(kCast(CLASS, msg), serializer, BODY, {0, 0});                              \
    }                                                                                                            \
    kStatus CLASS##_Read##VN(CLASS msg, kSerializer serializer, kAlloc alloc)                                    \
    {                                                                                                            \
        RoMsgLayout::Dimensions dims = {0, 0};                                                                   \
        return RoMsgPattern::Build(                                                                              \
            msg, [&] { return CLASS##_VInit(msg, kTypeOf(CLASS), alloc); },                                      \
            [&] { return RoMsgLayout::ReadBody(msg, serializer, BODY, &dims); }, CLASS##_VRelease);              \
    }

// The block reader CLASS_NAME(msg, serializer) of such a class.
#define RO_FIELD_MSG_ATTR(CLASS, NAME, BODY)                                                                     \
    kStatus CLASS##_##NAME(CLASS msg, kSerializer serializer)                                                    \
    {                                                                                                            \
        RoMsgLayout::Dimensions dims = {0, 0};                                                                   \
        return RoMsgLayout::ReadFieldBlock(msg, serializer, (BODY).block, &dims);                                \
    }

/*
 * The type handle xxCLASS_type and the registration xxCLASS_Register of a message class with one message
 * id (RO_DATA_MSG_REGISTER) or a plain and an arrayed one (RO_DATA_MSG_REGISTER2), whose bodies are
 * CLASS_WriteVN and CLASS_ReadVN, and whose operations are RO_DATA_MSG_METHODS(CLASS).
 */
#define RO_DATA_MSG_REGISTER_IDS(CLASS, ...)                                                                     \
    kType xx##CLASS##_type = kNULL;                                                                              \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar*)                                               \
    {                                                                                                            \
        const xRoMsgVersion ids[] = {__VA_ARGS__};                                                               \
        const xRoMethod methods[] = {RO_DATA_MSG_METHODS(CLASS)};                                                \
        return xRoDataMsg_RegisterClass(assembly, &xx##CLASS##_type, #CLASS, xx##CLASS##_Base(),                 \
                                        xx##CLASS##_BaseName(), sizeof(CLASS##Class), ids, kCountOf(ids),        \
                                        methods, kCountOf(methods));                                             \
    }
#define xRO_DATA_MSG_ID(CLASS, ID, VN) {ID, (kFunction)CLASS##_Write##VN, (kFunction)CLASS##_Read##VN}
#define RO_DATA_MSG_REGISTER(CLASS, ID, VN) RO_DATA_MSG_REGISTER_IDS(CLASS, xRO_DATA_MSG_ID(CLASS, ID, VN))
#define RO_DATA_MSG_REGISTER2(CLASS, ID, VN, ARRAYED_ID, ARRAYED_VN)                                            \
    RO_DATA_MSG_REGISTER_IDS(CLASS, xRO_DATA_MSG_ID(CLASS, ID, VN), xRO_DATA_MSG_ID(CLASS, ARRAYED_ID, ARRAYED_VN))

#endif
