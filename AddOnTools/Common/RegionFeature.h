// The point a flexible region of a surface frame reduces to, by a feature method: the mean point, the per-axis
// median, the height-weighted centroid, the extreme pixel along X, Y or Z, or the mean point of the pixels
// between two height percentiles. Shared by the surface position and dimension tools.
//
// Pixel (column c, row r, raw height h) lies at (c sx + ox, r sy + oy, h sz + oz) with the input item's scale
// and offset. Which pixels count is decided by the mask alone (the flexible-region helper leaves pixels without
// data out of every mask). Sums are integers; medians and percentiles come from histograms, so a region costs
// one pass over its box (two for the percentile band) plus the bins.
#ifndef RO_REGION_FEATURE_H
#define RO_REGION_FEATURE_H

#include <TbxHelperLib/ThlFlexibleRegion.h>

// X(VALUE, NAME, LABEL): the feature methods and the labels their options carry. "Plane" is the dimension
// tool's reference plane, computed by that tool itself.
#define REGION_FEATURE_METHODS(X)                                                                 \
    X(0, Average, "Average")                                                                      \
    X(1, Median, "Median")                                                                        \
    X(2, Centroid, "Centroid")                                                                    \
    X(3, MaxX, "Max X")                                                                           \
    X(4, MinX, "Min X")                                                                           \
    X(5, MaxY, "Max Y")                                                                           \
    X(6, MinY, "Min Y")                                                                           \
    X(7, MaxZ, "Max Z")                                                                           \
    X(8, MinZ, "Min Z")                                                                           \
    X(9, Plane, "Plane")                                                                          \
    X(10, Percentile, "Percentile")

namespace RegionFeature
{
#define xREGION_FEATURE_ENUM(VALUE, NAME, LABEL) NAME = VALUE,
enum Method : k32s
{
    REGION_FEATURE_METHODS(xREGION_FEATURE_ENUM)
};
#undef xREGION_FEATURE_ENUM

// Where the two tools differ.
struct Rules
{
    // The Z range of the regions yields no bins (its last raw height lies below its first): true raises
    // kERROR_PARAMETER as a histogram that cannot be made; false leaves the Z histogram out, so a "Median"
    // takes the range's first raw height as its z.
    bool emptyZRangeFails = false;
    // The band of "Percentile", in percent.
    k64f lowPercentile = 0;
    k64f highPercentile = 0;
};

/*
 * Reduces the pixels of the box whose mask byte is set to one world point and writes it to `point`; leaves
 * `point` as it is when the region yields none: no pixel counted, a mask that is not a kArray2 of k8u of
 * box.height x box.width, a box that does not lie on the item's surface, a scale that is not positive and
 * finite, "Centroid" with all pixels at world z = 0, an empty percentile band, or a method outside 0 to 8 and
 * 10. The Z range of "Median" and "Percentile" spans the Z windows of every region of `regions` (the data's
 * Z extent when a region has none). Histograms come from `allocator`; a histogram that cannot be made raises
 * Ro::Exception with its status and the operation name `operation`.
 */
void Extract(TbxInputItem item, const ThlFlexibleRegionUniformSurfaceInOut& regions, const Tvl::Rect2d<int>& box,
             kArray2 mask, k32s method, const Rules& rules, kAlloc allocator, const kChar* operation,
             kPoint3d64f& point);

// The largest integer strictly below v + tolerance, and the smallest strictly above v - tolerance (for a
// tolerance below 1), so a value within the tolerance of an integer is taken as that integer. Values beyond
// the 32-bit range count as its ends.
k32s FloorWithTolerance(k64f v, k64f tolerance);
k32s CeilWithTolerance(k64f v, k64f tolerance);
} // namespace RegionFeature

#endif
