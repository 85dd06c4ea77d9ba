// The measurement-output helper that the tools of several families share.
#ifndef RO_MEASUREMENT_OUTPUT_H
#define RO_MEASUREMENT_OUTPUT_H

#include <Tbx/TbxApi.h>

// Writes one measurement through its message: the value with status 0 when valid, status 2 alone when not.
// Nothing is written (kOK) for an index past the configuration's measurements, a disabled measurement, or
// when the output gives no message. The first failing call is returned.
kStatus OutputMeasurementValue(TbxToolCfg config, k64u index, k64f value, kBool valid, TbxToolOutput output);

#endif
