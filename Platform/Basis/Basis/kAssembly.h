/* Assemblies: the registries of types that each library builds once per process. */
#ifndef BASIS_K_ASSEMBLY_H
#define BASIS_K_ASSEMBLY_H

#define xkASSEMBLY_PATH "../../../Platform/Basis/Basis/kAssembly"

#include <Basis/kObject.h>
#include <Basis/kAssembly.x.h>

kBeginHeader()

kInlineFx(kSize) kAssembly_TypeCount(kAssembly assembly)
{
    return xkCastIn(xkASSEMBLY_PATH, kAssembly, assembly)->typeCount;
}

/* The type at index, in registration order; an index past the end is reported and read anyway. */
kInlineFx(kType) kAssembly_TypeAt(kAssembly assembly, kSize index)
{
    kAssemblyClass* obj = xkCastIn(xkASSEMBLY_PATH, kAssembly, assembly);

    xkCheckIn(xkASSEMBLY_PATH, index < obj->typeCount);
    return obj->types[index];
}

kInlineFx(const kChar*) kAssembly_Name(kAssembly assembly)
{
    return xkCastIn(xkASSEMBLY_PATH, kAssembly, assembly)->name;
}

kInlineFx(kVersion) kAssembly_Version(kAssembly assembly)
{
    return xkCastIn(xkASSEMBLY_PATH, kAssembly, assembly)->version;
}

/* Finds a type by name in the assembly or, failing that, in its dependencies; null when absent. */
kExportFx(kType) kAssembly_FindType(kAssembly assembly, const kChar* name);

kEndHeader()

#endif
