/*
 * Builds the test assembly from the message test assembly and two registered control classes. All
 * calls pass the same static handle to ConstructShared, which lets them share one assembly.
 */
#include "RoControlTestAssembly.h"
#include "RoMsgTestAssembly.h"
#include "RoTestAssembly.h"

#include <RoRer/Internal/RoControl.h>
#include <RoRer/RoSensorInfo.h>

namespace
{
kAssembly assemblyStatic = kNULL;
}

namespace RoControlTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
    static const std::vector<RoTestAssembly::TypeEntry> types = {{"RoControl", xxRoControl_Register},
                                                                 {"RoSensorInfo", xxRoSensorInfo_Register}};
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerControlTest", RoMsgTestAssembly::Construct,
                                           types);
}
} // namespace RoControlTestAssembly
