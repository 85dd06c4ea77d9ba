// The character recognition tool's image pipeline: the region's heights or intensities as an 8-bit image
// (grey 255 reserved for "no data", valid pixels 0..254), resampled to square pixels, binarised and refined to
// the 1-bit image the engine reads.
#ifndef TBX_SURFACE_OCR_PIPELINE_H
#define TBX_SURFACE_OCR_PIPELINE_H

#include "TbxSurfaceOcrAdvanced.h"

#include <RoApi/Object.h>
#include <leptonica/allheaders.h>

#include <memory>

namespace Ocr
{
using Holder = Ro::Object<kObject>;

struct PixDeleter
{
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
// A Leptonica image owned by the frame.
using PixHolder = std::unique_ptr<PIX, PixDeleter>;

// Grey value of a pixel outside the region or without data.
constexpr k8u noData = 255;
} // namespace Ocr

/* Input (grey image of the region). */

// The region's 8-bit image (message allocator), or an empty holder when the region box is empty or the
// intensity is asked of a surface without it. origin: the box's first pixel (z the surface's offset);
// labelPosition: the same in x and y at the highest height in the region (0 with none).
Ocr::Holder ExtractInput(TbxSurfaceOcrAdvancedClass* obj, TbxToolInput input, kPoint3d64f* origin,
                         kPoint3d64f* labelPosition);
// Heights between min and max as grey 0..254 (-32768 as 255); all 255 when min > max (no height).
Ocr::Holder NormalizeHeightmap(kArray2 heights, k16s minHeight, k16s maxHeight, kAlloc allocator);
// Resampled to square pixels of the smaller spacing, divided by the scale factor when it is positive; a blend
// that touches grey 255 stays 255. spacing is updated (z unchanged).
Ocr::Holder ResizeArray8(kArray2 image, k64f scaleFactor, kPoint3d64f* spacing);
// The same grey values as an 8-bit Leptonica image (none for an image without pixels).
Ocr::PixHolder Array8uToPix(kArray2 image);

/* Binarisation and refinement (1 = foreground = character). */

// By the threshold mode; no image for an unknown mode, or when a step gives none.
Ocr::PixHolder ApplyThreshold(const TbxSurfaceOcrAdvancedClass* obj, PIX* grey);
// The mean of the valid (non-255) pixels in a (2 halfWidth + 1) x (2 halfHeight + 1) window around each pixel;
// none for an image less than 2 pixels wide or high, or when a step fails.
Ocr::PixHolder ComputeLocalThreshold(PIX* grey, l_int32 halfWidth, l_int32 halfHeight, bool hasBorder);
// The filters in use, then the image cropped to its foreground with a background border of borderSize
// pixels; none when nothing is foreground. An unknown filter kind raises (-996, "RefineBinary").
void RefineBinary(const TbxSurfaceOcrAdvancedClass* obj, Ocr::PixHolder& binary);

#endif
