// An axis-aligned rectangle: the corner with the smallest coordinates and the size.
#ifndef TBX_VISION_LIB_RECT_2D_H
#define TBX_VISION_LIB_RECT_2D_H

namespace Tvl
{
template <typename T>
struct Rect2d
{
    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;
};
} // namespace Tvl

#endif
