// What the message classes share, for their own sources: construction, the clone, release and size of
// a message that owns one container, and the checks and fast paths of body readers and writers.
#ifndef RO_RER_MESSAGES_RO_MSG_PATTERN_H
#define RO_RER_MESSAGES_RO_MSG_PATTERN_H

#include <Basis/Data/kArray1.h>
#include <Basis/Io/kSerializer.h>

namespace RoMsgPattern
{
using InitFx = kStatus (*)(kObject msg, kType type, kAlloc alloc);

// Object memory of the type from the allocator (null: the application's), initialised by init. On
// failure the memory is freed, msg is null and init's status is returned.
kStatus Construct(kObject* msg, kType type, InitFx init, kAlloc allocator);

// Destroys the array the message holds and constructs one of count items of the type, zeroed, with the
// message's own allocator.
kStatus AllocateArray(kObject msg, kArray1* array, kType itemType, kSize count);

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

// Whether the serializer's byte order is the machine's: records laid out as on the wire may then be
// copied as whole blocks.
inline bool IsMachineOrder(kSerializer serializer)
{
    return !kCast(kSerializer, serializer)->swap;
}

// The operations of a class whose record is Base's record followed by its own fields, among them the
// one container (Payload) that the message owns.
template <typename Base, typename Record, kObject Record::*Payload>
struct Owned
{
    // Own fields 0, no container.
    static void Clear(kObject msg)
    {
        kMemZero((kByte*)msg + sizeof(Base), sizeof(Record) - sizeof(Base));
    }

    // Own fields copied from the source and its container cloned with the allocator. When the clone
    // fails the message holds no container (never the source's).
    static kStatus CopyFrom(kObject msg, kObject source, kAlloc alloc)
    {
        Record* obj = (Record*)msg;
        kObject sourcePayload = ((const Record*)source)->*Payload;

        kMemCopy((kByte*)msg + sizeof(Base), (const kByte*)source + sizeof(Base), sizeof(Record) - sizeof(Base));
        obj->*Payload = kNULL;
        return kObject_Clone(&(obj->*Payload), sourcePayload, alloc);
    }

    static kStatus DestroyPayload(kObject msg)
    {
        return kDestroyRef(&(((Record*)msg)->*Payload));
    }

    static kSize Size(kObject msg)
    {
        kObject payload = ((const Record*)msg)->*Payload;
        return sizeof(Record) + (payload ? kObject_Size(payload) : 0);
    }
};
} // namespace RoMsgPattern

#endif
