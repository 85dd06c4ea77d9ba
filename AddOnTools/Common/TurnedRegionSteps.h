// The pixel steps of a region's unturned box that its turn can carry onto a surface.
//
// The flatness and ellipse tools sample a turned region step by step: every pixel step of the region's unturned
// box is carried into place by the region's transform and takes the height of the pixel it lands on, and steps
// that land off the surface are skipped. Walking only the steps given here bounds that work by the surface,
// however far the box reaches past it (a region typed in the wrong unit), and leaves every step that can land on
// the surface in its place and order, so the samples stay the same.
#ifndef TURNED_REGION_STEPS_H
#define TURNED_REGION_STEPS_H

#include <Basis/Basis.h>
#include <Optic/kL3dTransform3d.h>

// Columns firstColumn to endColumn - 1 and rows firstRow to endRow - 1 of a data grid: step (c, r) stands at
// (c x scale x + offset x, r x scale y + offset y).
struct RegionSteps
{
    k64s firstColumn, endColumn, firstRow, endRow;
};

// The steps whose place lies within two pixels of a surface of columns x rows pixels on the same grid, and a
// margin of two steps around them: a step left out lands farther off the surface than any rounding to a pixel
// reaches. Empty (first = end) when none can land. A transform that cannot be inverted keeps the steps as given.
RegionSteps StepsOntoSurface(const RegionSteps& steps, const kL3dTransform3d& transform, const kPoint3d64f& scale,
                             const kPoint3d64f& offset, k64f columns, k64f rows);

#endif
