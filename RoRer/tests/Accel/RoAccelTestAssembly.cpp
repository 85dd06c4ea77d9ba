/*
 * Builds once, and then shares, a test assembly whose type table is expanded from
 * RO_ACCELERATOR_MGR_TYPES; RoTestAssembly does the construction and the static handle here keeps
 * the result.
 */
#include "RoAccelTestAssembly.h"
#include "RoTestAssembly.h"

#include <RoRer/RoAcceleratorMgr.h>

namespace
{
kAssembly assemblyStatic = kNULL;
}

namespace RoAccelTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
#define xTYPE_ENTRY(NAME) {#NAME, xx##NAME##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {RO_ACCELERATOR_MGR_TYPES(xTYPE_ENTRY)};
#undef xTYPE_ENTRY
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerAccelTest", RoTestAssembly::Construct,
                                           types);
}
} // namespace RoAccelTestAssembly
