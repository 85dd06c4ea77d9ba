// The grey image binarised (histogram split, local mean or fixed level) and refined (morphology and removal
// of connected components by width, height or pixel count), then cropped to the characters with a border.
#include "OcrPipeline.h"

#include "CheckedCall.h"

#include <algorithm>

using Ocr::PixHolder;

namespace
{
// Histogram split of the valid pixels: the reserved grey 255 does not take part.
PixHolder SplitThreshold(PIX* grey)
{
    NUMA* histogram = pixGetGrayHistogram(grey, 1);
    l_int32 split = 0;

    if (!histogram)
        return nullptr;
    numaSetValue(histogram, numaGetCount(histogram) - 1, 0);
    numaSplitDistribution(histogram, 0.0f, &split, nullptr, nullptr, nullptr, nullptr, nullptr);
    numaDestroy(&histogram);
    return PixHolder(pixThresholdToBinary(grey, split));
}

// Each pixel against the mean of its valid neighbours, scaled by 1 / multiplier. A half window that comes out
// negative (an image under 3 pixels wide or high) or a multiplier that is not positive gives no threshold.
PixHolder LocalThreshold(const TbxSurfaceOcrAdvancedClass* obj, PIX* grey)
{
    l_int32 half = obj->halfWindowSize;

    half = std::min(half, (pixGetWidth(grey) - 1) / 2 - 1);
    half = std::min(half, (pixGetHeight(grey) - 1) / 2 - 1);
    if (half < 0 || !(obj->thresholdMultiplier > 0))
        return nullptr;

    PixHolder mean = ComputeLocalThreshold(grey, half, half, false);
    if (!mean)
        return nullptr;
    pixMultConstantGray(mean.get(), 1.0f / (l_float32)obj->thresholdMultiplier);
    return PixHolder(pixVarThresholdToBinary(grey, mean.get()));
}

// Clears the pixels of one connected component.
void ClearComponent(PIX* binary, PIXA* components, l_int32 index, l_int32 x, l_int32 y)
{
    PIX* component = pixaGetPix(components, index, L_CLONE);

    pixPaintThroughMask(binary, component, x, y, 0);
    pixDestroy(&component);
}

// Removes the components whose bounding-box width (or height) lies outside [low, high].
void FilterComponentsBySide(PIX* binary, bool byWidth, l_int32 low, l_int32 high)
{
    PIXA* components = nullptr;
    BOXA* boxes = pixConnComp(binary, &components, 8);

    boxaDestroy(&boxes);
    for (l_int32 i = 0; i < pixaGetCount(components); ++i)
    {
        l_int32 x = 0, y = 0, width = 0, height = 0;

        pixaGetBoxGeometry(components, i, &x, &y, &width, &height);
        const l_int32 side = byWidth ? width : height;
        if (side < low || side > high)
            ClearComponent(binary, components, i, x, y);
    }
    pixaDestroy(&components);
}

// Removes the components whose bounding box holds fewer than low or more than high foreground pixels of the
// current image (other components' pixels inside the box count, pixels cleared already do not).
void FilterComponentsByArea(PIX* binary, l_int32 low, l_int32 high)
{
    PIXA* components = nullptr;
    BOXA* boxes = pixConnComp(binary, &components, 8);

    for (l_int32 i = 0; i < boxaGetCount(boxes); ++i)
    {
        BOX* box = boxaGetBox(boxes, i, L_CLONE);
        l_int32 count = 0;

        pixCountPixelsInRect(binary, box, &count, nullptr);
        boxDestroy(&box);
        if (count < low || count > high)
        {
            l_int32 x = 0, y = 0;
            pixaGetBoxGeometry(components, i, &x, &y, nullptr, nullptr);
            ClearComponent(binary, components, i, x, y);
        }
    }
    boxaDestroy(&boxes);
    pixaDestroy(&components);
}

void ApplyFilter(PIX* binary, const RefineFilter& filter)
{
    switch (filter.type)
    {
    case OCR_FILTER_CLOSE:
        pixCloseBrickDwa(binary, binary, filter.kernelSizeX, filter.kernelSizeY);
        break;
    case OCR_FILTER_OPEN:
        pixOpenBrickDwa(binary, binary, filter.kernelSizeX, filter.kernelSizeY);
        break;
    case OCR_FILTER_ERODE:
        pixErodeBrickDwa(binary, binary, filter.kernelSizeX, filter.kernelSizeY);
        break;
    case OCR_FILTER_DILATE:
        pixDilateBrickDwa(binary, binary, filter.kernelSizeX, filter.kernelSizeY);
        break;
    case OCR_FILTER_WIDTH_RANGE:
        FilterComponentsBySide(binary, true, filter.minWidth, filter.maxWidth);
        break;
    case OCR_FILTER_HEIGHT_RANGE:
        FilterComponentsBySide(binary, false, filter.minHeight, filter.maxHeight);
        break;
    case OCR_FILTER_AREA_RANGE:
        FilterComponentsByArea(binary, filter.minArea, filter.maxArea);
        break;
    default:
        ToolRaise("RefineBinary", kERROR_UNIMPLEMENTED);
    }
}
} // namespace

PixHolder ApplyThreshold(const TbxSurfaceOcrAdvancedClass* obj, PIX* grey)
{
    if (!grey)
        return nullptr;

    switch (obj->thresholdMode)
    {
    case OCR_THRESHOLD_OTSU:
        return SplitThreshold(grey);
    case OCR_THRESHOLD_LOCAL:
        return LocalThreshold(obj, grey);
    case OCR_THRESHOLD_FIXED:
        return PixHolder(pixThresholdToBinary(grey, 255 - obj->threshold));
    default:
        return nullptr;
    }
}

PixHolder ComputeLocalThreshold(PIX* grey, l_int32 halfWidth, l_int32 halfHeight, bool hasBorder)
{
    const l_int32 depth = pixGetDepth(grey);
    PixHolder bordered(hasBorder ? pixClone(grey)
                                 : pixAddBorderGeneral(grey, halfWidth + 1, halfWidth + 1, halfHeight + 1,
                                                       halfHeight + 1, Ocr::noData));
    if (!bordered)
        return nullptr;

    // Where the data is, and its integral image.
    PixHolder valid(pixThresholdToBinary(bordered.get(), Ocr::noData));
    PixHolder validSums(valid ? pixBlockconvAccum(valid.get()) : nullptr);

    // The values with "no data" as 0, and their integral image.
    l_int32 width = 0, height = 0;
    l_uint8** lines = pixSetupByteProcessing(bordered.get(), &width, &height);
    if (!lines)
        return nullptr;
    for (l_int32 i = 0; i < height; ++i)
        std::replace(lines[i], lines[i] + width, Ocr::noData, (l_uint8)0);
    pixCleanupByteProcessing(bordered.get(), lines);
    PixHolder sums(pixBlockconvAccum(bordered.get()));

    const l_int32 outWidth = width - 2 * halfWidth - 2;
    const l_int32 outHeight = height - 2 * halfHeight - 2;
    if (!validSums || !sums || outWidth <= 1 || outHeight <= 1)
        return nullptr;
    PixHolder result(pixCreate(outWidth, outHeight, depth));
    if (!result)
        return nullptr;

    const l_int32 spanX = 2 * halfWidth + 1;
    const l_int32 spanY = 2 * halfHeight + 1;
    const l_int32 sumsWpl = pixGetWpl(sums.get());
    const l_int32 validWpl = pixGetWpl(validSums.get());
    const l_int32 resultWpl = pixGetWpl(result.get());
    const l_uint32* s = pixGetData(sums.get());
    const l_uint32* v = pixGetData(validSums.get());
    l_uint32* out = pixGetData(result.get());

    for (l_int32 i = 0; i < outHeight; ++i)
    {
        const l_uint32* sTop = s + i * sumsWpl;
        const l_uint32* sBottom = s + (i + spanY) * sumsWpl;
        const l_uint32* vTop = v + i * validWpl;
        const l_uint32* vBottom = v + (i + spanY) * validWpl;
        l_uint32* line = out + i * resultWpl;

        for (l_int32 j = 0; j < outWidth; ++j)
        {
            const l_int32 sum = (l_int32)(sBottom[j + spanX] + sTop[j] - sBottom[j] - sTop[j + spanX]);
            const l_int32 count = (l_int32)(vBottom[j + spanX] + vTop[j] - vBottom[j] - vTop[j + spanX]);
            const l_float32 factor = count != 0 ? (l_float32)(1.0 / count) : 1.0f;
            const l_int32 mean = (l_int32)(factor * (l_float32)sum);

            if (depth == 8)
                SET_DATA_BYTE(line, j, count == 0 ? 0 : (mean & 0xFF));
            else
                line[j] = (l_uint32)mean;
        }
    }
    return result;
}

void RefineBinary(const TbxSurfaceOcrAdvancedClass* obj, PixHolder& binary)
{
    if (!binary)
        return;

    for (k32s i = 0; i < obj->filterCount; ++i)
        ApplyFilter(binary.get(), obj->filters[i]);

    PIX* cropped = nullptr;
    pixClipBoxToForeground(binary.get(), nullptr, &cropped, nullptr);
    binary.reset(cropped ? pixAddBorder(cropped, obj->borderSize, 0) : nullptr);
    pixDestroy(&cropped);
}
