/*
 * Gives the accelerator's tests one shared assembly, built over the sensor tests' own, and a check
 * of the failing load that uses the library probe to confirm that nothing stayed mapped.
 */
#include "RoAcceleratorTestSupport.h"
#include "RoSensorTestSupport.h"
#include "RoTestAssembly.h"

#include <RoRer/RoAccelerator.h>

#include <cstdlib>
#include <dlfcn.h>

namespace
{
kAssembly assemblyStatic = kNULL;
}

namespace RoAcceleratorTest
{
kStatus ConstructAssembly(kAssembly* assembly)
{
#define xTYPE_ENTRY(NAME) {#NAME, xx##NAME##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {RO_ACCELERATOR_TYPES(xTYPE_ENTRY)};
#undef xTYPE_ENTRY
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerAcceleratorTest",
                                           RoSensorTest::ConstructAssembly, types);
}

bool IsLibraryLoaded()
{
    // RTLD_NOLOAD returns a handle only if the library is already mapped. That handle counts as a
    // reference, so it must be closed or the probe itself would keep the library loaded.
    void* handle = dlopen("libRoSensorAppLib.so", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}
void ExpectLoadFailure()
{
    const char* path = std::getenv("LD_LIBRARY_PATH");
    RoAccelerator accelerator = kNULL;

    // With the test host off, construction on Linux ends in kERROR_UNIMPLEMENTED and the loader's
    // status is not seen. It is switched off again because the setting outlives this call.
    xRoAccelerator_EnableTestHost(kTRUE);
    EXPECT_EQ(RoAccelerator_Construct(&accelerator, kNULL), kERROR_NOT_FOUND) << "library path " << (path ? path : "");
    xRoAccelerator_EnableTestHost(kFALSE);
    EXPECT_EQ(accelerator, kNULL);
    EXPECT_FALSE(IsLibraryLoaded());
}
} // namespace RoAcceleratorTest
