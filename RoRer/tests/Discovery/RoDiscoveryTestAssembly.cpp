/*
 * Registers every discovery type in one assembly kept in a file-local handle, on the base that
 * RoTestAssembly::Construct builds.
 */
#include "RoDiscoveryTestAssembly.h"
#include "RoTestAssembly.h"

#include <RoRer/Internal/RoDiscovery.h>

namespace
{
kAssembly assemblyStatic = kNULL;
}

namespace RoDiscoveryTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
// Turns an entry X into the pair of its name as text and xxX_Register.
#define xTYPE_ENTRY(NAME) {#NAME, xx##NAME##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {RO_DISCOVERY_TYPES(xTYPE_ENTRY)};
#undef xTYPE_ENTRY
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerDiscoveryTest", RoTestAssembly::Construct,
                                           types);
}
} // namespace RoDiscoveryTestAssembly
