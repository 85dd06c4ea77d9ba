/*
 * RoTracheidMsg (message id 23, type RO_DATA_MESSAGE_TYPE_TRACHEID): the tracheid scatter of a camera:
 * per row and spot six integer moments (S, Sx, Sy, Sxx, Sxy, Syy), and the ellipse of each spot
 * computed from them when the message is read.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 10 bytes written: row
 * count (u32), spot count (u32), source (u8), camera index (u8); bytes beyond them are skipped. Then
 * rows x spots x 6 moments, s32 each, row by row, spot by spot; none when the product is 0.
 *
 * A message without rows or spots (read so, or never read) answers count and width 0; RoTracheidMsg_At
 * reports any row index of it, as every index at or beyond the count, through the check-failure hook
 * and gives null.
 */
#ifndef RO_RER_MESSAGES_RO_TRACHEID_MSG_H
#define RO_RER_MESSAGES_RO_TRACHEID_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoMsgDef.h>

kBeginHeader()

typedef kObject RoTracheidMsg;

typedef struct RoTracheidMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 after initialisation; 0 to 255 as read */
    k8u cameraIndex;
    kArray2 moments;     /* k32s, rows x (spots x 6); null until read */
    kArray2 ellipses;    /* RoTracheidEllipse, rows x spots; null until computed */
} RoTracheidMsgClass;

RO_DECLARE_CLASS(RoTracheidMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoTracheidMsg)
RO_DATA_MSG_DECLARE_BODY(RoTracheidMsg, V23)

/* The block: source and camera index stored, the row and spot counts handed out. */
kStatus RoTracheidMsg_ReadV23Attr(RoTracheidMsg msg, kSerializer serializer, k32u* rows, k32u* spots);

/* Builds the ellipse array from the moments with the allocator (replacing any earlier one). */
kStatus RoTracheidMsg_GenerateEllipses(RoTracheidMsg msg, kAlloc allocator);

RO_MSG_GETTER(RoTracheidMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoTracheidMsg, CameraIndex, k8u, cameraIndex)
kSize RoTracheidMsg_Count(RoTracheidMsg msg);
kSize RoTracheidMsg_Width(RoTracheidMsg msg);
RoTracheidEllipse* RoTracheidMsg_At(RoTracheidMsg msg, kSize index);

kEndHeader()

#endif
