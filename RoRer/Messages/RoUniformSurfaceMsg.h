/*
 * RoUniformSurfaceMsg (message id 8, type RO_DATA_MESSAGE_TYPE_SURFACE): a height map of one frame,
 * length rows of width signed 16-bit heights on a uniform grid; -32768 marks a missing point.
 * Resolutions are millionths and offsets thousandths of the length unit.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 60 bytes written
 *   layer 1: length (u32), width (u32), x/y/z resolution (u32 each), x/y/z offset (s32 each),
 *            source (u8), exposure (u32), 7 reserved bytes (written 0, ignored)
 *   layer 2: stream step, stream step id (s32 each)
 *   layer 3: arrayed count, arrayed index (s32 each)
 * then length x width heights (s16), row 0 first. Layers 2 and 3 are read only while the block holds
 * unread bytes; a started layer is read in full; bytes beyond the known ones are skipped.
 */
#ifndef RO_RER_MESSAGES_RO_UNIFORM_SURFACE_MSG_H
#define RO_RER_MESSAGES_RO_UNIFORM_SURFACE_MSG_H

#include <Basis/Data/kArray2.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoUniformSurfaceMsg;

typedef struct RoUniformSurfaceMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    k32u xResolution;
    k32u yResolution;
    k32u zResolution;
    k32s xOffset;
    k32s yOffset;
    k32s zOffset;
    kArray2 content; /* kArray2 of k16s, length x width, owned; null until allocated or read */
    k32u exposure;
} RoUniformSurfaceMsgClass;

RO_DECLARE_CLASS(RoUniformSurfaceMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoUniformSurfaceMsg)
RO_DATA_MSG_DECLARE_BODY(RoUniformSurfaceMsg, V8)

/* Replaces the content by length x width zeroed heights. */
kStatus RoUniformSurfaceMsg_Allocate(RoUniformSurfaceMsg msg, kSize length, kSize width);
/* The block, and its layers one by one (layers 2 and 3 only while the block holds unread bytes); the
   dimensions are handed out, every other field stored. */
kStatus RoUniformSurfaceMsg_ReadV8Attr(RoUniformSurfaceMsg msg, kSerializer serializer, k32u* length, k32u* width);
kStatus RoUniformSurfaceMsg_ReadV8AttrProtoVer1(RoUniformSurfaceMsg msg, kSerializer serializer, k32u* length,
                                                k32u* width);
kStatus RoUniformSurfaceMsg_ReadV8AttrProtoVer2(RoUniformSurfaceMsg msg, kSerializer serializer);
kStatus RoUniformSurfaceMsg_ReadV8AttrProtoVer3(RoUniformSurfaceMsg msg, kSerializer serializer);

/* Rows and points per row; a message without content is reported (cast-failure handler) and answers 0. */
kSize RoUniformSurfaceMsg_Length(RoUniformSurfaceMsg msg);
kSize RoUniformSurfaceMsg_Width(RoUniformSurfaceMsg msg);
/* The first height of the row; a row at or past the length is reported (assertion hook) and gives null. */
k16s* RoUniformSurfaceMsg_RowAt(RoUniformSurfaceMsg msg, kSize index);

RO_MSG_GETTER(RoUniformSurfaceMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoUniformSurfaceMsg, XResolution, k32u, xResolution)
RO_MSG_GETTER(RoUniformSurfaceMsg, YResolution, k32u, yResolution)
RO_MSG_GETTER(RoUniformSurfaceMsg, ZResolution, k32u, zResolution)
RO_MSG_GETTER(RoUniformSurfaceMsg, XOffset, k32s, xOffset)
RO_MSG_GETTER(RoUniformSurfaceMsg, YOffset, k32s, yOffset)
RO_MSG_GETTER(RoUniformSurfaceMsg, ZOffset, k32s, zOffset)
RO_MSG_GETTER(RoUniformSurfaceMsg, Exposure, k32u, exposure)
RO_MSG_STREAM_STEP_GETTERS(RoUniformSurfaceMsg)

kEndHeader()

#endif
