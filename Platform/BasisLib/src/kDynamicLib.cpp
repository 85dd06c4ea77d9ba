// Dynamic libraries through dlopen.
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Utils/kDynamicLib.h>

#include <dlfcn.h>

using namespace BasisLib;

// Set when RegisterDynamicLibType adds the class; needed before a library can be constructed.
kType xxkDynamicLib_type = kNULL;

namespace
{
struct kDynamicLibClass
{
    kObjectClass base;
    void* handle;
};
} // namespace

kDeclareCastFx(kDynamicLib, kDynamicLibClass, "../../../Platform/Basis/Basis/Utils/kDynamicLib.h")

namespace
{
kStatus DynamicLibVRelease(kObject library)
{
    kDynamicLibClass* obj = kCast(kDynamicLib, library);

    // Functions obtained from kDynamicLib_FindFunction may no longer be called after this, as the
    // library can be unmapped.
    dlclose(obj->handle);
    return ReleaseRecord(obj);
}
} // namespace

namespace BasisLib
{
kStatus RegisterDynamicLibType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkDynamicLib_type, "kDynamicLib", xxkObject_type, "kObject",
                               sizeof(kDynamicLibClass)));
    return xkType_AddVMethod(xxkDynamicLib_type, 0, (kFunction)DynamicLibVRelease, "VRelease");
}
} // namespace BasisLib

kStatus kDynamicLib_Construct(kDynamicLib* library, const kChar* path, kAlloc allocator)
{
    return NewObject<kDynamicLibClass>(library, xxkDynamicLib_type, allocator, [&](kDynamicLibClass* obj) {
        // Refused here because dlopen with a null path would return a handle to the main program.
        if (!path || !*path)
            return kERROR_PARAMETER;

        // RTLD_NOW resolves functions at once, so a missing one fails here and not at its first
        // call. RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded
        // later.
        obj->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!obj->handle)
        {
            // dlerror describes the latest failure and clears it, so it is read before any other
            // call of the dl family.
            kLogf("kDynamicLib_Construct: %s", dlerror());
            return kERROR_NOT_FOUND;
        }
        return kOK;
    });
}

kStatus kDynamicLib_FindFunction(kDynamicLib library, const kChar* name, kFunction* function)
{
    // Supplies obj for the code below; the last argument is the status for an unsuitable library.
    xkObjOr(kDynamicLib, library, kERROR_PARAMETER);

    if (!name || !function)
        return kERROR_PARAMETER;

    *function = (kFunction)dlsym(obj->handle, name);
    // A symbol whose address is null counts as not found, and the caller's pointer is then kNULL.
    return *function ? kOK : kERROR_NOT_FOUND;
}
