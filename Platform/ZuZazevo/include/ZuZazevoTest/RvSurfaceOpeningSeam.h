/* Test seam of the opening finder: what the last RvSurfaceOpening_Construct of the process was handed, so that a
   test driving a tool can read back the settings record the tool built and its reference rectangles. */
#ifndef ZUZAZEVO_TEST_RV_SURFACE_OPENING_SEAM_H
#define ZUZAZEVO_TEST_RV_SURFACE_OPENING_SEAM_H

#include <ZuZazevo/RvSurfaceOpening.h>

#include <vector>

namespace RvSurfaceOpeningTest
{
struct Constructed
{
    RvSurfaceOpeningParams params; /* the 240 bytes as handed over (the rectangle handle as it was then) */
    std::vector<kRect64f> rects;   /* the rectangles of that handle, when it was a kArray1 of kRect64f */
};

/* The last construction of the process, settings accepted or not; false before the first. */
kExportFx(bool) LastConstructed(Constructed& constructed);
} // namespace RvSurfaceOpeningTest

#endif
