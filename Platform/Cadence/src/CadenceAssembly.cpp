// The "kCadence" assembly: a reference-counted registry of the library's types, so that objects of the
// library can be made without a library object and the types go away with the last object.
#include "CadenceAssembly.h"

#include <mutex>

namespace
{
kAssembly xxkCadence_assembly = kNULL;

// Guards building, sharing and the last release, so a release and a new share never overlap.
std::mutex& AssemblyLock()
{
    static std::mutex* lock = new std::mutex; // never destroyed: objects may be released at exit
    return *lock;
}

kStatus BuildAssembly(kAssembly* result)
{
    kAssembly assembly = kNULL;
    kVersion version = 0;
    kStatus status = kVersion_Parse(&version, "6.3.10.10");

    if (kSuccess(status))
        status = xkAssembly_ConstructInternal(&assembly, &xxkCadence_assembly, "kCadence", version, version);
    if (kSuccess(status))
        status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, Cadence::RegisterLibTypes, "CadenceLib");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, Cadence::RegisterArchiveTypes, "kArchive");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, Cadence::RegisterMsgTypes, "kMsg");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, Cadence::RegisterMsgInfoTypes, "kMsgInfo");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, Cadence::RegisterPlotTypes, "kPlot");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, Cadence::RegisterDataTreeTypes, "kDataTree");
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
} // namespace

namespace Cadence
{
kStatus ShareAssembly(kAssembly* assembly)
{
    std::lock_guard<std::mutex> guard(AssemblyLock());

    if (!xxkCadence_assembly)
        return BuildAssembly(assembly);

    kCheck(kObject_Share(xxkCadence_assembly));
    *assembly = xxkCadence_assembly;
    return kOK;
}

kStatus ReleaseAssembly(kAssembly assembly)
{
    std::lock_guard<std::mutex> guard(AssemblyLock());

    return kObject_Destroy(assembly);
}
} // namespace Cadence
