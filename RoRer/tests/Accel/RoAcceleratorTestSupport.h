// Helpers of the accelerator's tests: an assembly with the accelerator and the sensor's classes, and whether
// the sensor application library is in the process.
#ifndef RO_RER_TESTS_ACCEL_RO_ACCELERATOR_TEST_SUPPORT_H
#define RO_RER_TESTS_ACCEL_RO_ACCELERATOR_TEST_SUPPORT_H

#include <Basis/Basis.h>

#include <gtest/gtest.h>

namespace RoAcceleratorTest
{
// Builds the assembly "RoRerAcceleratorTest" (over the sensor tests' assembly) once per process and shares it.
kStatus ConstructAssembly(kAssembly* assembly);

// Whether "libRoSensorAppLib.so" is mapped into the process.
bool IsLibraryLoaded();

// Constructs an accelerator with the test host on, where loading the library must fail: checks that the
// loader's status comes back, the handle is null and no library stays loaded.
void ExpectLoadFailure();
} // namespace RoAcceleratorTest

#endif
