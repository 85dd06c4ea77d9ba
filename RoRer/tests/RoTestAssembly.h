// An assembly holding the SDK's value types, for tests. Like the plug-in's assembly it depends on the
// platform library, adds the types in an order of its own that does not follow the field dependencies
// (by name: RoActiveAreaConfig before RoElement64f, RoStates before RoUser) and leaves out the three
// mesh-channel enumerations.
#ifndef RO_RER_TESTS_RO_TEST_ASSEMBLY_H
#define RO_RER_TESTS_RO_TEST_ASSEMBLY_H

#include <RoRer/RoDef.h>

#include <string>
#include <vector>

namespace RoTestAssembly
{
struct TypeEntry
{
    const char* name;
    kAssemblyRegisterFx registerFx;
};

// Every type of the table: enumerations first, then structures, in table order.
const std::vector<TypeEntry>& AllTypes();

// The names of the types the assembly adds, in the order it adds them.
std::vector<std::string> AddedTypeNames();

// Builds the assembly "RoRerTest" once per process and shares it afterwards.
kStatus Construct(kAssembly* assembly);

// Builds a test assembly: the one dependency, then the types in order, finalised. While it lives it is
// held in `shared`, and later calls share it.
kStatus ConstructShared(kAssembly* assembly, kAssembly* shared, const char* name, kAssemblyConstructFx dependency,
                        const std::vector<TypeEntry>& types);
} // namespace RoTestAssembly

#endif
