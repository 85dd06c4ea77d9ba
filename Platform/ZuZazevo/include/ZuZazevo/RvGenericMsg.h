/* Generic data message: a block of bytes in a format of the producer's own. */
#ifndef ZUZAZEVO_RV_GENERIC_MSG_H
#define ZUZAZEVO_RV_GENERIC_MSG_H

#include <ZuZazevo/RvDataMsg.h>

kBeginHeader()

typedef RvDataMsg RvGenericMsg;

extern kExportData(kType) xxRvGenericMsg_type;

/* A message holding size zero bytes. */
kExportFx(kStatus) RvGenericMsg_Construct(RvGenericMsg* msg, kSize size, kAlloc allocator);

/* Replaces the payload by a copy of size bytes (null bytes with size 0 empty it). */
kExportFx(kStatus) RvGenericMsg_SetBuffer(RvGenericMsg msg, const void* bytes, kSize size);
kExportFx(const void*) RvGenericMsg_Buffer(RvGenericMsg msg);
kExportFx(kSize) RvGenericMsg_BufferSize(RvGenericMsg msg);

kEndHeader()

#endif
