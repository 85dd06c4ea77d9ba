// Bayer demosaicing of platform images: size checks, dispatch by style and pattern, and the output
// image's construction and hand-over. The pixels are computed in RoBayer*.cpp.
#include <RoRer/RoAlgorithm.h>
#include <RoRer/RoBayer.h>

namespace
{
// The functions behind this type return nothing and check nothing, so every size, type and pattern
// test has to come before the call.
typedef void (*BayerFx)(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

struct Style
{
    BayerFx fx;
    kSize outputDivisor; // the output's width and height are the input's divided by this
    kSize widthMultiple; // the input width must be a multiple of this
    kSize minimumSize;   // and width and height at least this
};

const Style reduce = {xRoBayer_Reduce, 2, 8, 0};
// A minimum of 0 lets an empty image through: with height 0 the row loop never runs, and with
// width 0 each row returns at once.
const Style bilinear = {xRoBayer_Bilinear, 1, 2, 0};
// The minimum of 4 keeps the 5 x 5 filters inside the row: at width 2, pixel 0 would read column
// 2.
const Style gradient = {xRoBayer_Gradient, 1, 2, 4};

bool IsImage(kImage image)
{
    return kObject_Is(image, kTypeOf(kImage));
}

// The type tests come first and short-circuit, so sizes are read only from real images. With
// reduce, a 16 x 6 input needs an 8 x 3 output, while a 12 x 6 input is refused because 12 % 8 is
// 4.
bool Fits(kImage input, kImage output, const Style& style)
{
    if (!IsImage(input) || !IsImage(output) || kImage_PixelSize(input) != 1 || kImage_PixelSize(output) != 4)
        return false;

    const kSize width = kImage_Width(input), height = kImage_Height(input);

    return width % style.widthMultiple == 0 && height % 2 == 0 && width >= style.minimumSize &&
           height >= style.minimumSize && kImage_Width(output) == width / style.outputDivisor &&
           kImage_Height(output) == height / style.outputDivisor;
}

kStatus Run(kImage input, kImage output, const Style& style, kCfa pattern)
{
    if (!Fits(input, output, style))
        return kERROR_PARAMETER;

    const RoBayerPlane in = {(const k8u*)kImage_Data(input), kImage_Width(input), kImage_Height(input),
                             kImage_Stride(input)};
    const RoBgrxPlane out = {(k8u*)kImage_Data(output), kImage_Width(output), kImage_Height(output),
                             kImage_Stride(output)};

    style.fx(&in, pattern, &out);
    return kOK;
}

kStatus RunByCode(kImage input, kImage output, const Style& style)
{
    // Fits tests this again, but the pattern code is read from the input before Fits runs.
    if (!IsImage(input))
        return kERROR_PARAMETER;

    const kCfa pattern = kImage_Cfa(input);

    // One range test is enough because the four codes are consecutive, 1 to 4.
    if (pattern < kCFA_BAYER_BGGR || pattern > kCFA_BAYER_GRBG)
        return kERROR_PARAMETER;

    return Run(input, output, style, pattern);
}
} // namespace

kStatus RoAlgorithm_BayerDemosaicReduce(kImage input, kImage output)
{
    return RunByCode(input, output, reduce);
}

kStatus RoAlgorithm_BayerDemosaicBilinear(kImage input, kImage output)
{
    return RunByCode(input, output, bilinear);
}

kStatus RoAlgorithm_BayerDemosaicGradient(kImage input, kImage output)
{
    return RunByCode(input, output, gradient);
}

// These variants go straight to Run, so the input's own code is never read and cannot cause a
// refusal.
#define xRO_BAYER_VARIANT(STYLE, PATTERN, STYLE_RECORD, CODE)                                                      \
    kStatus RoAlgorithm_BayerDemosaic##STYLE##PATTERN(kImage input, kImage output)                                 \
    {                                                                                                              \
        return Run(input, output, STYLE_RECORD, CODE);                                                             \
    }
#define xRO_BAYER_VARIANTS(STYLE, STYLE_RECORD)                                                                    \
    xRO_BAYER_VARIANT(STYLE, Bggr, STYLE_RECORD, kCFA_BAYER_BGGR)                                                  \
    xRO_BAYER_VARIANT(STYLE, Gbrg, STYLE_RECORD, kCFA_BAYER_GBRG)                                                  \
    xRO_BAYER_VARIANT(STYLE, Rggb, STYLE_RECORD, kCFA_BAYER_RGGB)                                                  \
    xRO_BAYER_VARIANT(STYLE, Grbg, STYLE_RECORD, kCFA_BAYER_GRBG)

xRO_BAYER_VARIANTS(Reduce, reduce)
xRO_BAYER_VARIANTS(Bilinear, bilinear)
xRO_BAYER_VARIANTS(Gradient, gradient)

kStatus RoAlgorithm_Demosaic(kImage input, kImage* output, RoDemosaicStyle style, kAlloc allocator)
{
    kImage newImage = kNULL;
    kStatus status = kOK;

    if (output == kNULL || !IsImage(input) || kImage_PixelSize(input) != 1)
        return kERROR_PARAMETER;

    const kSize width = kImage_Width(input), height = kImage_Height(input);
    // This must agree with the outputDivisor of the style's record, or Fits refuses the image
    // constructed below.
    const kSize divisor = (style == RO_DEMOSAIC_STYLE_REDUCE) ? 2 : 1;

    // The reduce style's stricter width rule is left to Fits: a width of 12 passes here and fails
    // only after the new image exists.
    if (width % 2 != 0 || height % 2 != 0 || width < 4 || height < 4)
        return kERROR_PARAMETER;

    kCheck(kImage_Construct(&newImage, kTypeOf(kRgb), width / divisor, height / divisor, allocator));

    switch (style)
    {
    // An unknown pattern code is also found only in these calls, through RunByCode.
    case RO_DEMOSAIC_STYLE_REDUCE: status = RoAlgorithm_BayerDemosaicReduce(input, newImage); break;
    case RO_DEMOSAIC_STYLE_BILINEAR: status = RoAlgorithm_BayerDemosaicBilinear(input, newImage); break;
    case RO_DEMOSAIC_STYLE_GRADIENT: status = RoAlgorithm_BayerDemosaicGradient(input, newImage); break;
    default: status = kERROR_PARAMETER; break;
    }

    if (!kSuccess(status))
    {
        kDestroyRef(&newImage);
        *output = kNULL;
        return status;
    }

    // The old image is released only after the pixels are computed, so an input that is also the
    // old output stays readable until then.
    kDestroyRef(output);
    *output = newImage;
    return kOK;
}
