// An assembly holding the control client's classes, for tests, fuzz targets and benchmarks: built over
// the SDK's test assembly of messages and value types, as the plug-in's assembly holds them (the sensor
// system queues data sets).
#ifndef RO_RER_TESTS_CONTROL_RO_CONTROL_TEST_ASSEMBLY_H
#define RO_RER_TESTS_CONTROL_RO_CONTROL_TEST_ASSEMBLY_H

#include <Basis/Basis.h>

namespace RoControlTestAssembly
{
// Builds the assembly "RoRerControlTest" once per process and shares it afterwards.
kStatus Construct(kAssembly* assembly);
} // namespace RoControlTestAssembly

#endif
