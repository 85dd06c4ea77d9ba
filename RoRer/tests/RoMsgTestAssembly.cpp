/*
 * Expands the message type list into a table of names and register functions, then constructs the
 * shared test assembly from that table and its dependency.
 */
#include "RoMsgTestAssembly.h"
#include "RoTestAssembly.h"

namespace RoMsgTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
#define xTYPE_ENTRY(NAME) {#NAME, xx##NAME##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {RO_MESSAGE_TYPES(xTYPE_ENTRY)};
#undef xTYPE_ENTRY
    return RoTestAssembly::ConstructShared(assembly, &xxAxTools_TbxArchive_assembly, "RoRerMsgTest",
                                           RoTestAssembly::Construct, types);
}
} // namespace RoMsgTestAssembly
