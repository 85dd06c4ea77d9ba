// The Contour method's points: gathered segment by segment from the frame's profiles inside the measurement
// region, and ordered into one closed contour.
#ifndef CLOSED_AREA_CONTOUR_ORDERING_H
#define CLOSED_AREA_CONTOUR_ORDERING_H

#include <Tbx/TbxApi.h>

#include <opencv2/core/types.hpp>

#include <vector>

using ContourSegment = std::vector<kPoint64f>; // x, and z in the second coordinate
using ContourSegments = std::vector<ContourSegment>;
using Contour = std::vector<cv::Point2f>;

// The points of the selected input and then of the second selected input that lie in the region (edges
// included), one segment per stretch of each profile's start table (one without a table), in profile order;
// empty segments stay. Raw values of -32768 are no point. Scale and offset come from each item's message;
// an item without a profile message raises Ro::Exception(kERROR_PARAMETER). Start-table entries are taken
// within 0 and the point count, so no segment reaches past the points.
ContourSegments TbxProfileClosedArea_CollectPoints(TbxToolInput input, const TbxProfileRegion64f& region);

// Orders the segments into one closed contour (cleared first) whose last point repeats its first, or an empty
// one: a single segment as it stands; otherwise, from the largest segment of at least 10 points, each nearest
// unvisited segment of at least 10 points in turn, entered at its end nearer the current segment's exit end
// (reversed in place when that is its tail), the joins trimmed and bridged, and the contour closed on the first
// segment. Failures raise Ro::Exception(kERROR) with this function's name.
void TbxProfileClosedArea_OrderedProfile(ContourSegments& segments, Contour& contour);

// The medians of the x values and, apart, of the z values of the first (head) or last (tail) n points.
kPoint64f TbxProfileClosedArea_HeadMedian(const ContourSegment& segment, kSize n);
kPoint64f TbxProfileClosedArea_TailMedian(const ContourSegment& segment, kSize n);

// Moves the exit from current back, and the entry into next forward, while they would make the contour run
// against the join's direction d; d is then the join from the exit to the entry.
void TbxProfileClosedArea_AdjustJoin(const ContourSegment& current, const ContourSegment& next, kSize from,
                                     kSize* exit, kSize* entry, kPoint64f* d);

// Appends the points of current after the exit and of next before the entry that project strictly between
// the two join points along d, in the order of their projection.
void TbxProfileClosedArea_AddBridgePoints(const ContourSegments& segments, kSize current, kSize next, kSize exit,
                                          kSize entry, const kPoint64f& d, Contour& contour);

#endif
