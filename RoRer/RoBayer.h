/*
 * The demosaicing computations on plain pixel buffers, behind RoAlgorithm_Demosaic and its variants.
 * They check nothing: the callers have checked sizes, pattern codes and pixel sizes.
 *
 * The pattern code names the colours of the top-left 2 x 2 cell (1 BGGR, 2 GBRG, 3 RGGB, 4 GRBG);
 * the cell repeats over the image. Colour pixels are four bytes, in memory order b, g, r, x.
 */
#ifndef RO_RER_RO_BAYER_H
#define RO_RER_RO_BAYER_H

#include <Basis/BasisDef.h>

kBeginHeader()

/* One sample per pixel; row y starts at data + y * stride. */
typedef struct RoBayerPlane
{
    const k8u* data;
    kSize width;
    kSize height;
    kSize stride;
} RoBayerPlane;

/* Four bytes per pixel (b, g, r, x); row y starts at data + y * stride. */
typedef struct RoBgrxPlane
{
    k8u* data;
    kSize width;
    kSize height;
    kSize stride;
} RoBgrxPlane;

/* One colour pixel per 2 x 2 cell: its red, its blue and the mean of its greens rounded down; x = 0.
   The output is width / 2 by height / 2; the input's width and height are even. */
void xRoBayer_Reduce(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

/* Bilinear interpolation of the two missing colours; each pixel keeps its own sample; x = 0. The
   missing row beyond the first and the last row is mirrored. Same size, even width and height. */
void xRoBayer_Bilinear(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

/* The same as xRoBayer_Bilinear, one pixel at a time everywhere: the reference of its vector path. */
void xRoBayer_BilinearPerPixel(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

/* Gradient-corrected linear interpolation with 5 x 5 filters (weights in eighths); each pixel keeps
   its own sample; the x byte is not written. Same size, even width and height of at least 4. The inner
   columns use 256-bit vectors where the processor has AVX2, else 128-bit ones; both give the same bytes. */
void xRoBayer_Gradient(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

/* The same as xRoBayer_Gradient with 128-bit vectors only, whatever the processor offers beyond them. */
void xRoBayer_GradientNarrow(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

/* The same as xRoBayer_Gradient, one pixel at a time everywhere: the reference of its vector path. */
void xRoBayer_GradientPerPixel(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output);

kEndHeader()

#endif
