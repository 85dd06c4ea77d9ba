// The library's assembly: built when the library is loaded, so that its type handles exist before any
// caller constructs an object.
#include <Optic/OpticLib.h>

#include "kL3dChartPlotter.x.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Written once while the library loads and then only shared; OpticLib_Construct adds a reference
// for each caller.
kAssembly opticAssembly = kNULL;

kStatus RegisterTypes(kAssembly assembly, const kChar*)
{
    return Optic::RegisterChartPlotter(assembly);
}

// The constructor attribute runs this when the library is loaded, before ordinary callers can
// reach it. There is no caller to take a status, so a failure is printed and the process ends.
__attribute__((constructor)) void LoadAssembly()
{
    kStatus status = xOpticLib_BuildAssembly(&opticAssembly, "kOptic", BasisLib_Construct, RegisterTypes);

    if (!kSuccess(status))
    {
        fprintf(stderr, "Optic: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus xOpticLib_BuildAssembly(kAssembly* assembly, const kChar* name, kAssemblyConstructFx dependency,
                                kAssemblyRegisterFx registerTypes)
{
    kAssembly built = kNULL;
    kVersion version = 0, platformVersion = 0;

    kCheck(kVersion_Parse(&version, "1.0.0.0"));
    kCheck(kVersion_Parse(&platformVersion, "6.3.10.10"));
    kCheck(xkAssembly_ConstructInternal(&built, assembly, name, version, platformVersion));

    // From here on a failure may not return directly, because the assembly exists and must be
    // released. Each step runs only if the one before succeeded, so the first failing status is
    // the one returned.
    kStatus status = xkAssembly_AddDependency(built, dependency);
    if (kSuccess(status))
        status = xkAssembly_AddType(built, registerTypes, name);
    if (kSuccess(status))
        status = xkAssembly_Finalize(built);
    if (!kSuccess(status))
        xkAssembly_VRelease(built);
    return status;
}

kStatus OpticLib_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;

    // The reference is taken before the handle is handed out, so a failure leaves the caller's
    // variable untouched.
    kCheck(kObject_Share(opticAssembly));
    *assembly = opticAssembly;
    return kOK;
}
