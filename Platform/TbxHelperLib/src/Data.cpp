/*
 * Converts between messages, input items and the views and arrays that tool code works on, and
 * turns kernel sizes from millimetres into pixels. The two message readers check type and index
 * first, then build a Tvl view inside Guard and hand it out through the caller's pointer. The
 * array functions make an intensity copy or overwrite an array with the lowest value of its item
 * type. The functions share no state, so they can be called in any order.
 */
#include "Guard.h"

#include <TbxHelperLib/ThlData.h>

#include <Basis/Data/kArray2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Thl;

namespace
{
// The largest kernel side, in pixels.
constexpr k64f maxKernelPixels = 1000001;

// T must be the array's real item type: the data pointer is cast without a check, and the count is
// in items, not bytes.
template <typename T>
void Fill(kArray2 array, T value)
{
    std::fill_n((T*)kArray2_Data(array), kArray2_Count(array), value);
}

kSize KernelPixels(k64f size, k64f scale)
{
    // The cap comes before the cast to kSize, so a huge quotient cannot overflow it. The cap is
    // odd, so the step to the next odd number never passes it.
    const k64f pixels = (std::isfinite(size) && size > 0) ? std::min(std::round(size / scale), maxKernelPixels) : 0;
    const kSize whole = (kSize)pixels;

    return (whole % 2 == 0) ? whole + 1 : whole;
}
} // namespace

kStatus ThlGetTvlSurfaceFromMsg(TbxTool, kObject message, Tvl::Surface* surface, kSize index, kPointer)
{
    if (!surface || index != 0 || !kObject_Is(message, kTypeOf(RvSurfaceMsg)))
        return kERROR_PARAMETER;
    return Guard([&] {
        *surface = Tvl::Surface(message);
        return kOK;
    });
}

kStatus ThlGetTvlProfileFromMsg(TbxTool, kObject message, Tvl::Profile* profile, kSize index, kPointer)
{
    if (!profile || !kObject_Is(message, kTypeOf(RvProfileMsg)) || index >= RvProfileMsg_Count(message))
        return kERROR_PARAMETER;
    return Guard([&] {
        // The view is built apart, so the caller's profile changes only once points and intensity
        // are both in.
        Tvl::Profile view;
        view.Add(RvProfileMsg_PointsArray(message, index));
        if (RvProfileMsg_HasIntensity(message))
            view.Add(RvProfileMsg_IntensityArray(message, index));
        *profile = view;
        return kOK;
    });
}

kArray2 ThlArray2FromIntensity(TbxInputItem item)
{
    const kSize rows = TbxSurfaceInput_RowCount(item), columns = TbxSurfaceInput_ColumnCount(item);
    const k8u* intensity = TbxSurfaceInput_IntensityRowAt(item, 0);
    kArray2 array = kNULL;

    if (!intensity || !kSuccess(kArray2_Construct(&array, kTypeOf(k8u), rows, columns, kNULL)))
        return kNULL;
    // One copy takes all rows, which relies on them lying one after another from row 0 with one
    // byte per pixel.
    std::memcpy(kArray2_Data(array), intensity, rows * columns);
    return array;
}

kStatus ThlArray2FillMin(kArray2 array)
{
    if (!kObject_Is(array, kTypeOf(kArray2)))
        return kERROR_PARAMETER;

    const kType type = kArray2_ItemType(array);
    // The floating types need lowest(), because their min() is the smallest positive value, not
    // the most negative one.
    if (type == kTypeOf(k16s))
        Fill<k16s>(array, std::numeric_limits<k16s>::lowest());
    else if (type == kTypeOf(k8u))
        Fill<k8u>(array, 0);
    else if (type == kTypeOf(k8s))
        Fill<k8s>(array, std::numeric_limits<k8s>::lowest());
    else if (type == kTypeOf(k16u))
        Fill<k16u>(array, 0);
    else if (type == kTypeOf(k32s))
        Fill<k32s>(array, std::numeric_limits<k32s>::lowest());
    else if (type == kTypeOf(k32u))
        Fill<k32u>(array, 0);
    else if (type == kTypeOf(k32f))
        Fill<k32f>(array, std::numeric_limits<k32f>::lowest());
    else if (type == kTypeOf(k64f))
        Fill<k64f>(array, std::numeric_limits<k64f>::lowest());
    else
        return kERROR_PARAMETER;
    return kOK;
}

kStatus ThlConvertKernelSizeMmToPixel(k64f width, k64f length, const kPoint3d64f* scale, kSize* widthPixels,
                                      kSize* lengthPixels)
{
    // Both scales are checked before either output is written, so a refused call leaves the
    // caller's values as they were.
    if (!scale || !widthPixels || !lengthPixels || !std::isfinite(scale->x) || !std::isfinite(scale->y) ||
        scale->x <= 0 || scale->y <= 0)
        return kERROR_PARAMETER;

    *widthPixels = KernelPixels(width, scale->x);
    *lengthPixels = KernelPixels(length, scale->y);
    return kOK;
}
