// The library's assembly, built when the library is loaded.
#include <ZuZazevo/ZuZazevoLib.h>

#include <Optic/OpticLib.h>

#include "ZuZazevoTypes.h"

#include <cstdio>
#include <cstdlib>

namespace
{
kAssembly zuZazevoAssembly = kNULL;

kStatus RegisterTypes(kAssembly assembly, const kChar*)
{
    // RvDataMsg goes first because the surface and profile messages name it as their base class.
    kCheck(ZuZazevo::RegisterDataMsg(assembly));
    kCheck(ZuZazevo::RegisterMeasureMsg(assembly));
    kCheck(ZuZazevo::RegisterGenericMsg(assembly));
    kCheck(ZuZazevo::RegisterSurfaceMsg(assembly));
    kCheck(ZuZazevo::RegisterProfileMsg(assembly));
    kCheck(ZuZazevo::RegisterProfileClosedArea(assembly));
    kCheck(ZuZazevo::RegisterSurfaceOpening(assembly));
    return kOK;
}

// Runs when the library is loaded, with no caller to return a status to, so a failure ends the
// process.
__attribute__((constructor)) void LoadAssembly()
{
    kStatus status = xOpticLib_BuildAssembly(&zuZazevoAssembly, "kZuZazevo", OpticLib_Construct, RegisterTypes);

    if (!kSuccess(status))
    {
        fprintf(stderr, "ZuZazevo: the library's assembly could not be built (%s)\n", kStatus_Name(status));
        abort();
    }
}
} // namespace

kStatus ZuZazevoLib_Construct(kAssembly* assembly)
{
    if (!assembly)
        return kERROR_PARAMETER;

    // Each successful call takes one more reference on the single assembly, which the caller has
    // to give back; if that fails, *assembly is not written.
    kCheck(kObject_Share(zuZazevoAssembly));
    *assembly = zuZazevoAssembly;
    return kOK;
}
