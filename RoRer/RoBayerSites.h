// Which colour each site of a colour-filter pattern sees. Shared by the demosaicing computations.
#ifndef RO_RER_RO_BAYER_SITES_H
#define RO_RER_RO_BAYER_SITES_H

#include <Basis/BasisDef.h>

namespace RoBayerSites
{
// A green site is told apart by the colour that shares its row.
enum Site
{
    Red,
    Blue,
    GreenInRedRow,
    GreenInBlueRow
};

// The parities of the red site's row and column; blue sits at the other two parities.
struct Layout
{
    kSize redRow;
    kSize redColumn;
};

// Pattern codes 1 BGGR, 2 GBRG, 3 RGGB, 4 GRBG; the caller has refused every other code.
inline Layout LayoutOf(k32s pattern)
{
    switch (pattern)
    {
    case 1: return {1, 1};
    case 2: return {1, 0};
    case 3: return {0, 0};
    default: return {0, 1};
    }
}

inline bool IsRedRow(const Layout& layout, kSize y)
{
    return (y & 1) == layout.redRow;
}

inline Site SiteAt(const Layout& layout, kSize y, kSize x)
{
    if (IsRedRow(layout, y))
        return ((x & 1) == layout.redColumn) ? Red : GreenInRedRow;

    return ((x & 1) != layout.redColumn) ? Blue : GreenInBlueRow;
}

// Calls rowFx.template operator()<EVEN, ODD>() with the sites of row y's even and odd columns.
template <class RowFx>
inline void ForRow(const Layout& layout, kSize y, RowFx&& rowFx)
{
    if (IsRedRow(layout, y))
    {
        if (layout.redColumn == 0)
            rowFx.template operator()<Red, GreenInRedRow>();
        else
            rowFx.template operator()<GreenInRedRow, Red>();
    }
    else
    {
        if (layout.redColumn == 0)
            rowFx.template operator()<GreenInBlueRow, Blue>();
        else
            rowFx.template operator()<Blue, GreenInBlueRow>();
    }
}

// Writes the pixel as one little-endian word: b, g, r, then x = 0.
inline void Store(k8u* pixel, k32s blue, k32s green, k32s red)
{
    const k32u word = (k32u)blue | ((k32u)green << 8) | ((k32u)red << 16);

    memcpy(pixel, &word, sizeof(word));
}
// Writes b, g and r as one word and leaves the pixel's x byte as it was.
inline void StoreKeepingX(k8u* pixel, k32s blue, k32s green, k32s red)
{
    k32u word = 0;

    memcpy(&word, pixel, sizeof(word));
    word = (word & 0xFF000000u) | (k32u)blue | ((k32u)green << 8) | ((k32u)red << 16);
    memcpy(pixel, &word, sizeof(word));
}
} // namespace RoBayerSites

#endif
