// Entry points, assembly constructor and tool class registration of a tool plug-in, expanded from the
// plug-in's row of data (RoPluginRow.h, written by ro_add_tool_plugin). Every tool plug-in compiles this
// one source; only the row differs.
#include <RoPluginRow.h>

#include <Tbx/TbxTool.h>

#define xRoPaste3(A, B, C) A##B##C
#define xRoJoin3(A, B, C) xRoPaste3(A, B, C)
#define xRoText(A) #A
#define xRoString(A) xRoText(A)

#define xRoClassType xRoJoin3(xx, RO_PLUGIN_CLASS, _type)
#define xRoClassRecord xRoJoin3(, RO_PLUGIN_CLASS, Class)
#define xRoRegister xRoJoin3(xx, RO_PLUGIN_CLASS, _Register)
#define xRoBase xRoJoin3(xx, RO_PLUGIN_CLASS, _Base)
#define xRoBaseName xRoJoin3(xx, RO_PLUGIN_CLASS, _BaseName)
#define xRoOverride(NAME) xRoJoin3(RO_PLUGIN_CLASS, _, NAME)
#define xRoAssemblyStatic xRoJoin3(xx, RO_PLUGIN_ASSEMBLY, _assembly)
#define xRoAssemblyConstruct xRoJoin3(, RO_PLUGIN_ASSEMBLY, _Construct)

#define xRoPlatformVersion "6.3.10.10"

// The exact function type of every slot, so that an override of another signature does not compile.
#define xRoObjectSlotType(SLOT, NAME) using xRoSlotType_##NAME = decltype(kObjectVTable::NAME);
#define xRoToolSlotType(SLOT, NAME) using xRoSlotType_##NAME = decltype(TbxToolVTable::NAME);
TBX_TOOL_OBJECT_SLOTS(xRoObjectSlotType)
TBX_TOOL_OWN_SLOTS(xRoToolSlotType)

kBeginHeader()

// The plug-in's assembly, kept here by the platform once built; shared by later constructions. A plug-in
// whose linked library reads the handle takes that library's definition.
#ifdef RO_PLUGIN_EXTERN_ASSEMBLY_HANDLE
extern kAssembly xRoAssemblyStatic;
#else
kAssembly xRoAssemblyStatic = kNULL;
#endif
// The tool class, filled by the registration.
kType xRoClassType = kNULL;

kType xRoBase(void);
const kChar* xRoBaseName(void);
kStatus xRoRegister(kAssembly assembly, const kChar* name);
kStatus xRoAssemblyConstruct(kAssembly* assembly);

__attribute__((visibility("default"))) const kChar* kPlugin_AssemblyVersion(void);
__attribute__((visibility("default"))) const kChar* kPlugin_PlatformVersion(void);
__attribute__((visibility("default"))) kStatus kPlugin_ConstructAssembly(kAssembly* assembly);

kEndHeader()

kType xRoBase(void)
{
    return xxTbxTool_type;
}

const kChar* xRoBaseName(void)
{
    return "TbxTool";
}

const kChar* kPlugin_AssemblyVersion(void)
{
    return RO_PLUGIN_ASSEMBLY_VERSION;
}

const kChar* kPlugin_PlatformVersion(void)
{
    return xRoPlatformVersion;
}

kStatus kPlugin_ConstructAssembly(kAssembly* assembly)
{
    return xRoAssemblyConstruct(assembly);
}

// Builds the assembly once per process; a later call shares it. Each step runs only while every step
// before it succeeded; on failure the half-built assembly is released and the result left unwritten.
kStatus xRoAssemblyConstruct(kAssembly* result)
{
    kAssembly assembly = kNULL;
    kVersion version = 0;
    kVersion platformVersion = 0;
    kStatus status = kOK;

    if (xRoAssemblyStatic)
    {
        kCheck(kObject_Share(xRoAssemblyStatic));
        *result = xRoAssemblyStatic;
        return kOK;
    }

#define xRoStepDepend(CONSTRUCT)                                                                  \
    if (kSuccess(status))                                                                         \
        status = xkAssembly_AddDependency(assembly, CONSTRUCT);
#define xRoStepType(NAME)                                                                         \
    if (kSuccess(status))                                                                         \
        status = xkAssembly_AddType(assembly, xx##NAME##_Register, #NAME);
#define xRoStepTypes(LIST) LIST(xRoStepType)

    status = kVersion_Parse(&version, RO_PLUGIN_ASSEMBLY_VERSION);
    if (kSuccess(status))
        status = kVersion_Parse(&platformVersion, xRoPlatformVersion);
    if (kSuccess(status))
        status = xkAssembly_ConstructInternal(&assembly, &xRoAssemblyStatic, xRoString(RO_PLUGIN_ASSEMBLY), version,
                                              platformVersion);
    RO_PLUGIN_STEPS(xRoStepDepend, xRoStepType, xRoStepTypes)
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);

    if (!kSuccess(status))
    {
        if (assembly)
            xkAssembly_VRelease(assembly);
        return status;
    }
    *result = assembly;
    return kOK;
}

// Adds the tool class and binds its overrides by slot, in the row's order; the first failure ends it.
kStatus xRoRegister(kAssembly assembly, const kChar* name)
{
    (void)name;

    kCheck(xkAssembly_AddClass(assembly, &xRoClassType, xRoString(RO_PLUGIN_CLASS), xRoBase(), xRoBaseName(),
                               sizeof(xRoClassRecord)));
    xkCheckBase(RO_PLUGIN_PREFIX, xRoString(RO_PLUGIN_CLASS), "TbxTool", xRoBaseName());

#ifdef RO_PLUGIN_CLASS_SETUP
    kCheck(RO_PLUGIN_CLASS_SETUP(xRoClassType));
#endif

#define xRoBind(NAME)                                                                             \
    kCheck(xkType_AddVMethod(xRoClassType, TBX_TOOL_SLOT_##NAME,                                  \
                             (kFunction) static_cast<xRoSlotType_##NAME>(&xRoOverride(NAME)), #NAME));
    RO_PLUGIN_OVERRIDES(xRoBind)
    return kOK;
}
