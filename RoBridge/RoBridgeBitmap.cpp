// Windows bitmaps of a surface (coloured heights, or raw 16-bit heights) and of a surface intensity
// message, and the XML of a surface's resolutions and offsets.
#include <RoBridge/RoBridgePicture.h>

#include <cstdint>

using namespace RoBridgePicture;

namespace
{
// 14 bytes of file header and 40 of information header.
constexpr k32u kHeaderBytes = 54; // file header and information header
// One 4-byte entry for each value of an 8-bit pixel; with it the pixels start at 54 + 1024 = 1078.
constexpr k32u kPaletteBytes = 256 * 4;

// Sizes of a bitmap's pixel rows; each row is padded with zeros to a multiple of 4 bytes.
struct BitmapLayout
{
    k32u width;
    k32u rows;
    k32u rowBytes; // pixels and padding
    k32u pixelOffset;
    k32u imageSize;
};

// The layout of width x rows pixels of the size, refused (kERROR_PARAMETER) when the file would not fit
// the format's 32-bit sizes.
kStatus Layout(kSize width, kSize rows, k32u bytesPerPixel, k32u pixelOffset, BitmapLayout* layout)
{
    // Widened to 64 bits before multiplying, so the size checks below see the true size of a width
    // they accept.
    uint64_t pixelBytes = (uint64_t)width * bytesPerPixel;
    // Example: 5 pixels of 3 bytes give 15, and (4 - 3) % 4 adds 1 to make 16. The outer remainder
    // turns a padding of 4 into 0 when the row already fits.
    uint64_t rowBytes = pixelBytes + (4 - pixelBytes % 4) % 4;
    // Dividing the remaining room by rows avoids an overflowing product, and testing rows first
    // avoids dividing by zero. Subtracting pixelOffset guarantees that pixelOffset + imageSize
    // also fits 32 bits, which WriteHeader and the save functions rely on.
    if (width > INT32_MAX || rows > INT32_MAX || rowBytes > UINT32_MAX ||
        (rows && rowBytes > (UINT32_MAX - pixelOffset) / rows))
        return kERROR_PARAMETER;

    *layout = {(k32u)width, (k32u)rows, (k32u)rowBytes, pixelOffset, (k32u)(rowBytes * rows)};
    return kOK;
}

// Shifts write the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(k8u* at, k16u value)
{
    at[0] = (k8u)value;
    at[1] = (k8u)(value >> 8);
}

void Put32(k8u* at, k32u value)
{
    Put16(at, (k16u)value);
    Put16(at + 2, (k16u)(value >> 16));
}

// The file header and the information header (no compression, no resolution, every colour important).
kStatus WriteHeader(Output* output, const BitmapLayout& layout, k16u bitsPerPixel)
{
    // The bytes not named here start as zero, which covers the reserved, compression, resolution
    // and colour count fields.
    k8u header[kHeaderBytes] = {'B', 'M'};
    Put32(header + 2, layout.pixelOffset + layout.imageSize);
    Put32(header + 10, layout.pixelOffset);
    Put32(header + 14, 40);
    Put32(header + 18, layout.width);
    // In this format a positive row count means that the first stored row is the bottom one, which
    // is why WriteRows can reverse the source.
    Put32(header + 22, layout.rows);
    Put16(header + 26, 1);
    Put16(header + 28, bitsPerPixel);
    Put32(header + 34, layout.imageSize);
    return WriteOutput(output, header, sizeof(header));
}

// Writes the pixel rows, each filled by fill(source row, row bytes) and padded; bottomUp writes the
// source's last row first.
template <typename FillRow>
kStatus WriteRows(Output* output, const BitmapLayout& layout, bool bottomUp, FillRow fill)
{
    // Asks for at least one byte so that an empty surface still gets a buffer. The fills write
    // only pixel bytes, so the zeroed padding stays zero while the buffer is reused for each row.
    k8u* row = kNULL;
    kCheck(kMemAllocZero(layout.rowBytes ? layout.rowBytes : 1, &row));

    kStatus status = kOK;
    // The first failed write ends the loop, and control still reaches the release of the row
    // buffer.
    for (k32u i = 0; kSuccess(status) && i < layout.rows; ++i)
    {
        // With 3 rows, bottomUp reads source rows 2, 1, 0.
        k32u source = bottomUp ? layout.rows - 1 - i : i;
        if (layout.width)
            fill(source, row);
        status = WriteOutput(output, row, layout.rowBytes);
    }
    kMemFree(row);
    return status;
}

kStatus WriteSurfaceBitmap(Output* output, RoSurfaceMsg surface, const BitmapLayout& layout, kBool picture,
                           kBool autoColorSCale, k64f colorScaleMax, k64f colorScaleMin)
{
    kCheck(WriteHeader(output, layout, picture ? 24 : 16));
    if (!picture)
        return WriteRows(output, layout, false, [&](k32u source, k8u* row) {
            const k16s* heights = RoSurfaceMsg_RowAt(surface, source);
            // The cast keeps the height's bits, so -1 is written as FF FF.
            for (k32u i = 0; i < layout.width; ++i)
                Put16(row + 2 * i, (k16u)heights[i]);
        });

    ColorRamp ramp;
    // The ramp needs the value range of the whole surface, so it is prepared once before the rows;
    // a failure here returns with the header already written.
    kCheck(ramp.Init(PictureRange(surface, autoColorSCale, colorScaleMax, colorScaleMin)));
    return WriteRows(output, layout, true, [&](k32u source, k8u* row) {
        const k16s* heights = RoSurfaceMsg_RowAt(surface, source);
        for (k32u i = 0; i < layout.width; ++i)
        {
            // The format stores blue, green, red, so the ramp's low byte is blue: 0x112233 is
            // written as 33 22 11.
            k32u color = ramp(heights[i]);
            row[3 * i] = (k8u)color;
            row[3 * i + 1] = (k8u)(color >> 8);
            row[3 * i + 2] = (k8u)(color >> 16);
        }
    });
}

kStatus WriteIntensityBitmap(Output* output, RoSurfaceIntensityMsg intensity, const BitmapLayout& layout,
                             kBool picture)
{
    k8u palette[kPaletteBytes] = {};
    // Repeats the index in three bytes to make a grey: 128 gives 0x808080, stored as 80 80 80 00.
    for (k32u i = 0; i < 256; ++i)
        Put32(palette + 4 * i, i * 0x010101u);

    kCheck(WriteHeader(output, layout, 8));
    kCheck(WriteOutput(output, palette, sizeof(palette)));
    // Here picture selects only the row order; the pixel format is the same either way.
    return WriteRows(output, layout, picture, [&](k32u source, k8u* row) {
        // Copies width bytes and not rowBytes, so it neither reads past the source pixels nor
        // overwrites the padding.
        kMemCopy(row, RoSurfaceIntensityMsg_RowAt(intensity, source), layout.width);
    });
}
} // namespace

kStatus SurfaceBitmap_Save(RoSurfaceMsg surfaceMsg, kBool picture, kBool useMemory, const kChar* fullPathName,
                           kMemory* dataMemory, kBool autoColorSCale, k64f colorScaleMax, k64f colorScaleMin)
{
    BitmapLayout layout;
    Output output;

    // Cleared first so that a refused layout leaves the caller with null and not an old handle.
    if (dataMemory)
        *dataMemory = kNULL;
    // The 3 or 2 bytes per pixel must match the 24 or 16 bits that WriteSurfaceBitmap puts in the
    // header.
    kCheck(Layout(RoSurfaceMsg_Width(surfaceMsg), RoSurfaceMsg_Length(surfaceMsg), picture ? 3 : 2, kHeaderBytes,
                  &layout));
    kStatus status = OpenOutput(&output, useMemory, fullPathName, layout.pixelOffset + layout.imageSize);
    if (kSuccess(status))
        status = WriteSurfaceBitmap(&output, surfaceMsg, layout, picture, autoColorSCale, colorScaleMax, colorScaleMin);
    // Reached after a failed open or write too, with the status passed in.
    return CloseOutput(&output, status, dataMemory);
}

kStatus SurfaceIntensityBitmap_Save(RoSurfaceIntensityMsg surfaceIntensityMsg, kBool picture, kBool useMemory,
                                    const kChar* fullPathName, kMemory* dataMemory)
{
    BitmapLayout layout;
    Output output;

    if (dataMemory)
        *dataMemory = kNULL;
    // The palette counts towards the pixel offset, so WriteIntensityBitmap must write it between
    // header and rows.
    kCheck(Layout(RoSurfaceIntensityMsg_Width(surfaceIntensityMsg), RoSurfaceIntensityMsg_Length(surfaceIntensityMsg),
                  1, kHeaderBytes + kPaletteBytes, &layout));
    kStatus status = OpenOutput(&output, useMemory, fullPathName, layout.pixelOffset + layout.imageSize);
    if (kSuccess(status))
        status = WriteIntensityBitmap(&output, surfaceIntensityMsg, layout, picture);
    return CloseOutput(&output, status, dataMemory);
}

kStatus SurfaceBitmap_SaveMeta(RoSurfaceMsg surfaceMsg, kBool useMemory, const kChar* fullPathName,
                               kMemory* dataMemory)
{
    kXml xml = kNULL;
    kXmlItem root = kNULL;

    kStatus status = kXml_Construct(&xml, kNULL);
    if (!kSuccess(status))
        return status;

    // The chain stops at the first failure and keeps its status, so an incomplete document is not
    // written. Resolutions and offsets have different divisors: 50000 becomes 0.05, and an offset
    // of 1500 becomes 1.5.
    if (kSuccess(status = kXml_AddItem(xml, kNULL, "Root", &root)) &&
        kSuccess(status = kXml_SetChild64f(xml, root, "XResolution", RoSurfaceMsg_XResolution(surfaceMsg) / 1000000.0)) &&
        kSuccess(status = kXml_SetChild64f(xml, root, "YResolution", RoSurfaceMsg_YResolution(surfaceMsg) / 1000000.0)) &&
        kSuccess(status = kXml_SetChild64f(xml, root, "ZResolution", RoSurfaceMsg_ZResolution(surfaceMsg) / 1000000.0)) &&
        kSuccess(status = kXml_SetChild64f(xml, root, "XOffset", RoSurfaceMsg_XOffset(surfaceMsg) / 1000.0)) &&
        kSuccess(status = kXml_SetChild64f(xml, root, "YOffset", RoSurfaceMsg_YOffset(surfaceMsg) / 1000.0)) &&
        kSuccess(status = kXml_SetChild64f(xml, root, "ZOffset", RoSurfaceMsg_ZOffset(surfaceMsg) / 1000.0)))
        status = RoBridgeXml_Write(xml, useMemory, fullPathName, dataMemory);

    kObject_Destroy(xml);
    return status;
}
