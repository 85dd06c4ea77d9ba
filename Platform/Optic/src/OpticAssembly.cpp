// The library's assembly: built when the library is loaded, so that its type handles exist before any
// caller constructs an object.
#include <Optic/OpticLib.h>

#include "kL3dChartPlotter.x.h"

#include <cstdio>
#include <cstdlib>

namespace
{
kAssembly opticAssembly = kNULL;

kStatus RegisterTypes(kAssembly assembly, const kChar*)
{
    return Optic::RegisterChartPlotter(assembly);
}

kStatus BuildAssembly()
{
    kAssembly assembly = kNULL;
    kVersion version = 0, platformVersion = 0;
    kStatus status = kOK;

    kCheck(kVersion_Parse(&version, "1.0.0.0"));
    kCheck(kVersion_Parse(&platformVersion, "6.3.10.10"));
    kCheck(xkAssembly_ConstructInternal(&assembly, &opticAssembly, "kOptic", version, platformVersion));

    if (kSuccess(status))
        status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterTypes, "kL3dChartPlotter");
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);
    if (!kSuccess(status))
        xkAssembly_VRelease(assembly);
    return status;
}

__attribute__((constructor)) void LoadAssembly()
{
    kStatus status = BuildAssembly();

    if (!kSuccess(status))
    {
        fprintf(stderr, "Optic: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus OpticLib_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;

    kCheck(kObject_Share(opticAssembly));
    *assembly = opticAssembly;
    return kOK;
}
