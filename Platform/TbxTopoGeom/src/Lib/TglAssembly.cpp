// The library's assembly "TbxTopoGeomLib": the Digital Surf reader class.
#include "../Common/LibraryAssembly.h"

#include <TbxTopoGeomLib/TbxElementSurf.h>

namespace TopoGeom
{
kStatus RegisterElementSurf(kAssembly assembly, const kChar* name);
}

namespace
{
kAssembly xxTbxTopoGeomLib_assembly = kNULL;

__attribute__((constructor)) void LoadAssembly()
{
    TopoGeom::BuildLibraryAssembly(&xxTbxTopoGeomLib_assembly, "TbxTopoGeomLib", {BasisLib_Construct},
                                   TopoGeom::RegisterElementSurf, "TbxElementSurf");
}
} // namespace

kStatus TglLib_Construct(kAssembly* assembly)
{
    return TopoGeom::ShareLibraryAssembly(xxTbxTopoGeomLib_assembly, assembly);
}
