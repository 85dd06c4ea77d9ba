/*
 * RoGenericMsg (message id 29, type RO_DATA_MESSAGE_TYPE_GENERIC): an opaque payload of a sensor tool:
 * a user type number and bytes that are raw or one platform object in the "kdat6" format. The object is
 * rebuilt from the bytes only when RoGenericMsg_Object asks for it, once per message whatever the
 * number of threads asking.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 17 bytes written: stream
 * step (s32), stream step id (s32), user type (u32), is object (u8: 0 or 1 written, not 0 read as
 * true), payload length (u32); bytes beyond them are skipped. Then the payload bytes. A message whose
 * object was rebuilt is written with the object serialized anew; otherwise with the bytes received.
 *
 * One kdat6 serializer (dictionary off) over one memory stream serves every payload object of the
 * process, under serializerLock; generalLock makes the check-and-build of RoGenericMsg_Object atomic.
 * Lock order: generalLock, then serializerLock.
 */
#ifndef RO_RER_MESSAGES_RO_GENERIC_MSG_H
#define RO_RER_MESSAGES_RO_GENERIC_MSG_H

#include <Basis/Data/kArray1.h>
#include <Basis/Io/kMemory.h>
#include <Basis/Threads/kLock.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoGenericMsg;

typedef struct RoGenericMsgClass
{
    RoDataMsgClass base;
    k32u userType;            /* 0 after initialisation */
    kBool isObject;           /* false after initialisation */
    kArray1 buffer;           /* kByte: the payload as received; null after initialisation */
    kObject objectPayload;    /* rebuilt from buffer on request; null until then */
    kStatus serializerStatus; /* of the last rebuilding; kOK after initialisation */
} RoGenericMsgClass;

/* The type's static record, shared by the whole process. */
typedef struct RoGenericMsgStatic
{
    kLock generalLock;
    kLock serializerLock;
    kMemory serializerBuffer; /* null until first needed */
    kSerializer serializer;   /* kDat6Serializer over serializerBuffer; null until first needed */
} RoGenericMsgStatic;

RO_DECLARE_CLASS(RoGenericMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoGenericMsg)
RO_DATA_MSG_DECLARE_BODY(RoGenericMsg, )

/* The block: stream step pair, user type and is-object stored, the payload length handed out. */
kStatus RoGenericMsg_ReadAttr(RoGenericMsg msg, kSerializer serializer, k32u* length);

/* Accessors; each verifies the handle's type. */
RoDataStep RoGenericMsg_StreamStep(RoGenericMsg msg);
k32s RoGenericMsg_StreamStepId(RoGenericMsg msg);
k32u RoGenericMsg_UserType(RoGenericMsg msg);
kBool RoGenericMsg_IsObject(RoGenericMsg msg);
kSize RoGenericMsg_BufferSize(RoGenericMsg msg);
kPointer RoGenericMsg_BufferData(RoGenericMsg msg);
/* The payload object, rebuilt at the first request of an is-object message with a payload; null when
   there is none or rebuilding failed (RoGenericMsg_SerializerStatus tells why; the next call retries). */
kObject RoGenericMsg_Object(RoGenericMsg msg);
kStatus RoGenericMsg_SerializerStatus(RoGenericMsg msg);

/* The static record: locks built, serializer none; released serializer, memory, locks in that order. */
kStatus xRoGenericMsg_InitStatic(void);
kStatus xRoGenericMsg_ReleaseStatic(void);

/* With serializerLock held: builds the shared memory stream and kdat6 serializer once. */
kStatus RoGenericMsg_InitSerializer(void);
/* One object from the bytes, read with the shared serializer. */
kStatus RoGenericMsg_ReadObjectPayload(const void* bytes, kSize length, kObject* object, kAlloc allocator);
/* The object serialized into a new byte array (null allocator: the application's). */
kStatus RoGenericMsg_WriteObjectPayload(kObject object, kArray1* bytes, kAlloc allocator);

kEndHeader()

#endif
