/* Typed forms of the queue operations: the caller's item size is checked against the item type. */
#ifndef BASIS_K_MSG_QUEUE_X_H
#define BASIS_K_MSG_QUEUE_X_H

#define xkMSG_QUEUE_X_PATH "../../../Platform/Basis/Basis/Threads/kMsgQueue.x"

kBeginHeader()

kInlineFx(kStatus) xkMsgQueue_AddT(kMsgQueue queue, const void* item, kSize itemSize)
{
    xkCheckIn(xkMSG_QUEUE_X_PATH, xkType_IsPointerCompatible(kMsgQueue_ItemType(queue), itemSize));
    return kMsgQueue_Add(queue, item);
}

kInlineFx(kStatus) xkMsgQueue_RemoveT(kMsgQueue queue, void* item, k64u timeout, kSize itemSize)
{
    xkCheckIn(xkMSG_QUEUE_X_PATH, xkType_IsPointerCompatible(kMsgQueue_ItemType(queue), itemSize));
    return kMsgQueue_Remove(queue, item, timeout);
}

kEndHeader()

#endif
