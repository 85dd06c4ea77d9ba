// The library's assembly "TbxTopoGeomIO": the engine class.
#include "../Common/LibraryAssembly.h"
#include "Engine.h"

#include <TbxTopoGeomLib/TbxElementSurf.h>

namespace
{
kAssembly xxTbxTopoGeomIO_assembly = kNULL;

__attribute__((constructor)) void LoadAssembly()
{
    TopoGeom::BuildLibraryAssembly(&xxTbxTopoGeomIO_assembly, "TbxTopoGeomIO", {BasisLib_Construct, TglLib_Construct},
                                   TopoGeom::RegisterEngineClass, "TbxTopoGeomIO");
}
} // namespace

kStatus TgIoLib_Construct(kAssembly* assembly)
{
    return TopoGeom::ShareLibraryAssembly(xxTbxTopoGeomIO_assembly, assembly);
}
