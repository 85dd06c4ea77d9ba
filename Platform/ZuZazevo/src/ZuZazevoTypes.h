// Registration functions of the library's classes, called in order when its assembly is built.
#ifndef ZUZAZEVO_TYPES_H
#define ZUZAZEVO_TYPES_H

#include <Basis/kApi.h>

namespace ZuZazevo
{
kStatus RegisterDataMsg(kAssembly assembly);
kStatus RegisterMeasureMsg(kAssembly assembly);
kStatus RegisterGenericMsg(kAssembly assembly);
kStatus RegisterProfileClosedArea(kAssembly assembly);
kStatus RegisterSurfaceOpening(kAssembly assembly);

// The lowest finite double: the value of an absent result.
constexpr k64f invalidValue = -1.7976931348623157e308;
} // namespace ZuZazevo

#endif
