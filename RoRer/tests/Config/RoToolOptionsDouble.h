// A stand-in of the tool collection's ViZovar_IsToolInOptionsList for the tool classes' tests, until the
// collection exists: the classes a test offers count as listed in the sensor's tool options, whatever the
// collection handle.
#ifndef RO_RER_TESTS_CONFIG_RO_TOOL_OPTIONS_DOUBLE_H
#define RO_RER_TESTS_CONFIG_RO_TOOL_OPTIONS_DOUBLE_H

#include <Basis/Basis.h>

namespace RoToolOptionsDouble
{
// The class is offered (true) or not (false) from now on.
void Offer(kType toolClass, bool offered);
// No class is offered.
void Reset();
} // namespace RoToolOptionsDouble

#endif
