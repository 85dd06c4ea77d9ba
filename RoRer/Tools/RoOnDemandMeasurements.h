/*
 * Measurements a built-in tool adds on demand, one at a time, beside those its element lists: the class is
 * chosen by the measurement type from the tool's own table, and each addition is a configuration change
 * that is written to the sensor at once.
 */
#ifndef RO_RER_TOOLS_RO_ON_DEMAND_MEASUREMENTS_H
#define RO_RER_TOOLS_RO_ON_DEMAND_MEASUREMENTS_H

#include <RoRer/Tools/RoTool.h>

#ifdef __cplusplus
namespace RoOnDemand
{
/* A measurement type and the class it adds. */
struct Choice
{
    k32s type;
    kType* measurementClass;
};

/* The class of the type, or null when the table has none. */
kType ClassOf(const Choice* choices, kSize count, k32s type);

/* Adds a filterable measurement of the class: a null class is kERROR_PARAMETER before the sensor's state is
   looked at; kERROR_STATE unless the sensor is configurable; the configuration cached; the measurement
   appended; the configuration marked modified and synchronised. When marking or synchronising fails, the
   appended measurement is removed again (its removal's status is not reported): the one appended, found by
   identity, for the synchronisation may have re-read the configuration and reconciled the list, so the
   last item need not be it; when the re-read dropped it, nothing is removed. The handle (when given) is
   null on every failure, and also when the synchronisation dropped the new measurement. */
kStatus Add(RoTool tool, kType measurementClass, RoMeasurement* measurement);
} // namespace RoOnDemand
#endif

#endif
