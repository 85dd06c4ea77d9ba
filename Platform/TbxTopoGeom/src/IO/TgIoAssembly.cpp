// The library's assembly "TbxTopoGeomIO": the engine class, built when the library is loaded and held for
// the life of the process. TgIoLib_Construct shares it.
#include "Engine.h"

#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <cstdio>
#include <cstdlib>

namespace
{
kAssembly xxTbxTopoGeomIO_assembly = kNULL;

kStatus BuildAssembly()
{
    kVersion version = 0;
    kAssembly assembly = kNULL;

    kCheck(kVersion_Parse(&version, "6.3.10.10"));
    kCheck(xkAssembly_ConstructInternal(&assembly, &xxTbxTopoGeomIO_assembly, "TbxTopoGeomIO", version, version));

    kStatus status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddDependency(assembly, TglLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, TopoGeom::RegisterEngineClass, "TbxTopoGeomIO");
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
        fprintf(stderr, "TbxTopoGeomIO: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus TgIoLib_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;
    if (!xxTbxTopoGeomIO_assembly)
        return kERROR_STATE;

    kCheck(kObject_Share(xxTbxTopoGeomIO_assembly));
    *assembly = xxTbxTopoGeomIO_assembly;
    return kOK;
}
