// An assembly holding the accelerator manager's types, for tests and fuzz targets: built over the SDK's
// test assembly of value types, as the plug-in's assembly holds them.
#ifndef RO_RER_TESTS_ACCEL_RO_ACCEL_TEST_ASSEMBLY_H
#define RO_RER_TESTS_ACCEL_RO_ACCEL_TEST_ASSEMBLY_H

#include <Basis/Basis.h>

namespace RoAccelTestAssembly
{
// Builds the assembly "RoRerAccelTest" (every type of RO_ACCELERATOR_MGR_TYPES) once per process and
// shares it afterwards.
kStatus Construct(kAssembly* assembly);
} // namespace RoAccelTestAssembly

#endif
