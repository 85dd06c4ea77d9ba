// The kit's assembly "TbxLib": TbxTool and every kit class, built when the library is loaded and held
// by the library for the life of the process. TbxLib_Construct shares it.
#include "TbxToolBase.h"

#include <TbxKit/Kit.h>

#include <cstdio>
#include <cstdlib>

// Null until RegisterTbxTool passes its address to xkAssembly_AddClass; ConstructTool later tests
// every requested type against it.
kType xxTbxTool_type = kNULL;

#define xTBX_KIT_DEFINE_TYPE(HANDLE, MODEL) kType xx##HANDLE##_type = kNULL;
TBX_KIT_CLASSES(xTBX_KIT_DEFINE_TYPE)
#undef xTBX_KIT_DEFINE_TYPE

namespace
{
kAssembly kitAssembly = kNULL;

// Runs the class list a second time, now to register what the definitions above declared; the
// first failing class ends the run with its status.
kStatus RegisterKitClasses(kAssembly assembly, const kChar*)
{
// The class must be added before its method, because xkType_AddVMethod uses the type handle that
// xkAssembly_AddClass fills. The size is that of the whole box, not of the model alone.
#define xTBX_KIT_REGISTER(HANDLE, MODEL)                                                                        \
    kCheck(xkAssembly_AddClass(assembly, &xx##HANDLE##_type, #HANDLE, kNULL, "kObject",                          \
                               sizeof(TbxKit::Box<TbxKit::MODEL>)));                                            \
    kCheck(xkType_AddVMethod(xx##HANDLE##_type, 0, (kFunction)TbxKit::ReleaseBox<TbxKit::MODEL>, "VRelease"));
    TBX_KIT_CLASSES(xTBX_KIT_REGISTER)
#undef xTBX_KIT_REGISTER
    return kOK;
}

kStatus BuildKitAssembly()
{
    kVersion version = 0;
    kAssembly assembly = kNULL;

    kCheck(kVersion_Parse(&version, "6.3.10.10"));
    // Nothing else assigns kitAssembly, so TbxLib_Construct depends on this call filling it
    // through its address.
    kCheck(xkAssembly_ConstructInternal(&assembly, &kitAssembly, "TbxLib", version, version));

    kStatus status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, TbxKit::RegisterTbxTool, "TbxTool");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterKitClasses, "TbxKit");
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);
    // The result of the release is not stored, so the caller still gets the status of the step
    // that failed.
    if (!kSuccess(status))
        xkAssembly_VRelease(assembly);
    return status;
}

// Runs during loading, where no caller could receive a status; a failure is therefore printed and
// ends the process.
__attribute__((constructor)) void LoadKitAssembly()
{
    kStatus status = BuildKitAssembly();

    if (!kSuccess(status))
    {
        fprintf(stderr, "Tbx: the kit's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus TbxLib_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;
    if (!kitAssembly)
        return kERROR_STATE;

    // The reference is taken before the handle is handed out, so each successful call gives the
    // caller one reference to give back.
    kCheck(kObject_Share(kitAssembly));
    *assembly = kitAssembly;
    return kOK;
}
