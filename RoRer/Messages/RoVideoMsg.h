/*
 * RoVideoMsg (message id 2, type RO_DATA_MESSAGE_TYPE_VIDEO): one camera image of a frame with its
 * geometry flags. The image (`content`) keeps its width, height, pixel type, pixel format and
 * colour-filter code: pixel formats 1 and 2 are images of k8u pixels, 3 of kRgb pixels (blue, green, red,
 * a fourth byte); the colour-filter code (1 BGGR, 2 GBRG, 3 RGGB, 4 GRBG) is kept unchanged.
 *
 * Body, little-endian: a u16 block size (not counting itself), the block of 29 bytes written
 *   layer 1: height (u32), width (u32), pixel size (u8), pixel format (u8), colour-filter code (u8),
 *            source (u8), camera index (u8), exposure index (u8), exposure (u32), flipped x (u8),
 *            flipped y (u8)
 *   layer 2: stream step, stream step id (s32 each), then transposed (u8), read only while the block
 *            still holds bytes after the step pair
 * then height rows of width x pixel size bytes (formats 1 and 2, whose pixel size must be 1) or width x 4
 * bytes (format 3). Another format fails the read with kERROR_UNIMPLEMENTED once the block was read; an
 * image of another pixel type than k8u or kRgb fails the writer with kERROR_UNIMPLEMENTED once the block
 * was written.
 */
#ifndef RO_RER_MESSAGES_RO_VIDEO_MSG_H
#define RO_RER_MESSAGES_RO_VIDEO_MSG_H

#include <Basis/Data/kImage.h>
#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

typedef kObject RoVideoMsg;

typedef struct RoVideoMsgClass
{
    RoDataMsgClass base;
    RoDataSource source; /* 0 to 255 when read */
    kSize cameraIndex;
    kImage content; /* owned; null until allocated or read */
    kSize exposureIndex;
    k32u exposure;
    kBool isFlippedX;   /* the bytes as read */
    kBool isFlippedY;
    kBool isTransposed;
} RoVideoMsgClass;

RO_DECLARE_CLASS(RoVideoMsg, RoDataMsg)
RO_DATA_MSG_DECLARE(RoVideoMsg)
RO_DATA_MSG_DECLARE_BODY(RoVideoMsg, V2)

/* Replaces the image by a zeroed one of the pixel type and dimensions. */
kStatus RoVideoMsg_Allocate(RoVideoMsg msg, kType pixelType, kSize width, kSize height);
/* Inside the block: the step pair while the block holds unread bytes, then the transposed flag while it
   still does; and the transposed flag alone. */
kStatus RoVideoMsg_ReadV2AttrProtoVer2(RoVideoMsg msg, kSerializer serializer);
kStatus RoVideoMsg_ReadTranspose(RoVideoMsg msg, kSerializer serializer);

/* Of the image; a message without an image is reported (cast-failure handler) and answers 0. */
kSize RoVideoMsg_Width(RoVideoMsg msg);
kSize RoVideoMsg_Height(RoVideoMsg msg);
kSize RoVideoMsg_PixelSize(RoVideoMsg msg);
kPixelFormat RoVideoMsg_PixelFormat(RoVideoMsg msg);
kCfa RoVideoMsg_Cfa(RoVideoMsg msg);
/* RO_PIXEL_TYPE_8U for a k8u image, RO_PIXEL_TYPE_RGB for a kRgb image, -1 for any other (or none). */
RoPixelType RoVideoMsg_PixelType(RoVideoMsg msg);
/* The first pixel of the row; a row at or past the height is reported (assertion hook) and gives null. */
void* RoVideoMsg_RowAt(RoVideoMsg msg, kSize rowIndex);

RO_MSG_GETTER(RoVideoMsg, Source, RoDataSource, source)
RO_MSG_GETTER(RoVideoMsg, CameraIndex, kSize, cameraIndex)
RO_MSG_GETTER(RoVideoMsg, ExposureIndex, kSize, exposureIndex)
RO_MSG_GETTER(RoVideoMsg, Exposure, k32u, exposure)
RO_MSG_GETTER(RoVideoMsg, IsFlippedX, kBool, isFlippedX)
RO_MSG_GETTER(RoVideoMsg, IsFlippedY, kBool, isFlippedY)
/* Through the checked cast. */
kBool RoVideoMsg_IsTransposed(RoVideoMsg msg);

kEndHeader()

#endif
