/*
 * Smooths a whole 16-bit height array into a newly allocated one of the same size, passing the
 * work to ValidMean with the row width as stride.
 */
#include <TbxVisionLib/Smooth.h>

#include "ValidMean.h"

#include <algorithm>

namespace Tvl
{
template <>
Ro::Object<kObject> SmoothFullArray2<k16s>(kArray2 array, kSize kernelWidth, kSize kernelLength, kAlloc allocator)
{
    if (!kObject_Is(array, kTypeOf(kArray2)) || kArray2_ItemType(array) != kTypeOf(k16s))
        throw Ro::Exception(kERROR_PARAMETER);

    const kSize length = kArray2_Length(array, 0), width = kArray2_Length(array, 1);
    Ro::Object<kObject> result;
    Ro::Test(kArray2_Construct(&result, kTypeOf(k16s), length, width, allocator));

    // A kernel size of 0 is raised to 1, which ValidMean requires.
    ValidMean((const k16s*)kArray2_Data(array), (kSSize)width, (k16s*)kArray2_Data(result.Get()), (kSSize)width,
              width, length, std::max<kSize>(kernelWidth, 1), std::max<kSize>(kernelLength, 1));
    return result;
}
} // namespace Tvl
