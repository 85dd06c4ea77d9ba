/*
 * RoSurfaceIntensityMsg (message id 9, type RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY): the intensity image
 * that belongs to a surface, length rows of width unsigned 8-bit values. Resolutions are millionths and
 * offsets thousandths of the length unit.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 48 bytes written
 *   layer 1: length (u32), width (u32), x/y resolution (u32 each), x/y offset (s32 each), source (u8),
 *            exposure (u32), 3 reserved bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then length x width intensities (u8), row 0 first. Layers 2 and 3 are read only while the block
 * holds unread bytes. The stream step is read through RoDataMsg_StreamStep.
 */
#ifndef RO_RER_MESSAGES_RO_SURFACE_INTENSITY_MSG_H
#define RO_RER_MESSAGES_RO_SURFACE_INTENSITY_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoSurfaceIntensityMsg;

typedef struct RoSurfaceIntensityMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32u yResolution;
    k32s xOffset;
    k32s yOffset;
    kArray2 content; /* kArray2 of k8u, length x width, owned; null until allocated or read */
    k32u exposure;
} RoSurfaceIntensityMsgClass;

RO_DECLARE_CLASS(RoSurfaceIntensityMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoSurfaceIntensityMsg)
RO_DATA_MSG_DECLARE_BODY(RoSurfaceIntensityMsg, V9)

/* Replaces the content by length x width zeroed intensities. */
kStatus RoSurfaceIntensityMsg_Allocate(RoSurfaceIntensityMsg msg, kSize length, kSize width);
/* The block (layer 1 inline), and its later layers one by one, each only while the block holds unread
   bytes. */
kStatus RoSurfaceIntensityMsg_ReadV9Attr(RoSurfaceIntensityMsg msg, kSerializer serializer, k32u* length,
                                         k32u* width);
kStatus RoSurfaceIntensityMsg_ReadV9AttrProtoVer2(RoSurfaceIntensityMsg msg, kSerializer serializer);
kStatus RoSurfaceIntensityMsg_ReadV9AttrProtoVer3(RoSurfaceIntensityMsg msg, kSerializer serializer);

/* Rows and points per row; a message without content is reported (cast-failure handler) and answers 0. */
kSize RoSurfaceIntensityMsg_Length(RoSurfaceIntensityMsg msg);
kSize RoSurfaceIntensityMsg_Width(RoSurfaceIntensityMsg msg);
/* The first intensity of the row; a row at or past the length is reported (assertion hook) and gives
   null. */
k8u* RoSurfaceIntensityMsg_RowAt(RoSurfaceIntensityMsg msg, kSize index);

RO_MSG_GETTER(RoSurfaceIntensityMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoSurfaceIntensityMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoSurfaceIntensityMsg, YResolution, k32u, yResolution)
RO_MSG_GETTER(RoSurfaceIntensityMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoSurfaceIntensityMsg, YOffset, k32s, yOffset)
RO_MSG_GETTER(RoSurfaceIntensityMsg, Exposure, k32u, exposure)

kEndHeader()

#endif
