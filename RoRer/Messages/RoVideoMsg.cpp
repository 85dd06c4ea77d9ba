// The video message: its block (the image's shape, then fields of the record), its image row by row.
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/Messages/RoVideoMsg.h>

namespace
{
using Record = RoVideoMsgClass;
using namespace RoMsgLayout;

constexpr RoMsgPattern::Own own = RoMsgPattern::OwnOf<RoDataMsgClass, Record>(offsetof(Record, content));

// The block: height and width, the image's shape (pixel size, pixel format, colour-filter code), then
// the fields; the step pair and the transposed flag (from index `layer2`) each only while bytes remain.
constexpr Field dimensions[] = {Rows, Columns};
// The two indexes below count entries of this list, markers included, so inserting or removing an
// entry before them means adjusting both.
constexpr Field fields[] = {
    RO_MSG_FIELD(Byte, Record, source),     RO_MSG_FIELD(Byte, Record, cameraIndex),
    RO_MSG_FIELD(Byte, Record, exposureIndex), RO_MSG_FIELD(Word, Record, exposure),
    RO_MSG_FIELD(Byte, Record, isFlippedX), RO_MSG_FIELD(Byte, Record, isFlippedY),
    Layer,                                  StepPair,
    Layer,                                  RO_MSG_FIELD(Byte, Record, isTransposed),
};
// Points at the first Layer marker, after six plain fields, so a read from here still tests for
// remaining bytes.
constexpr kSize layer2 = 6;
// Points at the flag itself, one past its Layer marker at index 8.
constexpr kSize transposed = 9;

// These three bytes describe the image, not the record, and sit between the dimensions and the
// fields on the wire; that is why the block needs two field lists around them.
struct Shape
{
    k8u pixelSize;
    k8u pixelFormat;
    k8u cfa;
};

// Reports a missing image and still returns null, so each caller has to handle null itself.
kImage Required(RoVideoMsg msg)
{
    kImage image = xRoVideoMsg_CastRaw(msg)->content;

    if (!image)
        RoMsgPattern::ReportMissing(__FILE__, __LINE__);
    return image;
}

kStatus ReadAttr(RoVideoMsg msg, kSerializer serializer, Dimensions* dims, Shape* shape)
{
    return ReadBlock(serializer, [&] {
        kCheck(ReadFields(msg, serializer, dimensions, dims));
        kCheck(kSerializer_Read8u(serializer, &shape->pixelSize));
        kCheck(kSerializer_Read8u(serializer, &shape->pixelFormat));
        kCheck(kSerializer_Read8u(serializer, &shape->cfa));
        // This list has no row or column entry, so the dimensions read above stay as they are.
        return ReadFields(msg, serializer, fields, dims);
    });
}

// The pixel type of a format: k8u for 1 and 2 (whose pixels must be one byte: a row of larger pixels
// would not fit the image's row), kRgb for 3.
kStatus PixelTypeOf(const Shape& shape, kType* type)
{
    if ((shape.pixelFormat == kPIXEL_FORMAT_8BPP_GREYSCALE || shape.pixelFormat == kPIXEL_FORMAT_8BPP_CFA) &&
        shape.pixelSize == 1)
        *type = kTypeOf(k8u);
    else if (shape.pixelFormat == kPIXEL_FORMAT_8BPP_BGRX)
        *type = kTypeOf(kRgb);
    else
        return kERROR_UNIMPLEMENTED;
    return kOK;
}

kStatus ReadBody(RoVideoMsg msg, kSerializer serializer, kAlloc alloc)
{
    kImage* image = &xRoVideoMsg_CastRaw(msg)->content;
    Dimensions dims = {0, 0};
    Shape shape = {};
    kType pixelType = kNULL;

    kCheck(ReadAttr(msg, serializer, &dims, &shape));
    // An unsupported format is refused here, before an image is built or a pixel read.
    kCheck(PixelTypeOf(shape, &pixelType));
    // The image takes width before height, the reverse of the order in the block.
    kCheck(RoMsgPattern::ReadImage(serializer, image, pixelType, dims.columns, dims.rows, alloc));
    // Formats 1 and 2 share the pixel type k8u, so the type alone cannot tell them apart; format
    // and filter code are set once the image exists.
    kCheck(kImage_SetPixelFormat(*image, shape.pixelFormat));
    return kImage_SetCfa(*image, shape.cfa);
}

kStatus WriteRows(kSerializer serializer, kImage image)
{
    // Only the pixels of a row are sent, without any padding behind them: 640 one-byte pixels make
    // 640 bytes, 640 kRgb pixels 2560.
    kSize rowBytes = kImage_Width(image) * kImage_PixelSize(image);

    // Rows of no pixels write nothing, however many the image declares.
    for (kSize row = 0; rowBytes > 0 && row < kImage_Height(image); ++row)
        kCheck(kSerializer_Write8uArray(serializer, (const k8u*)kImage_RowAt(image, row), rowBytes));

    return kOK;
}
} // namespace

RO_OWNING_MSG_OPERATIONS(RoVideoMsg, RO_DATA_MESSAGE_TYPE_VIDEO, own)

kStatus RoVideoMsg_Allocate(RoVideoMsg msg, kType pixelType, kSize width, kSize height)
{
    kImage* image = &kCast(RoVideoMsg, msg)->content;

    // The old image goes before the new one is built, so a failed construction leaves the message
    // without an image. The new one comes from the message's own allocator.
    kCheck(kDestroyRef(image));
    return kImage_Construct(image, pixelType, width, height, kObject_Alloc(msg));
}

kStatus RoVideoMsg_WriteV2(RoVideoMsg msg, kSerializer serializer)
{
    // A missing image is reported but does not stop the write: the shape and dimensions go out as
    // zeros.
    kImage image = Required(kCast(RoVideoMsg, msg));
    Dimensions dims = {image ? kImage_Height(image) : 0, image ? kImage_Width(image) : 0};
    Shape shape = {(k8u)(image ? kImage_PixelSize(image) : 0), (k8u)(image ? kImage_PixelFormat(image) : 0),
                   (k8u)(image ? kImage_Cfa(image) : 0)};

    kCheck(WriteBlock(serializer, [&] {
        kCheck(WriteFields(msg, serializer, dimensions, dims));
        kCheck(kSerializer_Write8u(serializer, shape.pixelSize));
        kCheck(kSerializer_Write8u(serializer, shape.pixelFormat));
        kCheck(kSerializer_Write8u(serializer, shape.cfa));
        return WriteFields(msg, serializer, fields, dims);
    }));

    // Without an image the block is the whole body, and the write succeeds.
    if (!image)
        return kOK;
    if (kImage_PixelType(image) != kTypeOf(k8u) && kImage_PixelType(image) != kTypeOf(kRgb))
        return kERROR_UNIMPLEMENTED;
    return WriteRows(serializer, image);
}

kStatus RoVideoMsg_ReadV2(RoVideoMsg msg, kSerializer serializer, kAlloc alloc)
{
    return RoMsgPattern::Build(
        msg, [&] { return RoVideoMsg_VInit(msg, kTypeOf(RoVideoMsg), alloc); },
        [&] { return ReadBody(msg, serializer, alloc); }, RoVideoMsg_VRelease);
}

kStatus RoVideoMsg_ReadV2AttrProtoVer2(RoVideoMsg msg, kSerializer serializer)
{
    // The field reader needs a place for dimensions, though this part of the list has none.
    Dimensions dims = {0, 0};
    return ReadFields(msg, serializer, Fields(fields).subspan(layer2), &dims);
}

kStatus RoVideoMsg_ReadTranspose(RoVideoMsg msg, kSerializer serializer)
{
    Dimensions dims = {0, 0};
    // Starting past the marker skips the test for remaining bytes, so call this only when the
    // flag's byte is there.
    return ReadFields(msg, serializer, Fields(fields).subspan(transposed), &dims);
}

kSize RoVideoMsg_Width(RoVideoMsg msg)
{
    kImage image = Required(msg);
    return image ? kImage_Width(image) : 0;
}

kSize RoVideoMsg_Height(RoVideoMsg msg)
{
    kImage image = Required(msg);
    return image ? kImage_Height(image) : 0;
}

kSize RoVideoMsg_PixelSize(RoVideoMsg msg)
{
    kImage image = Required(msg);
    return image ? kImage_PixelSize(image) : 0;
}

kPixelFormat RoVideoMsg_PixelFormat(RoVideoMsg msg)
{
    kImage image = Required(msg);
    // Without an image the answer is the null format rather than a plain 0.
    return image ? kImage_PixelFormat(image) : kPIXEL_FORMAT_NULL;
}

kCfa RoVideoMsg_Cfa(RoVideoMsg msg)
{
    kImage image = Required(msg);
    return image ? kImage_Cfa(image) : 0;
}

RoPixelType RoVideoMsg_PixelType(RoVideoMsg msg)
{
    kImage image = Required(msg);
    kType type = image ? kImage_PixelType(image) : kNULL;

    // Testing the type for null first keeps a missing image from matching a type that is itself
    // still null.
    if (type && type == kTypeOf(k8u))
        return RO_PIXEL_TYPE_8U;
    if (type && type == kTypeOf(kRgb))
        return RO_PIXEL_TYPE_RGB;
    return -1;
}

void* RoVideoMsg_RowAt(RoVideoMsg msg, kSize rowIndex)
{
    kImage image = Required(msg);

    if (!image)
        return kNULL;

    // The index is unsigned, so only the upper bound needs a test: with height 480, row 479 is the
    // last. A missing image has returned before this and is not reported a second time.
    if (rowIndex >= kImage_Height(image))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    // Column comes first in this call, so 0 is the column.
    return kImage_DataAt(image, 0, (kSSize)rowIndex);
}

kBool RoVideoMsg_IsTransposed(RoVideoMsg msg)
{
    return kCast(RoVideoMsg, msg)->isTransposed;
}

RO_DATA_MSG_REGISTER(RoVideoMsg, 2, V2)
