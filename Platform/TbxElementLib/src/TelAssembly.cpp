// The library's assembly "TbxElementLib": the detector class, built when the library is loaded and held by
// the library for the life of the process. TelAsm_Construct shares it.
#include "ProfileFeatureClass.h"

#include <cstdio>
#include <cstdlib>

namespace
{
kAssembly xxTbxElementLib_assembly = kNULL;

kStatus BuildAssembly()
{
    kVersion version = 0;
    kAssembly assembly = kNULL;

    kCheck(kVersion_Parse(&version, "6.3.10.10"));
    kCheck(xkAssembly_ConstructInternal(&assembly, &xxTbxElementLib_assembly, "TbxElementLib", version, version));

    kStatus status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, TbxElementLib::RegisterProfileFeature, "TelProfileFeature");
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
        fprintf(stderr, "TbxElementLib: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus TelAsm_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;
    if (!xxTbxElementLib_assembly)
        return kERROR_STATE;

    kCheck(kObject_Share(xxTbxElementLib_assembly));
    *assembly = xxTbxElementLib_assembly;
    return kOK;
}
