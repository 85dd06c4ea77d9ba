// The region's heights or intensities as an 8-bit grey image, resampled to square pixels, and handed to
// Leptonica.
#include "OcrPipeline.h"

#include "CheckedCall.h"

#include <Basis/Data/kArray2.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <algorithm>
#include <cstring>

using Ocr::Holder;
using Ocr::PixHolder;

namespace
{
// Turns the part of a surface message under the region's bounding box into grey pixels for
// recognition. ExtractInput masks the values and either stretches the heights through
// NormalizeHeightmap or takes over the intensities; ResizeArray8 evens out the pixel spacing, and
// Array8uToPix copies an image into Leptonica's layout. The steps share one rule: grey 255
// (Ocr::noData) marks a missing pixel, and valid pixels stay within 0 to 254. Failed calls and
// boxes off the surface leave through ToolCheckCall and ToolRaise.
constexpr k16s noHeight = -32768;

// The box must lie on the surface: its rows are read directly.
void CheckBoxOnSurface(const Tvl::Rect2d<int>& box, kArray2 surface)
{
    // Negative corners are tested first, because the casts to kSize would turn them into huge
    // numbers. ExtractInput calls this only with a width and height above zero. A box at x = 600
    // of width 50 on 640 columns gives 650 > 640 and raises.
    if (box.x < 0 || box.y < 0 || (kSize)box.x + (kSize)box.width > kArray2_Length(surface, 1) ||
        (kSize)box.y + (kSize)box.height > kArray2_Length(surface, 0))
        ToolRaise("ExtractInput", kERROR_PARAMETER);
}

Holder NewArray(kType type, kSize rows, kSize columns, kAlloc allocator, const kChar* function)
{
    Holder array;
    ToolCheckCall(function, kArray2_Construct(&array, type, rows, columns, allocator));
    return array;
}

// A blend of two grey values, 255 when either is.
k8u Blend(k8u a, k8u c, k64f t)
{
    if (a == Ocr::noData || c == Ocr::noData)
        return Ocr::noData;
    // Both values are at most 254 here, so the mix cannot reach 255 and pass for no data. Adding
    // 0.5 rounds to the nearest grey: 100 and 201 at t = 0.25 give 125.25, stored as 125.
    return (k8u)(k32s)(a * (1.0 - t) + c * t + 0.5);
}
} // namespace

Holder ExtractInput(TbxSurfaceOcrAdvancedClass* obj, TbxToolInput input, kPoint3d64f* origin,
                    kPoint3d64f* labelPosition)
{
    const kChar* const function = "ExtractInput";
    TbxTool tool = (TbxTool)obj;
    RvSurfaceMsg message = kNULL;

    ToolCheckCall(function, TbxToolInput_InputDataAt(input, 0, obj->source, &message));
    const kPoint3d64f offset = *RvSurfaceMsg_OffsetWithRef(message);
    const kPoint3d64f scale = *RvSurfaceMsg_Scale(message);
    const Tvl::ROI& roi = obj->region.GetROI();
    const Tvl::Rect2d<int>& box = roi.GetBoundingBox();

    *origin = {box.x * scale.x + offset.x, box.y * scale.y + offset.y, offset.z};
    *labelPosition = *origin;

    // The extremes start crossed: without a valid height, minHeight stays above maxHeight, which
    // NormalizeHeightmap tests for.
    k16s maxHeight = -32768;
    k16s minHeight = 32767;
    // Stays as constructed for an empty box, or when intensity is asked for and the message has
    // none.
    Holder result;

    if (box.width > 0 && box.height > 0)
    {
        const kArray2 heights = RvSurfaceMsg_PointsArray(message, 0);
        const kSize rows = (kSize)box.height;
        const kSize columns = (kSize)box.width;
        kArray2 mask = roi.GetMask();
        kAlloc allocator = TbxTool_MessageAlloc(tool);

        CheckBoxOnSurface(box, heights);
        // A height without data counts as outside the region, however the mask was made.
        auto inside = [](k8u maskValue, k16s height) { return maskValue != 0 && height != noHeight; };
        auto heightRow = [&](kSize r) { return kArray2_DataAtT(heights, box.y + (kSSize)r, box.x, k16s); };
        // The mask covers just the box, so its rows start at column 0, while the surface's rows
        // start at box.x.
        auto maskRow = [&](kSize r) { return kArray2_DataAtT(mask, (kSSize)r, 0, k8u); };

        // A pass of its own, because the inversion and the grey scale both need the final extremes
        // before a pixel can be written.
        for (kSize r = 0; r < rows; ++r)
        {
            const k16s* row = heightRow(r);
            const k8u* in = maskRow(r);
            for (kSize c = 0; c < columns; ++c)
            {
                const bool valid = inside(in[c], row[c]);
                // An invalid pixel offers the starting value, which leaves the extremes as they
                // are.
                maxHeight = std::max<k16s>(maxHeight, valid ? row[c] : (k16s)-32768);
                minHeight = std::min<k16s>(minHeight, valid ? row[c] : (k16s)32767);
            }
        }

        if (obj->dataType == OCR_DATA_HEIGHTMAP)
        {
            // Raised characters turn into the lowest heights: max + min - h.
            const k32s sum = obj->lightOnDark ? maxHeight + minHeight : 0;
            // With heights from 100 to 300, 120 becomes 400 - 120 = 280. The inverted heights span
            // the same range, so minHeight and maxHeight still hold for NormalizeHeightmap.
            const k32s sign = obj->lightOnDark ? -1 : 1;
            // Pixels outside the region are stored as noHeight in this copy, so NormalizeHeightmap
            // needs no mask.
            Holder values = NewArray(kTypeOf(k16s), rows, columns, allocator, function);
            for (kSize r = 0; r < rows; ++r)
            {
                const k16s* row = heightRow(r);
                const k8u* in = maskRow(r);
                k16s* out = kArray2_DataAtT(values.Get(), (kSSize)r, 0, k16s);
                for (kSize c = 0; c < columns; ++c)
                    out[c] = inside(in[c], row[c]) ? (k16s)(sum + sign * row[c]) : noHeight;
            }
            result = NormalizeHeightmap(values.Get(), minHeight, maxHeight, allocator);
        }
        else if (obj->dataType == OCR_DATA_INTENSITY && RvSurfaceMsg_HasIntensity(message))
        {
            const kArray2 intensity = RvSurfaceMsg_IntensityArray(message, 0);
            result = NewArray(kTypeOf(k8u), rows, columns, allocator, function);
            for (kSize r = 0; r < rows; ++r)
            {
                const k8u* row = kArray2_DataAtT(intensity, box.y + (kSSize)r, box.x, k8u);
                const k16s* height = heightRow(r);
                const k8u* in = maskRow(r);
                k8u* out = kArray2_DataAtT(result.Get(), (kSSize)r, 0, k8u);
                for (kSize c = 0; c < columns; ++c)
                {
                    // Intensities are not stretched to the full range. An inverted 200 becomes 55;
                    // an inverted 0 becomes 255 and is lowered to 254, since 255 is kept for no
                    // data.
                    const k32s value = obj->lightOnDark ? 255 - row[c] : row[c];
                    out[c] = inside(in[c], height[c]) ? (k8u)std::min(254, value) : Ocr::noData;
                }
            }
        }
    }

    // The mask test rejects -32768, so finding it here means that there was no valid height. The
    // maximum is that of the original heights, even when the image was inverted.
    labelPosition->z = maxHeight == -32768 ? 0.0 : maxHeight * scale.z + offset.z;
    return result;
}

Holder NormalizeHeightmap(kArray2 heights, k16s minHeight, k16s maxHeight, kAlloc allocator)
{
    const kChar* const function = "NormalizeHeightmap";
    Holder grey =
        NewArray(kTypeOf(k8u), kArray2_Length(heights, 0), kArray2_Length(heights, 1), allocator, function);

    // No height in the region: every pixel is "no data", so that no threshold makes any of it foreground.
    if (minHeight > maxHeight)
    {
        ToolCheckCall(function, kMemSet(kArray2_Data(grey.Get()), Ocr::noData, kArray2_DataSize(grey.Get())));
        return grey;
    }
    // A flat region would divide by zero. With the minimum one lower, its pixels all become 254.
    // The subtraction cannot overflow, as a valid height is at least -32767.
    if (minHeight == maxHeight)
        minHeight = (k16s)(minHeight - 1);

    const k32f low = (k32f)minHeight;
    const k32f range = (k32f)maxHeight - low;
    const k16s* in = kArray2_DataT(heights, k16s);
    k8u* out = kArray2_DataT(grey.Get(), k8u);

    // Branch-free, so that the loop runs on vectors.
    const kSize count = kArray2_Count(heights);
    for (kSize i = 0; i < count; ++i)
    {
        // Multiplying first keeps the product exact (at most 254 * 65535, below 2^24), so the
        // maximum maps to exactly 254. For noHeight the result is negative but fits k32s, and the
        // next line discards it.
        const k32s value = (k32s)(254.0f * ((k32f)in[i] - low) / range);
        out[i] = in[i] == noHeight ? Ocr::noData : (k8u)value;
    }
    return grey;
}

Holder ResizeArray8(kArray2 image, k64f scaleFactor, kPoint3d64f* spacing)
{
    const kChar* const function = "ResizeArray8";
    const kSize rows = kArray2_Length(image, 0);
    const kSize columns = kArray2_Length(image, 1);
    const kPoint3d64f old = *spacing;

    // The finer of the two spacings serves both axes, so no axis loses detail before scaling.
    // Spacings 0.1 and 0.2 with factor 2 give 0.05: dx = 0.5 and dy = 0.25, and 100 columns by 50
    // rows become 200 by 200.
    spacing->x = spacing->y = std::min(old.x, old.y);
    if (scaleFactor > 0)
    {
        spacing->x /= scaleFactor;
        spacing->y /= scaleFactor;
    }
    const k64f dx = spacing->x / old.x;
    const k64f dy = spacing->y / old.y;
    const kSize newColumns = (kSize)(columns / dx);
    const kSize newRows = (kSize)(rows / dy);

    // Along the rows.
    Holder across = NewArray(kTypeOf(k8u), rows, newColumns, kAlloc_App(), function);
    for (kSize r = 0; r < rows; ++r)
    {
        const k8u* in = kArray2_DataAtT(image, (kSSize)r, 0, k8u);
        k8u* out = kArray2_DataAtT(across.Get(), (kSSize)r, 0, k8u);
        k64f p = 0;

        for (kSize c = 0; c < newColumns; ++c, p += dx)
        {
            const kSize i = (kSize)p;
            // The position p is a running sum, so rounding errors add up; this stops a read past
            // the row's end.
            if (i >= columns)
                ToolRaise(function, kERROR);
            out[c] = i + 1 < columns ? Blend(in[i], in[i + 1], p - (k64f)i) : Ocr::noData;
        }
    }

    // Down the columns.
    Holder result = NewArray(kTypeOf(k8u), newRows, newColumns, kAlloc_App(), function);
    k64f q = 0;
    for (kSize r = 0; r < newRows; ++r, q += dy)
    {
        const kSize j = (kSize)q;
        k8u* out = kArray2_DataAtT(result.Get(), (kSSize)r, 0, k8u);

        if (j >= rows)
            ToolRaise(function, kERROR);
        const k8u* upper = kArray2_DataAtT(across.Get(), (kSSize)j, 0, k8u);
        // At q = 1.5, rows 1 and 2 count half each. The last source row has no row below it and is
        // copied unblended.
        if (j + 1 < rows)
        {
            const k8u* lower = kArray2_DataAtT(across.Get(), (kSSize)j + 1, 0, k8u);
            for (kSize c = 0; c < newColumns; ++c)
                out[c] = Blend(upper[c], lower[c], q - (k64f)j);
        }
        else
            ToolCheckCall(function, kMemCopy(out, upper, newColumns));
    }
    return result;
}

PixHolder Array8uToPix(kArray2 image)
{
    const l_int32 rows = (l_int32)kArray2_Length(image, 0);
    const l_int32 columns = (l_int32)kArray2_Length(image, 1);

    // An empty image gives a null holder, as does a failed pixCreate, so the caller has to test
    // the result.
    if (rows == 0 || columns == 0)
        return nullptr;

    PixHolder pix(pixCreate(columns, rows, 8));
    if (!pix)
        return nullptr;

    // Leptonica keeps pixel n of a line at byte n ^ 3 of its 32-bit words: the row's bytes are copied and each
    // word's bytes reversed.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the byte order within words is little-endian");
    const l_int32 wordsPerLine = pixGetWpl(pix.get());
    l_uint32* data = pixGetData(pix.get());
    for (l_int32 r = 0; r < rows; ++r)
    {
        l_uint32* line = data + r * wordsPerLine;
        // Lines are padded to whole words: 10 pixels take 3 words, so the copy fits. The swap
        // covers the last, partly filled word too and moves pixel 8 to byte 11.
        memcpy(line, kArray2_DataAtT(image, r, 0, k8u), (size_t)columns);
        for (l_int32 w = 0; w < wordsPerLine; ++w)
            line[w] = __builtin_bswap32(line[w]);
    }
    return pix;
}
