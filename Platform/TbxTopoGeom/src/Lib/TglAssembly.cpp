// The library's assembly "TbxTopoGeomLib": the Digital Surf reader class, built when the library is loaded
// and held for the life of the process. TglLib_Construct shares it.
#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <cstdio>
#include <cstdlib>

namespace TopoGeom
{
kStatus RegisterElementSurf(kAssembly assembly, const kChar* name);
}

namespace
{
kAssembly xxTbxTopoGeomLib_assembly = kNULL;

kStatus BuildAssembly()
{
    kVersion version = 0;
    kAssembly assembly = kNULL;

    kCheck(kVersion_Parse(&version, "6.3.10.10"));
    kCheck(xkAssembly_ConstructInternal(&assembly, &xxTbxTopoGeomLib_assembly, "TbxTopoGeomLib", version, version));

    kStatus status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, TopoGeom::RegisterElementSurf, "TbxElementSurf");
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
        fprintf(stderr, "TbxTopoGeomLib: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus TglLib_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;
    if (!xxTbxTopoGeomLib_assembly)
        return kERROR_STATE;

    kCheck(kObject_Share(xxTbxTopoGeomLib_assembly));
    *assembly = xxTbxTopoGeomLib_assembly;
    return kOK;
}
