// What the frame's output already holds.
#ifndef TBX_HELPER_LIB_OUTPUT_SLOTS_H
#define TBX_HELPER_LIB_OUTPUT_SLOTS_H

#include <Tbx/TbxApi.h>

namespace Thl
{
// Whether the frame already holds a result of the measurement (written by the tool or by the helper).
bool MeasurementWritten(TbxToolOutput output, kSize index);
} // namespace Thl

#endif
