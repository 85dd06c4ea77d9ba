// Internal records of the type registry: the public type and assembly records followed by the
// registry's own bookkeeping. Not part of the platform's interface.
#ifndef BASIS_LIB_REGISTRY_H
#define BASIS_LIB_REGISTRY_H

#include <Basis/Basis.h>

#include <string>
#include <vector>

namespace BasisLib
{
struct MethodOverride
{
    kSize slot;
    kFunction function;
    std::string name;
};

struct InterfaceEntry
{
    kType type;
    std::string name;
    std::vector<MethodOverride> overrides;
    std::vector<kFunction> table;
};

struct TypeImpl
{
    kTypeClass record; // first: a kType handle is the address of this record
    kType declaredBase = kNULL;
    std::string baseName;
    std::vector<MethodOverride> overrides;
    std::vector<kFunction> vTable;
    std::vector<xkMethodInfo> methodInfo;
    std::vector<kFieldInfo> fields;
    std::vector<std::string> fieldTypeNames;
    std::vector<kEnumeratorInfo> enumerators;
    std::vector<kTypeVersionInfo> versions;
    std::vector<InterfaceEntry> interfaces;
    std::vector<kByte> staticStorage;
    bool building = false;
    bool built = false;
};

struct AssemblyImpl
{
    kAssemblyClass record; // first: a kAssembly handle is the address of this record
    std::vector<kAssemblyConstructFx> dependCalls;
    std::vector<xkAssemblyRegCall> regCalls;
    std::vector<kAssembly> dependencies;
    std::vector<kType> types;
};

inline TypeImpl* TypeOf(kType type)
{
    return reinterpret_cast<TypeImpl*>(type);
}

inline AssemblyImpl* AssemblyOf(kAssembly assembly)
{
    return reinterpret_cast<AssemblyImpl*>(assembly);
}

// Registry operations shared by the sources of the platform library.
kStatus CreateType(kAssembly assembly, kType* handle, const kChar* name, kTypeFlags flags, kType base,
                   const kChar* baseName, kSize size);
kStatus BuildType(kAssembly assembly, kType type);
kStatus InitTypeStatic(kType type);
void ReleaseTypeStatic(kType type);
void DeleteType(kType type);
kType FindType(kAssembly assembly, const kChar* name);
kBool TypeIs(kType type, kType other);
kStatus ReleaseAssemblyContent(kAssembly assembly);
kStatus FinalizeAssembly(kAssembly assembly);
kAssembly PlatformAssembly();

// Default operations of every class, the base of all virtual tables.
kStatus ObjectVRelease(kObject object);
kStatus ObjectVDisposeItems(kObject object);
kStatus ObjectVInitClone(kObject object, kObject source, kAlloc allocator);
kStatus ObjectVClone(kObject object, kObject source, kAlloc allocator, kObject context);
kBool ObjectVHasShared(kObject object);
kSize ObjectVHashCode(kObject object);
kBool ObjectVEquals(kObject object, kObject other);
kSize ObjectVSize(kObject object);
kAllocTrait ObjectVAllocTraits(kObject object);
// Fills a slot that neither the class nor a base defines.
kStatus UnimplementedMethod();

// Fault points of the registry (see BasisTest/kFaultInjection.h).
kStatus FaultCheck(const kChar* point);
} // namespace BasisLib

#endif
