// Registration functions of the library's classes, called in order when its assembly is built.
#ifndef ZUZAZEVO_TYPES_H
#define ZUZAZEVO_TYPES_H

#include <Basis/Basis.h>

namespace ZuZazevo
{
kStatus RegisterDataMsg(kAssembly assembly);
kStatus RegisterMeasureMsg(kAssembly assembly);
kStatus RegisterGenericMsg(kAssembly assembly);
kStatus RegisterSurfaceMsg(kAssembly assembly);
kStatus RegisterProfileMsg(kAssembly assembly);
kStatus RegisterProfileClosedArea(kAssembly assembly);
kStatus RegisterSurfaceOpening(kAssembly assembly);

// The lowest finite double: the value of an absent result.
constexpr k64f invalidValue = -1.7976931348623157e308;

// Writes the no-data value -32768 into every 16-bit value of a block of k16s, kPoint16s or kPoint3d16s. Blocks
// of a fixed count, which the compiler writes as vector stores, then the rest one by one.
inline void FillNoData(void* items, kSize bytes)
{
    constexpr kSize block = 32;
    k16s* values = (k16s*)items;
    const kSize count = bytes / sizeof(k16s);
    kSize i = 0;

    for (; i + block <= count; i += block)
        for (kSize j = 0; j < block; ++j)
            values[i + j] = -32768;
    for (; i < count; ++i)
        values[i] = -32768;
}
} // namespace ZuZazevo

#endif
