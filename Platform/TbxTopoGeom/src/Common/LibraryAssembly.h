// The assembly of each engine library: built when the library is loaded (its dependencies, then its one
// class) and held for the life of the process; the library's constructor function shares it.
#ifndef TBX_TOPO_GEOM_LIBRARY_ASSEMBLY_H
#define TBX_TOPO_GEOM_LIBRARY_ASSEMBLY_H

#include <Basis/Basis.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace TopoGeom
{
using AssemblyConstructFx = kStatus (*)(kAssembly*);
using RegisterFx = kStatus (*)(kAssembly, const kChar*);

// Builds the assembly into *holder; a library whose assembly cannot be built ends the process, as nothing
// of it could work.
inline void BuildLibraryAssembly(kAssembly* holder, const kChar* name,
                                 std::initializer_list<AssemblyConstructFx> dependencies, RegisterFx registerClass,
                                 const kChar* className)
{
    kVersion version = 0;
    kAssembly assembly = kNULL;
    kStatus status = kVersion_Parse(&version, "6.3.10.10");

    if (kSuccess(status))
        status = xkAssembly_ConstructInternal(&assembly, holder, name, version, version);
    for (AssemblyConstructFx dependency : dependencies)
        if (kSuccess(status))
            status = xkAssembly_AddDependency(assembly, dependency);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, registerClass, className);
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);
    if (!kSuccess(status))
    {
        if (assembly)
            xkAssembly_VRelease(assembly);
        fprintf(stderr, "%s: the library's assembly could not be built (%s)\n", name, kStatus_Name(status));
        abort();
    }
}

inline kStatus ShareLibraryAssembly(kAssembly held, kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;
    if (!held)
        return kERROR_STATE;

    kCheck(kObject_Share(held));
    *assembly = held;
    return kOK;
}
} // namespace TopoGeom

#endif
