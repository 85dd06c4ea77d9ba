// The generic message: its block and payload bytes, and the payload object rebuilt on request through
// the process's one kdat6 serializer.
#include <RoRer/Messages/RoGenericMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

#include <Basis/Io/kDat6Serializer.h>

#include <cstring>

namespace
{
using Record = RoGenericMsgClass;
using namespace RoMsgLayout;

// The offsets name the two handles the message owns, and the 2 is their count. Clear, CopyFrom and
// Size all work from this description, so a new owned container needs an entry here, and its own
// dispose step in RoGenericMsg_VRelease, which names both handles by hand.
constexpr RoMsgPattern::Own own = {
    sizeof(RoDataMsgClass), sizeof(Record), {offsetof(Record, buffer), offsetof(Record, objectPayload)}, 2};
// The order is the wire order, shared by writing, reading and RoGenericMsg_ReadAttr, so moving an
// entry changes all three. The entries take 8 + 4 + 1 + 4 = 17 bytes. Rows has no field in the
// record: the payload length travels through Dimensions.rows.
constexpr Field block[] = {StepPair, RO_MSG_FIELD(Word, Record, userType), RO_MSG_FIELD(Flag, Record, isObject),
                           Rows};
constexpr kSize payloadCapacity = 16384;

RoGenericMsgStatic* Static()
{
    return (RoGenericMsgStatic*)kType_Static(kTypeOf(RoGenericMsg));
}

kStatus ReadBytes(kSerializer serializer, void* items, kSize count, const void*)
{
    return kSerializer_ReadByteArray(serializer, (kByte*)items, count);
}

// Runs work with the lock held.
template <typename Work>
kStatus Locked(kLock lock, Work work)
{
    kCheck(kLock_Enter(lock));
    // A kCheck inside work returns from the lambda, not from this function, so a failed step still
    // reaches kLock_Exit. If the lock cannot be entered, work is not run and there is nothing to
    // exit.
    kStatus status = work();
    kLock_Exit(lock);
    return status;
}

kStatus ReadContent(RoGenericMsg msg, kSerializer serializer, kAlloc alloc)
{
    Dimensions dims = {0, 0};

    kCheck(ReadFieldBlock(msg, serializer, block, &dims));
    return RoMsgPattern::ReadArray(serializer, &xRoGenericMsg_CastRaw(msg)->buffer, kTypeOf(kByte), dims.rows, 1,
                                   alloc, ReadBytes, kNULL);
}

kStatus WritePayload(RoGenericMsg msg, kSerializer serializer, kArray1 payload)
{
    kSize length = payload ? kArray1_Count(payload) : 0;

    // The length goes out ahead of the bytes: a payload of 100 bytes makes a body of 2 + 17 + 100
    // = 119. A null or empty array gives length 0, and the return below then keeps kArray1_Data
    // from being called on null.
    kCheck(WriteFieldBlock(msg, serializer, block, {length, 0}));
    if (length == 0)
        return kOK;
    return kSerializer_WriteByteArray(serializer, (const kByte*)kArray1_Data(payload), length);
}
} // namespace

kStatus RoGenericMsg_VInit(RoGenericMsg msg, kType type, kAlloc alloc)
{
    kCheck(RoDataMsg_Init(msg, type, RO_DATA_MESSAGE_TYPE_GENERIC, alloc));
    RoMsgPattern::Clear(msg, own);
    xRoGenericMsg_CastRaw(msg)->serializerStatus = kOK;
    return kOK;
}

kStatus RoGenericMsg_Construct(RoGenericMsg* msg, kAlloc allocator)
{
    return RoMsgPattern::Construct(msg, kTypeOf(RoGenericMsg), RoGenericMsg_VInit, allocator);
}

kStatus RoGenericMsg_VInitClone(RoGenericMsg msg, RoGenericMsg source, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoDataMsg_VInitClone(msg, source, alloc); },
        [&] { return RoMsgPattern::CopyFrom(msg, kCast(RoGenericMsg, source), own, alloc); }, RoGenericMsg_VRelease);
}

// The payload and its object go with their contents.
kStatus RoGenericMsg_VRelease(RoGenericMsg msg)
{
    RoGenericMsgClass* obj = kCast(RoGenericMsg, msg);
    // Both handles are disposed before either status is looked at, so a failure with the buffer
    // does not leave the object behind. The base is released only when both succeeded.
    kStatus bufferStatus = kDisposeRef(&obj->buffer);
    kStatus objectStatus = kDisposeRef(&obj->objectPayload);

    kCheck(bufferStatus);
    kCheck(objectStatus);
    return RoDataMsg_VRelease(msg);
}

kSize RoGenericMsg_VSize(RoGenericMsg msg)
{
    return RoMsgPattern::Size(kCast(RoGenericMsg, msg), own);
}

kStatus RoGenericMsg_Write(RoGenericMsg msg, kSerializer serializer)
{
    RoGenericMsgClass* obj = kCast(RoGenericMsg, msg);

    if (!obj->isObject || !obj->objectPayload)
        return WritePayload(msg, serializer, obj->buffer);

    kArray1 rebuilt = kNULL;
    kCheck(RoGenericMsg_WriteObjectPayload(obj->objectPayload, &rebuilt, kNULL));

    kStatus status = WritePayload(msg, serializer, rebuilt);
    kObject_Destroy(rebuilt);
    return status;
}

kStatus RoGenericMsg_Read(RoGenericMsg msg, kSerializer serializer, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoGenericMsg_VInit(msg, kTypeOf(RoGenericMsg), alloc); },
        [&] { return ReadContent(msg, serializer, alloc); }, RoGenericMsg_VRelease);
}

kStatus RoGenericMsg_ReadAttr(RoGenericMsg msg, kSerializer serializer, k32u* length)
{
    Dimensions dims = {0, 0};

    // Only the block is consumed: the stream then stands at the first payload byte, and buffer
    // keeps its former value.
    kCheck(ReadFieldBlock(msg, serializer, block, &dims));
    *length = (k32u)dims.rows;
    return kOK;
}

RoDataStep RoGenericMsg_StreamStep(RoGenericMsg msg)
{
    return kCast(RoGenericMsg, msg)->base.streamStep;
}

k32s RoGenericMsg_StreamStepId(RoGenericMsg msg)
{
    return kCast(RoGenericMsg, msg)->base.streamStepId;
}

k32u RoGenericMsg_UserType(RoGenericMsg msg)
{
    return kCast(RoGenericMsg, msg)->userType;
}

kBool RoGenericMsg_IsObject(RoGenericMsg msg)
{
    return kCast(RoGenericMsg, msg)->isObject;
}

kSize RoGenericMsg_BufferSize(RoGenericMsg msg)
{
    kArray1 buffer = kCast(RoGenericMsg, msg)->buffer;
    return buffer ? kArray1_Count(buffer) : 0;
}

kPointer RoGenericMsg_BufferData(RoGenericMsg msg)
{
    kArray1 buffer = kCast(RoGenericMsg, msg)->buffer;
    return buffer ? kArray1_Data(buffer) : kNULL;
}

kObject RoGenericMsg_Object(RoGenericMsg msg)
{
    RoGenericMsgClass* obj = kCast(RoGenericMsg, msg);

    // generalLock is held across the test and the build, so of two threads asking at once the
    // second finds the object the first one built. The build takes serializerLock inside it, so
    // code that holds serializerLock must not call here. If generalLock cannot be entered, the
    // result is the object as it stands and nothing is built.
    if (!obj || !kSuccess(kLock_Enter(Static()->generalLock)))
        return obj ? obj->objectPayload : kNULL;

    // A raw message fails this test, so it gives null and leaves serializerStatus unchanged. The
    // object comes from the message's allocator and stays owned by the message, so callers must
    // not destroy it.
    if (!obj->objectPayload && obj->isObject && obj->buffer && kArray1_Count(obj->buffer) > 0)
        obj->serializerStatus = RoGenericMsg_ReadObjectPayload(kArray1_Data(obj->buffer), kArray1_Count(obj->buffer),
                                                               &obj->objectPayload, kObject_Alloc(msg));

    kObject payload = obj->objectPayload;
    kLock_Exit(Static()->generalLock);
    return payload;
}

kStatus RoGenericMsg_SerializerStatus(RoGenericMsg msg)
{
    return kCast(RoGenericMsg, msg)->serializerStatus;
}

kStatus xRoGenericMsg_InitStatic(void)
{
    RoGenericMsgStatic* statics = Static();

    kCheck(kLock_Construct(&statics->generalLock, kAlloc_App()));
    kCheck(kLock_Construct(&statics->serializerLock, kAlloc_App()));
    statics->serializerBuffer = kNULL;
    statics->serializer = kNULL;
    return kOK;
}

kStatus xRoGenericMsg_ReleaseStatic(void)
{
    RoGenericMsgStatic* statics = Static();

    // The serializer goes first because it was built over the memory stream. A failing step ends
    // the sequence and leaves the later handles in place.
    kCheck(kDestroyRef(&statics->serializer));
    kCheck(kDestroyRef(&statics->serializerBuffer));
    kCheck(kDestroyRef(&statics->serializerLock));
    return kDestroyRef(&statics->generalLock);
}

kStatus RoGenericMsg_InitSerializer(void)
{
    RoGenericMsgStatic* statics = Static();
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    if (statics->serializer)
        return kOK;

    // The handles stay local until all three steps have succeeded, so after a failure the static
    // record still holds null and the next call starts afresh.
    kStatus status = kMemory_Construct(&memory, kAlloc_App());
    if (kSuccess(status))
        status = kDat6Serializer_Construct(&serializer, memory, kAlloc_App());
    if (kSuccess(status))
        status = kDat6Serializer_EnableDictionary(serializer, kFALSE);
    if (!kSuccess(status))
    {
        kDestroyRef(&serializer);
        kDestroyRef(&memory);
        return status;
    }
    statics->serializerBuffer = memory;
    statics->serializer = serializer;
    return kOK;
}

// Each use starts from a serializer without open sections, so a failed read leaves nothing behind for
// the next one.
kStatus RoGenericMsg_ReadObjectPayload(const void* bytes, kSize length, kObject* object, kAlloc allocator)
{
    RoGenericMsgStatic* statics = Static();

    return Locked(statics->serializerLock, [&] {
        kCheck(RoGenericMsg_InitSerializer());
        kCheck(kSerializer_Reset(statics->serializer));
        // The stream is pointed at the caller's bytes from position 0, with length as both its
        // size and its capacity, so they have to stay valid until the object is read.
        kCheck(kMemory_Attach(statics->serializerBuffer, (void*)bytes, 0, length, length));
        return kSerializer_ReadObject(statics->serializer, object, allocator);
    });
}

kStatus RoGenericMsg_WriteObjectPayload(kObject object, kArray1* bytes, kAlloc allocator)
{
    RoGenericMsgStatic* statics = Static();
    kArray1 array = kNULL;

    kStatus status = Locked(statics->serializerLock, [&] {
        kCheck(RoGenericMsg_InitSerializer());
        kCheck(kSerializer_Reset(statics->serializer));
        // An earlier read may have left the stream attached to some message's payload, so it gets
        // storage of its own before anything is written.
        kCheck(kMemory_Allocate(statics->serializerBuffer, payloadCapacity));
        kCheck(kSerializer_WriteObject(statics->serializer, object));
        // Flushing has to come before the position is taken: bytes still held in the serializer
        // would be missing from count.
        kCheck(kSerializer_Flush(statics->serializer));

        kSize count = kMemory_Position(statics->serializerBuffer);
        // The copy is made while serializerLock is held, since the next user of the stream
        // replaces its contents. The caller owns the new array; on failure the caller's handle is
        // not assigned.
        kCheck(kArray1_Construct(&array, kTypeOf(kByte), count, kAlloc_Fallback(allocator)));
        if (count > 0)
            std::memcpy(kArray1_Data(array), kMemory_At(statics->serializerBuffer, 0), count);
        return kOK;
    });
    if (!kSuccess(status))
    {
        kDestroyRef(&array);
        return status;
    }
    *bytes = array;
    return kOK;
}

kType xxRoGenericMsg_type = kNULL;

kStatus xxRoGenericMsg_Register(kAssembly assembly, const kChar*)
{
    const xRoMsgVersion ids[] = {{29, (kFunction)RoGenericMsg_Write, (kFunction)RoGenericMsg_Read}};
    const xRoMethod methods[] = {RO_DATA_MSG_METHODS(RoGenericMsg)};
    const xRoStatic statics = {sizeof(RoGenericMsgStatic), xRoGenericMsg_InitStatic, xRoGenericMsg_ReleaseStatic};

    return xRoDataMsg_RegisterClass(assembly, &xxRoGenericMsg_type, "RoGenericMsg", xxRoGenericMsg_Base(),
                                    xxRoGenericMsg_BaseName(), sizeof(RoGenericMsgClass), ids, kCountOf(ids), methods,
                                    kCountOf(methods), &statics);
}
