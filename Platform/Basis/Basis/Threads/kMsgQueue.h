/* Message queues: items held by value (object items by their handles) in first-in first-out order,
   with an optional limit on their count and on their bytes. Adding never blocks: a queue at its
   limit refuses the item with kERROR_FULL and the caller keeps it. Removing waits for an item. */
#ifndef BASIS_K_MSG_QUEUE_H
#define BASIS_K_MSG_QUEUE_H

#include <Basis/kType.h>

kBeginHeader()

typedef kObject kMsgQueue;

extern kExportData(kType) xxkMsgQueue_type;

/* A queue of items of the type; a class item type makes it a queue of object handles. */
kExportFx(kStatus) kMsgQueue_Construct(kMsgQueue* queue, kType itemType, kAlloc allocator);
/* As kMsgQueue_Construct with an item size of its own (0: the type's); with a null item type the
   items are blocks of itemSize bytes, reached through the untyped add and remove only. */
kExportFx(kStatus) kMsgQueue_ConstructEx(kMsgQueue* queue, kType itemType, kSize itemSize, kAlloc allocator);

/* Most items held at once; 0: no limit. Items already held stay when the limit is lowered. */
kExportFx(kStatus) kMsgQueue_SetMaxCount(kMsgQueue queue, kSize maxCount);
kExportFx(kSize) kMsgQueue_MaxCount(kMsgQueue queue);
/* Most bytes held at once, each value item counted by the item size and each object item by its
   kObject_Size when added; 0: no limit. */
kExportFx(kStatus) kMsgQueue_SetMaxSize(kMsgQueue queue, kSize maxSize);
kExportFx(kSize) kMsgQueue_MaxSize(kMsgQueue queue);

/* Appends a copy of the item (for object items: the handle, which the queue then holds).
   kERROR_FULL when it would pass a limit; the queue is then unchanged. */
kExportFx(kStatus) kMsgQueue_Add(kMsgQueue queue, const void* item);
/* Takes the first item into `item` (may be null: the item is dropped, not destroyed), waiting up
   to timeout microseconds (0: none, kINFINITE: no limit); kERROR_TIMEOUT when none came. */
kExportFx(kStatus) kMsgQueue_Remove(kMsgQueue queue, void* item, k64u timeout);

kExportFx(kSize) kMsgQueue_Count(kMsgQueue queue);
/* Bytes held, as counted against the byte limit. */
kExportFx(kSize) kMsgQueue_Size(kMsgQueue queue);
kExportFx(kType) kMsgQueue_ItemType(kMsgQueue queue);
kExportFx(kSize) kMsgQueue_ItemSize(kMsgQueue queue);
/* Drops every item without destroying object items. */
kExportFx(kStatus) kMsgQueue_Clear(kMsgQueue queue);
/* Drops every item, disposing object items. */
kExportFx(kStatus) kMsgQueue_Purge(kMsgQueue queue);

kEndHeader()

#include <Basis/Threads/kMsgQueue.x.h>

#endif
