// The library object: holds the library's assembly for as long as it lives.
#include <Cadence/CadenceLib.h>

#include "CadenceAssembly.h"

// Filled in by RegisterLibTypes when the assembly is built.
kType xxCadenceLib_type = kNULL;

namespace
{
struct CadenceLibClass
{
    // Must stay the first member, because the object handle is cast to this struct and back.
    kObjectClass base;
    kAssembly assembly;
};

// The base release runs whatever the assembly's release returned, and that result is passed on.
kStatus CadenceLib_VRelease(CadenceLib library)
{
    CadenceLibClass* obj = (CadenceLibClass*)library;
    kStatus status = Cadence::ReleaseAssembly(obj->assembly);

    obj->assembly = kNULL;
    kObject_VRelease(library);
    return status;
}
} // namespace

namespace Cadence
{
kStatus RegisterLibTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxCadenceLib_type, "CadenceLib", xxkObject_type, "kObject",
                               sizeof(CadenceLibClass)));
    return xkType_AddVMethod(xxCadenceLib_type, 0, (kFunction)CadenceLib_VRelease, "VRelease");
}
} // namespace Cadence

kStatus CadenceLib_Construct(CadenceLib* library, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kAssembly assembly = kNULL;
    CadenceLibClass* obj = kNULL;

    if (!library)
        return kERROR_PARAMETER;

    // Has to precede the allocation: building the assembly registers the type that
    // kAlloc_GetObject needs.
    kCheck(Cadence::ShareAssembly(&assembly));

    kStatus status = kAlloc_GetObject(alloc, xxCadenceLib_type, &obj);
    if (!kSuccess(status))
    {
        // Without this the reference would keep the assembly alive with no object to release it.
        Cadence::ReleaseAssembly(assembly);
        return status;
    }

    kObject_Init(obj, xxCadenceLib_type, alloc);
    obj->assembly = assembly;
    *library = obj;
    return kOK;
}
