/*
 * Bayer demosaicing: a raw image of one 8-bit sample per pixel, behind a colour filter whose top-left
 * 2 x 2 cell the image's colour-filter-array code names (kCFA_BAYER_BGGR 1, GBRG 2, RGGB 3, GRBG 4),
 * becomes an image of kRgb pixels (b, g, r, x) in one of three styles:
 *   RO_DEMOSAIC_STYLE_REDUCE    one colour pixel per 2 x 2 cell (half width and height);
 *   RO_DEMOSAIC_STYLE_BILINEAR  bilinear interpolation of the missing colours;
 *   RO_DEMOSAIC_STYLE_GRADIENT  gradient-corrected linear interpolation with 5 x 5 filters.
 * In the last two each pixel keeps its own sample. Rows are addressed through each image's stride,
 * so images with padded rows are handled too. Nothing here keeps state or locks.
 */
#ifndef RO_RER_RO_ALGORITHM_H
#define RO_RER_RO_ALGORITHM_H

#include <RoRer/RoDef.h>
#include <Basis/Data/kImage.h>

kBeginHeader()

/* Builds a new colour image from input (1-byte pixels, even width and height of at least 4) and hands
   it over through output, destroying the image output held before. kERROR_PARAMETER for another
   input, an unknown pattern code or style, or an input width that is not a multiple of 8 in reduce
   style; a failure to construct the image is passed up. Before the image is constructed a failure
   leaves output untouched; after it, the new image is destroyed and output set to null (the image it
   held before is not destroyed). */
kStatus RoAlgorithm_Demosaic(kImage input, kImage* output, RoDemosaicStyle style, kAlloc allocator);

/* One style, the pattern taken from the input's code; kERROR_PARAMETER for a code outside 1 to 4. */
kStatus RoAlgorithm_BayerDemosaicReduce(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicBilinear(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicGradient(kImage input, kImage output);

/* One style for one pattern, whatever the input's code says. Each checks its images and returns
   kERROR_PARAMETER without writing unless the input has 1-byte and the output 4-byte pixels and:
   reduce: the output is half the input's width and height, the input width a multiple of 8 and its
   height even; bilinear: equal sizes, even width and height; gradient: as bilinear, and width and
   height at least 4. */
kStatus RoAlgorithm_BayerDemosaicReduceBggr(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicReduceGbrg(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicReduceRggb(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicReduceGrbg(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicBilinearBggr(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicBilinearGbrg(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicBilinearRggb(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicBilinearGrbg(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicGradientBggr(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicGradientGbrg(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicGradientRggb(kImage input, kImage output);
kStatus RoAlgorithm_BayerDemosaicGradientGrbg(kImage input, kImage output);

kEndHeader()

#endif
