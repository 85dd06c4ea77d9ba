// The opening finder's search on a plain height grid.
#ifndef ZUZAZEVO_OPENING_SEARCH_H
#define ZUZAZEVO_OPENING_SEARCH_H

#include <ZuZazevo/RvSurfaceOpening.h>

#include <vector>

namespace ZuZazevo
{
struct OpeningResult
{
    bool found = false;
    kPoint3d64f centre;
    k64f radius;
    kPoint3d64f bottom;
    k64f depth;
    k64f match;         // percent of rays with a rim sample; the lowest finite double when nothing was tried
    bool tried = false; // a candidate opening was examined; values holds its figures
    k64f values[6];
    std::vector<kPoint64f> rim; // one per ray
};

// params is valid (checked by the finder's constructor); rects are the reference rectangles.
OpeningResult FindOpening(const RvSurfaceOpeningParams& params, const std::vector<kRect64f>& rects,
                          const RvSurfaceRanges& ranges, const kPoint3d64f& offset);
} // namespace ZuZazevo

#endif
