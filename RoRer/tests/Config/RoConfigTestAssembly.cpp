/*
 * Expands two class lists through one macro into a table of names and register functions, and
 * passes it with the static handle to the shared construction of the SDK's test assembly.
 */
#include "RoConfigTestAssembly.h"

#include "RoTestElement.h"
#include "RoTestRivetX.h"

#include <RoRer/Config/RoModelTypes.h>

namespace
{
kAssembly assemblyStatic = kNULL;

// The classes of the tests, after the model's.
#define RO_CONFIG_TEST_TYPES(X) X(RoTestElement) X(RoTestRivetX)

const std::vector<RoTestAssembly::TypeEntry>& Types()
{
// RoTestElement, for example, becomes the name "RoTestElement" paired with
// xxRoTestElement_Register.
#define xENTRY(CLASS, ...) {#CLASS, xx##CLASS##_Register},
    static const std::vector<RoTestAssembly::TypeEntry> types = {
        RO_CONFIG_MODEL_TYPES(xENTRY) RO_CONFIG_TEST_TYPES(xENTRY)};
#undef xENTRY
    return types;
}
} // namespace

namespace RoConfigTestAssembly
{
kStatus Construct(kAssembly* assembly)
{
    return RoTestAssembly::ConstructShared(assembly, &assemblyStatic, "RoRerConfigTest", RoTestAssembly::Construct,
                                           Types());
}
} // namespace RoConfigTestAssembly
