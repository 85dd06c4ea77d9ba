/*
 * kMsg: a message of the Cadence library, a 64-byte header and one data object that the message owns with
 * everything the data holds: the last reference of the message disposes the data (a container's items too).
 */
#ifndef CADENCE_K_MSG_H
#define CADENCE_K_MSG_H

#include <Basis/Basis.h>

kBeginHeader()

typedef kObject kMsg;

/* The message header: 64 bytes that the library's callers leave zero. */
typedef struct kMsgHeader
{
    kByte bytes[64];
} kMsgHeader;

typedef struct kMsgClass
{
    kObjectClass base;
    kAssembly assembly; /* the library's assembly, held while the message lives */
    kMsgHeader header;
    kObject data;
} kMsgClass;

/* The type handle; null while no object of the library lives (the library's assembly is built with the first). */
extern kExportData(kType) xxkMsg_type;

/* A message holding a copy of the header and the data object, which it takes over (null: no data); its memory
   from the allocator (null: the application allocator). On failure the data stays the caller's. */
kExportFx(kStatus) kMsg_Construct(kMsg* msg, const kMsgHeader* header, kObject data, kAlloc allocator);

kDeclareCastFx(kMsg, kMsgClass, "../../../Platform/Cadence/include/Cadence/kMsg.h")

/* The data object the message carries. */
kInlineFx(kObject) kMsg_Data(kMsg msg)
{
    return kCast(kMsg, msg)->data;
}

kEndHeader()

#endif
