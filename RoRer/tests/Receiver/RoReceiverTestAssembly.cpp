/*
 * Hands the receiver's single type to the shared builder with the message assembly as its base, so
 * the types its reader needs are registered along with it.
 */
#include "RoReceiverTestAssembly.h"
#include "RoMsgTestAssembly.h"
#include "RoTestAssembly.h"

#include <RoRer/Internal/RoReceiver.h>

namespace
{
kAssembly assemblyStatic = kNULL;
}

namespace RoReceiverTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
    static const std::vector<RoTestAssembly::TypeEntry> types = {{"RoReceiver", xxRoReceiver_Register}};
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerReceiverTest",
                                           RoMsgTestAssembly::Construct, types);
}
} // namespace RoReceiverTestAssembly
