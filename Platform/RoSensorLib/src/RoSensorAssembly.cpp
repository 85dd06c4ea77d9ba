// The library's assembly "kRoSensor", built when the library is loaded, on ZuZazevo's assembly.
#include <Optic/OpticLib.h>
#include <ZuZazevo/ZuZazevoLib.h>

#include "RoSensorTypes.h"

#include <cstdio>
#include <cstdlib>

namespace
{
kAssembly roSensorAssembly = kNULL;

kStatus RegisterTypes(kAssembly assembly, const kChar*)
{
    kCheck(RoSensor::RegisterReplayInfo(assembly));
    return RoSensor::RegisterReplayBuffer(assembly);
}

__attribute__((constructor)) void LoadAssembly()
{
    kStatus status = xOpticLib_BuildAssembly(&roSensorAssembly, "kRoSensor", ZuZazevoLib_Construct, RegisterTypes);

    if (!kSuccess(status))
    {
        fprintf(stderr, "RoSensor: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace
