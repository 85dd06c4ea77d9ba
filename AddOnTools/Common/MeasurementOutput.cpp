/*
 * Writes a single measurement through the message that the output hands out for its index.
 */
#include "MeasurementOutput.h"

kStatus OutputMeasurementValue(TbxToolCfg config, k64u index, k64f value, kBool valid, TbxToolOutput output)
{
    RvMeasureMsg message = kNULL;

    // The range test comes first, so the configuration is not asked for a measurement it does not
    // have.
    if (index >= TbxToolCfg_MeasurementCount(config) ||
        !TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, (kSize)index)))
        return kOK;

    kCheck(TbxToolOutput_InitMeasurementAt(output, (kSize)index, &message));
    if (!message)
        return kOK;

    // An invalid result carries a status without a value.
    if (valid)
    {
        kCheck(RvMeasureMsg_SetValue(message, value));
        kCheck(RvMeasureMsg_SetStatus(message, 0));
    }
    else
        kCheck(RvMeasureMsg_SetStatus(message, 2));
    return kOK;
}
