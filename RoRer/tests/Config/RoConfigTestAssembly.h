// The assembly of the configuration model's tests, "RoRerConfigTest": it depends on the SDK's test assembly
// (RoTestAssembly) and adds the model's classes (RO_CONFIG_MODEL_TYPES), then the classes of the tests.
#ifndef RO_RER_TESTS_CONFIG_RO_CONFIG_TEST_ASSEMBLY_H
#define RO_RER_TESTS_CONFIG_RO_CONFIG_TEST_ASSEMBLY_H

#include <RoTestAssembly.h>

namespace RoConfigTestAssembly
{
// Built once per process and shared afterwards.
kStatus Construct(kAssembly* assembly);
} // namespace RoConfigTestAssembly

#endif
