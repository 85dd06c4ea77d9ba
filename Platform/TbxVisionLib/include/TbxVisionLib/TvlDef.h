// Common definitions of the tool vision library (namespace Tvl).
#ifndef TBX_VISION_LIB_TVL_DEF_H
#define TBX_VISION_LIB_TVL_DEF_H

#include <Basis/Basis.h>

#define TvlExport __attribute__((visibility("default")))

namespace Tvl
{
// The height of a surface point without data.
constexpr k16s invalidHeight = -32768;
// The lowest finite double: a result that was not computed.
constexpr k64f invalidValue = -1.7976931348623157e308;
} // namespace Tvl

#endif
