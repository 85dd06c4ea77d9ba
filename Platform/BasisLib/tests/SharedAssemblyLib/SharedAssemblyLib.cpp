// A small library that builds its assembly once per process, as every plug-in does: a second request
// shares the assembly instead of building another.
#include <Basis/Basis.h>

namespace
{
// Keeps the one assembly of the process, which decides the path of a request: while it is null the
// assembly is built, registered and finalized, afterwards it is only shared. Construction receives
// the address of this variable; nothing else here writes it.
kAssembly xxSharedAssemblyLib_assembly = kNULL;
kType xxSharedThing_type = kNULL;

kStatus RegisterSharedThing(kAssembly assembly, const kChar*)
{
    return xkAssembly_AddClass(assembly, &xxSharedThing_type, "SharedThing", xxkObject_type, "kObject",
                               sizeof(kObjectClass));
}
} // namespace

extern "C" __attribute__((visibility("default"))) kStatus SharedAssemblyLib_Construct(kAssembly* result)
{
    kAssembly assembly = kNULL;
    kVersion version = 0;

    if (xxSharedAssemblyLib_assembly)
    {
        // The reference is taken before the handle is given out, so a failed share leaves the
        // caller's result untouched.
        kCheck(kObject_Share(xxSharedAssemblyLib_assembly));
        *result = xxSharedAssemblyLib_assembly;
        return kOK;
    }

    kStatus status = kVersion_Parse(&version, "1.2.3.4");
    if (kSuccess(status))
        status = xkAssembly_ConstructInternal(&assembly, &xxSharedAssemblyLib_assembly, "SharedAssemblyLib", version,
                                              version);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterSharedThing, "SharedThing");
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);

    if (!kSuccess(status))
    {
        // Still null when the version did not parse, since construction was then skipped.
        if (assembly)
            xkAssembly_VRelease(assembly);
        return status;
    }
    *result = assembly;
    return kOK;
}
