/*
 * RoSurfacePointCloudMsg (message id 28, type RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD): a point cloud of
 * one frame laid out as a grid of length rows by width points, each point x, y and z as signed 16-bit
 * raw steps. Resolutions are millionths and offsets thousandths of the length unit.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 54 bytes written
 *   layer 1: length (u32), width (u32), x/y/z resolution (u32 each), x/y/z offset (s32 each),
 *            source (u8), exposure (u32), isAdjacent (u8), stream step, stream step id (s32 each)
 *   layer 2: arrayed count, arrayed index (s32 each)
 * then length x width points of three s16 (x, y, z), row 0 first. The stream step pair belongs to the
 * first layer here; the arrayed pair is read only while the block holds unread bytes.
 */
#ifndef RO_RER_MESSAGES_RO_SURFACE_POINT_CLOUD_MSG_H
#define RO_RER_MESSAGES_RO_SURFACE_POINT_CLOUD_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoSurfacePointCloudMsg;

typedef struct RoSurfacePointCloudMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32u yResolution;
    k32u zResolution;
    k32s xOffset;
    k32s yOffset;
    k32s zOffset;
    kArray2 content; /* kArray2 of kPoint3d16s, length x width, owned; null until allocated or read */
    k32u exposure;
    kBool isAdjacent; /* the byte as read (non-zero: adjacent) */
} RoSurfacePointCloudMsgClass;

RO_DECLARE_CLASS(RoSurfacePointCloudMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoSurfacePointCloudMsg)
RO_DATA_MSG_DECLARE_BODY(RoSurfacePointCloudMsg, V8)

/* Replaces the content by length x width zeroed points. */
kStatus RoSurfacePointCloudMsg_Allocate(RoSurfacePointCloudMsg msg, kSize length, kSize width);
/* The block, and its layers one by one (layer 2 only while the block holds unread bytes). */
kStatus RoSurfacePointCloudMsg_ReadV8Attr(RoSurfacePointCloudMsg msg, kSerializer serializer, k32u* length,
                                          k32u* width);
kStatus RoSurfacePointCloudMsg_ReadV8AttrProtoVer1(RoSurfacePointCloudMsg msg, kSerializer serializer,
                                                   k32u* length, k32u* width);
kStatus RoSurfacePointCloudMsg_ReadV8AttrProtoVer2(RoSurfacePointCloudMsg msg, kSerializer serializer);

/* Rows and points per row; a message without content is reported (cast-failure handler) and answers 0. */
kSize RoSurfacePointCloudMsg_Length(RoSurfacePointCloudMsg msg);
kSize RoSurfacePointCloudMsg_Width(RoSurfacePointCloudMsg msg);
/* The first point of the row; a row at or past the length is reported (assertion hook) and gives null. */
kPoint3d16s* RoSurfacePointCloudMsg_RowAt(RoSurfacePointCloudMsg msg, kSize index);

RO_MSG_GETTER(RoSurfacePointCloudMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoSurfacePointCloudMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoSurfacePointCloudMsg, YResolution, k32u, yResolution)
RO_MSG_GETTER(RoSurfacePointCloudMsg, ZResolution, k32u, zResolution)
RO_MSG_GETTER(RoSurfacePointCloudMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoSurfacePointCloudMsg, YOffset, k32s, yOffset)
RO_MSG_GETTER(RoSurfacePointCloudMsg, ZOffset, k32s, zOffset)
RO_MSG_GETTER(RoSurfacePointCloudMsg, Exposure, k32u, exposure)
RO_MSG_GETTER(RoSurfacePointCloudMsg, IsAdjacent, kBool, isAdjacent)
RO_MSG_STREAM_STEP_GETTERS(RoSurfacePointCloudMsg)

kEndHeader()

#endif
