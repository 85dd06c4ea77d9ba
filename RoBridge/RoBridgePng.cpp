// PNG pictures of a surface (coloured heights, or 16-bit grey heights) and of a surface intensity message.
#include <RoBridge/RoBridgePicture.h>

#include <cstdint>
#include <cstdlib>

using namespace RoBridgePicture;

namespace
{
// A pixel buffer of width x rows pixels of the size (computed in 64 bits, refused when it cannot be
// addressed or when the encoder could not take the sizes), released with the object.
class Pixels
{
public:
    ~Pixels() { kMemFree(data); }

    kStatus Allocate(kSize width, kSize rows, k32u bytesPerPixel)
    {
        // Dividing SIZE_MAX by rows avoids forming a product that could wrap; rows is tested first
        // so that there is no division by 0. After this check the two casts below lose nothing.
        if (width > UINT32_MAX || rows > UINT32_MAX || (rows && (uint64_t)width * bytesPerPixel > SIZE_MAX / rows))
            return kERROR_PARAMETER;
        this->width = (k32u)width;
        this->rows = (k32u)rows;
        // Rows are packed without padding, as the encoder expects: 640 pixels of 3 bytes take 1920
        // bytes, and 480 such rows 921600.
        rowBytes = (kSize)width * bytesPerPixel;
        // A picture without pixels still gets one byte, so the request is not for size 0;
        // EncodePng then refuses the picture.
        return kMemAlloc(rowBytes * rows > 0 ? rowBytes * rows : 1, &data);
    }
    // Does no bounds check; index must be below rows.
    k8u* Row(kSize index) { return data + index * rowBytes; }

    k8u* data = nullptr;
    k32u width = 0;
    k32u rows = 0;
    kSize rowBytes = 0;
};

// Keeps the full height resolution instead of colouring it. The caller has already set buffer to
// null, so an early return leaves nothing to free.
kStatus GreySurfacePng(RoSurfaceMsg surface, kByte** buffer, size_t* buffersize)
{
    Pixels pixels;
    kCheck(pixels.Allocate(RoSurfaceMsg_Width(surface), RoSurfaceMsg_Length(surface), 2));
    for (k32u row = 0; pixels.width && row < pixels.rows; ++row)
    {
        const k16s* heights = RoSurfaceMsg_RowAt(surface, row);
        k8u* out = pixels.Row(row);
        for (k32u i = 0; i < pixels.width; ++i)
        {
            // Shifts the signed range to 0..65535 while keeping the order: -32768, the null
            // height, becomes 0 (black), height 0 becomes 32768 (bytes 128, 0) and 32767 becomes
            // 65535.
            k16u sample = (k16u)(heights[i] + 32768); // samples of 16 bits are big-endian
            out[2 * i] = (k8u)(sample >> 8);
            out[2 * i + 1] = (k8u)sample;
        }
    }
    return EncodePng(pixels.data, pixels.width, pixels.rows, LCT_GREY, 16, buffer, buffersize);
}

kStatus GreyIntensityPng(RoSurfaceIntensityMsg intensity, kByte** buffer, size_t* buffersize)
{
    Pixels pixels;
    kCheck(pixels.Allocate(RoSurfaceIntensityMsg_Width(intensity), RoSurfaceIntensityMsg_Length(intensity), 1));
    // One byte per sample, so a row is copied as it is.
    for (k32u row = 0; pixels.width && row < pixels.rows; ++row)
        kMemCopy(pixels.Row(row), RoSurfaceIntensityMsg_RowAt(intensity, row), pixels.width);
    return EncodePng(pixels.data, pixels.width, pixels.rows, LCT_GREY, 8, buffer, buffersize);
}

// Writes the encoded buffer into a new memory or the file and frees it.
kStatus SaveEncoded(kStatus encoded, kByte* buffer, size_t buffersize, kBool useMemory, const kChar* fullPathName,
                    kMemory* dataMemory)
{
    // Starts with null handles, so CloseOutput can run after an OpenOutput that failed halfway.
    Output output;
    kStatus status = encoded;

    // Cleared first, because after a failed encoding CloseOutput is not reached and would not set
    // it.
    if (dataMemory)
        *dataMemory = kNULL;
    // Opened after a successful encoding, so a failed one creates no file, and the size to reserve
    // is known exactly.
    if (kSuccess(status))
        status = OpenOutput(&output, useMemory, fullPathName, buffersize);
    if (kSuccess(status))
        status = WriteOutput(&output, buffer, buffersize);
    // This function owns the buffer on every path; after a failed encoding it is null, which free
    // accepts.
    free(buffer);
    return kSuccess(encoded) ? CloseOutput(&output, status, dataMemory) : encoded;
}
} // namespace

// Returns a buffer the caller releases with free. Both limits are ignored when the automatic scale
// is on. Null heights come out black, whichever scale is used.
kStatus ImageBufferForSaveSpectrumPng(RoSurfaceMsg surfaceMsg, kBool autoColorSCale, k64f colorScaleMax,
                                      k64f colorScaleMin, kByte** buffer, size_t* buffersize)
{
    Pixels pixels;
    ColorRamp ramp;

    *buffer = kNULL;
    *buffersize = 0;
    kCheck(pixels.Allocate(RoSurfaceMsg_Width(surfaceMsg), RoSurfaceMsg_Length(surfaceMsg), 3));
    // Must precede the pixel loop: the ramp's table is filled once here and then read per pixel.
    kCheck(ramp.Init(PictureRange(surfaceMsg, autoColorSCale, colorScaleMax, colorScaleMin)));
    for (k32u row = 0; pixels.width && row < pixels.rows; ++row)
    {
        const k16s* heights = RoSurfaceMsg_RowAt(surfaceMsg, row);
        k8u* out = pixels.Row(row);
        for (k32u i = 0; i < pixels.width; ++i)
        {
            // The colour is packed as 0xRRGGBB and split into R, G, B bytes: 0x80FF00 is stored as
            // 128, 255, 0.
            k32u color = ramp(heights[i]);
            out[3 * i] = (k8u)(color >> 16);
            out[3 * i + 1] = (k8u)(color >> 8);
            out[3 * i + 2] = (k8u)color;
        }
    }
    return EncodePng(pixels.data, pixels.width, pixels.rows, LCT_RGB, 8, buffer, buffersize);
}

// Chooses the layout by the message's own type: 16-bit grey for a surface, 8-bit grey for an
// intensity. Other types are refused with a null buffer.
kStatus ImageBufferForSavePng(RoDataMsg message, kByte** buffer, size_t* buffersize)
{
    *buffer = kNULL;
    *buffersize = 0;
    switch (RoDataMsg_Type(message))
    {
    case RO_DATA_MESSAGE_TYPE_SURFACE:
        return GreySurfacePng(message, buffer, buffersize);
    case RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY:
        return GreyIntensityPng(message, buffer, buffersize);
    default:
        return kERROR_PARAMETER;
    }
}

// With picture set the heights are coloured for viewing; otherwise they are stored as 16-bit grey
// and the colour scale arguments have no effect.
kStatus SurfacePNG_Save(RoSurfaceMsg surfaceMsg, kBool picture, kBool useMemory, const kChar* fullPathName,
                        kMemory* dataMemory, kBool autoColorSCale, k64f colorScaleMax, k64f colorScaleMin)
{
    kByte* buffer = kNULL;
    size_t buffersize = 0;
    kStatus encoded = picture ? ImageBufferForSaveSpectrumPng(surfaceMsg, autoColorSCale, colorScaleMax, colorScaleMin,
                                                              &buffer, &buffersize)
                              : ImageBufferForSavePng(surfaceMsg, &buffer, &buffersize);
    // Passed on even when the encoding failed, so that dataMemory is cleared and the status
    // returned in one place.
    return SaveEncoded(encoded, buffer, buffersize, useMemory, fullPathName, dataMemory);
}

// The unnamed flag has no effect: an intensity is written as 8-bit grey either way.
kStatus SurfaceIntensityPNG_Save(RoSurfaceIntensityMsg surfaceIntensityMsg, kBool, kBool useMemory,
                                 const kChar* fullPathName, kMemory* dataMemory)
{
    kByte* buffer = kNULL;
    size_t buffersize = 0;
    kStatus encoded = ImageBufferForSavePng(surfaceIntensityMsg, &buffer, &buffersize);
    return SaveEncoded(encoded, buffer, buffersize, useMemory, fullPathName, dataMemory);
}
