// A geometry-engine tool's class template, description, instance and configuration operations. What the
// nine tools differ in comes from the row (TopoGeomRow.h).
#include "TopoGeomTool.h"

#include <Tbx/TbxApi.h>

namespace
{
// The class template: the class-static slot of one engine handle.
TbxTopoGeomIO* Template()
{
    return (TbxTopoGeomIO*)kType_Static(TopoGeomType);
}

kStatus InitTemplate()
{
    *Template() = kNULL;
    return kOK;
}

kStatus ReleaseTemplate()
{
    return kDestroyRef(Template());
}

kStatus ReplaceDefineOrder(TbxTopoGeomIO io)
{
#if TOPOGEOM_ORDER_COUNT > 0
    static const k16u newOrder[TOPOGEOM_ORDER_COUNT] = {TOPOGEOM_ORDER_ENTRIES};
    return TbxTopoGeomIO_ReplaceDefineTableOrder(io, newOrder, TOPOGEOM_ORDER_COUNT);
#else
    (void)io;
    return kOK;
#endif
}

kStatus HideDefineItems(TbxTopoGeomIO io)
{
#if TOPOGEOM_HIDDEN_COUNT > 0
    static const kChar* const hidden[TOPOGEOM_HIDDEN_COUNT] = {TOPOGEOM_HIDDEN_ENTRIES};
    for (const kChar* name : hidden)
        kCheck(TbxTopoGeomIO_ChangeDefineDisplayMode(io, name, TBX_TOPO_GEOM_IO_DISPLAY_HIDDEN));
#else
    (void)io;
#endif
    return kOK;
}

// Steps 2 to 8: the template built (or, when it exists, loaded again) and the description written.
kStatus BuildTemplate(TbxTopoGeomIO* io, TbxToolInfo info)
{
    if (!*io)
    {
        kCheck(TbxTopoGeomIO_Construct(io, kNULL));
        if (!*io)
            return kERROR_PARAMETER;
    }
    kCheck(TbxTopoGeomIO_CreateBuildInTree(*io, TOPOGEOM_TREE));
    if (TOPOGEOM_RENAME)
        kCheck(TbxTopoGeomIO_RenameApp(*io, TOPOGEOM_TYPE_NAME, TOPOGEOM_RENAME_LABEL));
    kCheck(ReplaceDefineOrder(*io));
    if (TOPOGEOM_EXPORT)
        kCheck(TbxTopoGeomIO_ExportDefineItems(*io, kTRUE));
    kCheck(HideDefineItems(*io));
    return TbxTopoGeomIO_WriteToolInfo(*io, info);
}

// The describe step. The template is built once per class (by every describe in a tool that rebuilds it);
// an existing template still writes the whole description, so that every description the kit asks for
// holds the tool's parameters, measurements and outputs. A failing step destroys the template.
kStatus DescribeTemplate(TbxToolInfo info)
{
    TbxTopoGeomIO* io = Template();

    if (!info)
        return kERROR_PARAMETER;

    kStatus status = (*io && !TOPOGEOM_REBUILD) ? TbxTopoGeomIO_WriteToolInfo(*io, info) : BuildTemplate(io, info);
    if (!kSuccess(status))
    {
        kStatus destroyed = kDestroyRef(io);
        return kSuccess(destroyed) ? status : destroyed;
    }
    return kOK;
}
} // namespace

namespace TopoGeomTool
{
TopoGeomRecord* RecordOf(TbxTool tool)
{
    return tool ? TopoGeomCast(tool) : nullptr;
}

kStatus LogEngineMessage(TbxTopoGeomIO io)
{
    if (!TbxTopoGeomIO_HasErrorMessage(io))
        return kOK;
    return TbxLogf("%s", TbxTopoGeomIO_ErrorMessage(io));
}
} // namespace TopoGeomTool

using TopoGeomTool::RecordOf;

kStatus TopoGeomFx(SetupClass)(kType type)
{
    return xkType_AddStatic(type, sizeof(TbxTopoGeomIO), InitTemplate, ReleaseTemplate);
}

const kChar* TopoGeomFx(VName)(void)
{
    return TOPOGEOM_TYPE_NAME;
}

kStatus TopoGeomFx(VDescribe)(TbxToolInfo info)
{
    kCheck(DescribeTemplate(info));
    if (TOPOGEOM_AUTO_VERSION)
        kCheck(TbxToolInfo_EnableAutoVersion(info, kTRUE));
    return TbxToolInfo_SetInternal(info);
}

kStatus TopoGeomFx(VInit)(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TopoGeomRecord* obj = RecordOf(tool);
    obj->io = kNULL;

    kStatus status = TbxTopoGeomIO_Construct(&obj->io, kNULL);
    if (kSuccess(status))
        status = (obj->io && *Template()) ? TbxTopoGeomIO_Assign(obj->io, *Template()) : kERROR;
    if (!kSuccess(status))
    {
        TopoGeomFx(VRelease)(tool);
        return status;
    }
    return kOK;
}

kStatus TopoGeomFx(VRelease)(TbxTool tool)
{
    TopoGeomRecord* obj = RecordOf(tool);

    if (obj && obj->io)
        kCheck(kDestroyRef(&obj->io));
    return TbxTool_VRelease(tool);
}

kStatus TopoGeomFx(VNewToolConfigInstanced)(TbxTool tool, TbxToolCfg config)
{
    TopoGeomRecord* obj = RecordOf(tool);

    if (!config || !obj || !obj->io)
        return kERROR_PARAMETER;

    kStatus status = TbxTopoGeomIO_UpdateConfig(obj->io, config, kFALSE);
    return TOPOGEOM_PLANE ? kOK : status;
}

kStatus TopoGeomFx(VNewMeasurementConfig)(const TbxToolEnv*, TbxToolCfg, TbxMeasurementCfg)
{
    return kOK;
}

kStatus TopoGeomFx(VUpdateConfigInstanced)(TbxTool tool, TbxToolCfg config)
{
    TopoGeomRecord* obj = RecordOf(tool);

    if (!config || !obj || !obj->io)
        return kERROR_PARAMETER;

    kStatus status = TbxTopoGeomIO_UpdateConfig(obj->io, config, kTRUE);
    if (TOPOGEOM_PLANE)
        return kOK;
    kCheck(status);
    return TopoGeomTool::LogEngineMessage(obj->io);
}

kBool TopoGeomFx(VIsVisible)(const TbxToolEnv* env)
{
    if (*Template() && env)
    {
        kStatus status = TbxTopoGeomIO_SetSensorFov(*Template(), env);
        if (!kSuccess(status))
            return (kBool)status;
    }
    return kTRUE;
}

kStatus TopoGeomFx(VStart)(TbxTool)
{
    return kOK;
}

kStatus TopoGeomFx(VStop)(TbxTool)
{
    return kOK;
}

kStatus TopoGeomFx(VCalcDataOutputRegionInstanced)(TbxTool, TbxToolDataOutputCfg, TbxRegion3d64f* region)
{
    if (!region)
        return kERROR_PARAMETER;
    // A region without length (strictly below 1e-5; a NaN length is left alone) takes its width.
    if (region->length < 1e-5)
    {
        region->y = region->x;
        region->length = region->width;
    }
    return kOK;
}
