/*
 * Builds an assembly from the SDK's type tables and shares it while it lives. The table macros
 * yield pairs of a type name and its register function; three enumerations are dropped and the
 * rest sorted by name before they are added. Construction first looks in the caller's shared slot,
 * and only when that is empty creates an assembly, adds the dependency and the types, and
 * finalises it.
 */
#include "RoTestAssembly.h"

#include <algorithm>
#include <cstring>

namespace
{
// The slot behind Construct. Null means that the next call has to build.
kAssembly assemblyStatic = kNULL;

bool IsLeftOut(const char* name)
{
    for (const char* leftOut : {"RoMeshMsgChannelId", "RoMeshMsgChannelType", "RoMeshMsgChannelState"})
    {
        if (strcmp(name, leftOut) == 0)
            return true;
    }
    return false;
}

std::vector<RoTestAssembly::TypeEntry> AddedTypes()
{
    std::vector<RoTestAssembly::TypeEntry> added;

    for (const RoTestAssembly::TypeEntry& entry : RoTestAssembly::AllTypes())
    {
        if (!IsLeftOut(entry.name))
            added.push_back(entry);
    }
    // Byte order of the names, which mixes enumerations with structures and ignores which type
    // uses which.
    std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return strcmp(a.name, b.name) < 0; });
    return added;
}
} // namespace

namespace RoTestAssembly
{
const std::vector<TypeEntry>& AllTypes()
{
// Each table entry becomes a name and a function: RoStates gives {"RoStates",
// xxRoStates_Register}. The callbacks for the table's other kinds of entry expand to nothing.
#define xIGNORE(...)
#define xENTRY(TYPE, ...) {#TYPE, xx##TYPE##_Register},
    static const std::vector<TypeEntry> all = {
        RO_ENUMERATIONS(xENTRY, xIGNORE, xIGNORE, xIGNORE) RO_STRUCTURES(xENTRY, xIGNORE, xIGNORE, xIGNORE, xIGNORE)};
#undef xENTRY
#undef xIGNORE
    return all;
}

std::vector<std::string> AddedTypeNames()
{
    std::vector<std::string> names;

    for (const TypeEntry& entry : AddedTypes())
        names.push_back(entry.name);
    return names;
}

kStatus Construct(kAssembly* assembly)
{
    return ConstructShared(assembly, &assemblyStatic, "RoRerTest", BasisLib_Construct, AddedTypes());
}

kStatus ConstructShared(kAssembly* assembly, kAssembly* shared, const char* name, kAssemblyConstructFx dependency,
                        const std::vector<TypeEntry>& types)
{
    kAssembly created = kNULL;

    if (*shared)
    {
        // Each caller gets a reference of its own to the one assembly and releases it separately.
        kCheck(kObject_Share(*shared));
        *assembly = *shared;
        return kOK;
    }

    kCheck(xkAssembly_ConstructInternal(&created, shared, name, kVersion_Create(1, 0, 0, 0),
                                        kVersion_Create(6, 3, 10, 10)));

    // From here on the status is carried along instead of returned by kCheck, which would leave
    // without releasing the new assembly. After a failure the remaining steps are skipped and the
    // first error is kept.
    kStatus status = xkAssembly_AddDependency(created, dependency);
    for (const TypeEntry& entry : types)
    {
        if (kSuccess(status))
            status = xkAssembly_AddType(created, entry.registerFx, entry.name);
    }
    if (kSuccess(status))
        status = xkAssembly_Finalize(created);

    if (!kSuccess(status))
    {
        // Drops the half-built assembly; the caller's handle is left unassigned.
        xkAssembly_VRelease(created);
        return status;
    }
    *assembly = created;
    return kOK;
}
} // namespace RoTestAssembly
