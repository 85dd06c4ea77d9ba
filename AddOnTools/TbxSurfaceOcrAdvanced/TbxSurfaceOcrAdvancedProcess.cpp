// The character recognition tool's frame.
#include "TbxSurfaceOcrAdvanced.h"

#include "MeasurementOutput.h"

#include <Basis/Threads/kTimer.h>

kStatus TbxSurfaceOcrAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    const k64u t0 = kTimer_Now();

    (void)input;
    return OutputMeasurementValue(TbxTool_Config(tool), 0, (k64f)(kTimer_Now() - t0) / 1000.0, kTRUE, output);
}
