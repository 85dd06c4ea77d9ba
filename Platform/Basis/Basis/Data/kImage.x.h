/* Internal record of the image and its verifying cast. */
#ifndef BASIS_K_IMAGE_X_H
#define BASIS_K_IMAGE_X_H

#define xkIMAGE_X_PATH "../../../Platform/Basis/Basis/Data/kImage.x"

kBeginHeader()

typedef kObject kImage;

/* How the pixel bytes are to be read. */
typedef k32s kPixelFormat;
#define kPIXEL_FORMAT_NULL ((kPixelFormat)0)
#define kPIXEL_FORMAT_8BPP_GREYSCALE ((kPixelFormat)1)
#define kPIXEL_FORMAT_8BPP_CFA ((kPixelFormat)2)
#define kPIXEL_FORMAT_8BPP_BGRX ((kPixelFormat)3)

/* Colour-filter array of a raw camera image: the colours of its top-left 2 x 2 cell. */
typedef k32s kCfa;
#define kCFA_NONE ((kCfa)0)
#define kCFA_BAYER_BGGR ((kCfa)1)
#define kCFA_BAYER_GBRG ((kCfa)2)
#define kCFA_BAYER_RGGB ((kCfa)3)
#define kCFA_BAYER_GRBG ((kCfa)4)

typedef struct kImageClass
{
    kObjectClass base;
    kAlloc dataAlloc;
    kType pixelType;
    kSize pixelSize;
    kSize allocSize;
    kPointer pixels;
    kSize stride; /* bytes per row */
    kSize width;
    kSize height;
    kBool isAttached;
    kPixelFormat format;
    kCfa cfa;
    kMemoryAlignment alignment;
} kImageClass;

extern kExportData(kType) xxkImage_type;

kDeclareCastFx(kImage, kImageClass, xkIMAGE_X_PATH)

kInlineFx(void) xkImage_CheckPixelSize(kImage image, kSize pixelSize)
{
    kImageClass* obj = xkCastIn(xkIMAGE_X_PATH, kImage, image);

    xkCheckIn(xkIMAGE_X_PATH, xkType_IsPointerCompatible(obj->pixelType, pixelSize));
}

kEndHeader()

#endif
