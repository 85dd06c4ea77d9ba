/* kImage: a picture of width x height pixels of one pixel type, rows stride bytes apart. */
#ifndef BASIS_K_IMAGE_H
#define BASIS_K_IMAGE_H

#define xkIMAGE_PATH "../../../Platform/Basis/Basis/Data/kImage"

#include <Basis/Basis.h>
#include <Basis/Data/kImage.x.h>

kBeginHeader()

/* A zeroed image whose rows follow each other without a gap (stride = width x pixel size). */
kExportFx(kStatus) kImage_Construct(kImage* image, kType pixelType, kSize width, kSize height, kAlloc allocator);
kExportFx(kStatus) kImage_Allocate(kImage image, kType pixelType, kSize width, kSize height);
/* Uses the caller's pixels, rows stride bytes apart, from now on; the image never frees them. */
kExportFx(kStatus) kImage_Attach(kImage image, void* pixels, kType pixelType, kSize width, kSize height,
                                 kSize stride);
kExportFx(kStatus) kImage_Zero(kImage image);
/* Reads a binary PGM (8- or 16-bit grey: k8u or k16u pixels) or PPM (8-bit colour: kRgb pixels). */
kExportFx(kStatus) kImage_Import(kImage* image, const kChar* fileName, kAlloc allocator);
/* Writes an image of k8u, k16u or kRgb pixels as binary PGM or PPM. */
kExportFx(kStatus) kImage_Export(kImage image, const kChar* fileName);

kInlineFx(kSize) kImage_Width(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->width;
}

kInlineFx(kSize) kImage_Height(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->height;
}

kInlineFx(kSize) kImage_Stride(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->stride;
}

kInlineFx(kType) kImage_PixelType(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->pixelType;
}

kInlineFx(kSize) kImage_PixelSize(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->pixelSize;
}

kInlineFx(kPointer) kImage_Data(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->pixels;
}

kInlineFx(kSize) kImage_DataSize(kImage image)
{
    kImageClass* obj = xkCastIn(xkIMAGE_PATH, kImage, image);

    return obj->stride * obj->height;
}

kInlineFx(kPixelFormat) kImage_PixelFormat(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->format;
}

kInlineFx(kStatus) kImage_SetPixelFormat(kImage image, kPixelFormat format)
{
    xkCastIn(xkIMAGE_PATH, kImage, image)->format = format;
    return kOK;
}

kInlineFx(kCfa) kImage_Cfa(kImage image)
{
    return xkCastIn(xkIMAGE_PATH, kImage, image)->cfa;
}

kInlineFx(kStatus) kImage_SetCfa(kImage image, kCfa cfa)
{
    xkCastIn(xkIMAGE_PATH, kImage, image)->cfa = cfa;
    return kOK;
}

/* Address of pixel (x, y); no check. */
kInlineFx(kPointer) kImage_DataAt(kImage image, kSSize x, kSSize y)
{
    kImageClass* obj = xkCastIn(xkIMAGE_PATH, kImage, image);

    return kPointer_ByteOffset(obj->pixels, y * (kSSize)obj->stride + x * (kSSize)obj->pixelSize);
}

/* Address of pixel (x, y); x and y past the image are each reported, then computed anyway. */
kInlineFx(kPointer) kImage_At(kImage image, kSize x, kSize y)
{
    kImageClass* obj = xkCastIn(xkIMAGE_PATH, kImage, image);

    xkCheckIn(xkIMAGE_PATH, x < obj->width);
    xkCheckIn(xkIMAGE_PATH, y < obj->height);
    return kImage_DataAt(image, (kSSize)x, (kSSize)y);
}

kInlineFx(kPointer) kImage_RowAt(kImage image, kSize y)
{
    xkCheckIn(xkIMAGE_PATH, y < xkCastIn(xkIMAGE_PATH, kImage, image)->height);
    return kImage_DataAt(image, 0, (kSSize)y);
}

kInlineFx(kPointer) xkImage_DataT(kImage image, kSize pixelSize)
{
    xkImage_CheckPixelSize(image, pixelSize);
    return kImage_Data(image);
}

kInlineFx(kPointer) xkImage_AtT(kImage image, kSize x, kSize y, kSize pixelSize)
{
    xkImage_CheckPixelSize(image, pixelSize);
    return kImage_At(image, x, y);
}

kInlineFx(kPointer) xkImage_RowAtT(kImage image, kSize y, kSize pixelSize)
{
    xkImage_CheckPixelSize(image, pixelSize);
    return kImage_RowAt(image, y);
}

#define kImage_DataT(IMAGE, TYPE) ((TYPE*)xkImage_DataT(IMAGE, sizeof(TYPE)))
#define kImage_AtT(IMAGE, X, Y, TYPE) ((TYPE*)xkImage_AtT(IMAGE, X, Y, sizeof(TYPE)))
#define kImage_RowAtT(IMAGE, Y, TYPE) ((TYPE*)xkImage_RowAtT(IMAGE, Y, sizeof(TYPE)))

kEndHeader()

#endif
