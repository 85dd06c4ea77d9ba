// An assembly holding the discovery client's types, for tests, fuzz targets and benchmarks: built over
// the SDK's test assembly of value types, as the plug-in's assembly holds them.
#ifndef RO_RER_TESTS_DISCOVERY_RO_DISCOVERY_TEST_ASSEMBLY_H
#define RO_RER_TESTS_DISCOVERY_RO_DISCOVERY_TEST_ASSEMBLY_H

#include <Basis/Basis.h>

namespace RoDiscoveryTestAssembly
{
// Builds the assembly "RoRerDiscoveryTest" (every type of RO_DISCOVERY_TYPES) once per process and
// shares it afterwards.
kStatus Construct(kAssembly* assembly);
} // namespace RoDiscoveryTestAssembly

#endif
