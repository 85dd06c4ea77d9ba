/*
 * kMsgInfo: the information that goes with one recorded message: where it came from (a node, a block of the
 * node and a port of the block), a tag, and the message itself. The information refers to the message:
 * destroying it leaves the message alone; disposing it releases the message too, so disposing a container
 * of informations releases their messages.
 */
#ifndef CADENCE_K_MSG_INFO_H
#define CADENCE_K_MSG_INFO_H

#include <Basis/Basis.h>

kBeginHeader()

/* Where a message came from. */
typedef struct kMsgSource
{
    k32u nodeId;
    k32u blockId;
    k32u portId;
} kMsgSource;

typedef kObject kMsgInfo;

/* The type handle; null while no object of the library lives (the library's assembly is built with the first). */
extern kExportData(kType) xxkMsgInfo_type;

/* An information of a copy of the source, the tag and the message (not null), its memory from the
   allocator (null: the application allocator). */
kExportFx(kStatus) kMsgInfo_Construct(kMsgInfo* info, const kMsgSource* source, k32u tag, kObject message,
                                      kAlloc allocator);

kExportFx(const kMsgSource*) kMsgInfo_Source(kMsgInfo info);
kExportFx(k32u) kMsgInfo_Tag(kMsgInfo info);
kExportFx(kObject) kMsgInfo_Message(kMsgInfo info);

kEndHeader()

#endif
