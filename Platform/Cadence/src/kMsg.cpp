// The message object: a header and the data object it owns.
#include <Cadence/kMsg.h>

#include "CadenceAssembly.h"

kType xxkMsg_type = kNULL;

namespace
{
// The message owns its data and what the data holds, so a message handed on is freed whole.
kStatus kMsg_VRelease(kMsg msg)
{
    kMsgClass* obj = (kMsgClass*)msg;
    kAssembly assembly = obj->assembly;
    kStatus status = kObject_Dispose(obj->data);

    kObject_VRelease(msg);
    kStatus released = Cadence::ReleaseAssembly(assembly);
    return kSuccess(status) ? released : status;
}
} // namespace

namespace Cadence
{
kStatus RegisterMsgTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkMsg_type, "kMsg", xxkObject_type, "kObject", sizeof(kMsgClass)));
    return xkType_AddVMethod(xxkMsg_type, 0, (kFunction)kMsg_VRelease, "VRelease");
}
} // namespace Cadence

kStatus kMsg_Construct(kMsg* msg, const kMsgHeader* header, kObject data, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kAssembly assembly = kNULL;
    kMsgClass* obj = kNULL;

    if (!msg || !header)
        return kERROR_PARAMETER;

    kCheck(Cadence::ShareAssembly(&assembly));

    kStatus status = kAlloc_GetObject(alloc, xxkMsg_type, &obj);
    if (!kSuccess(status))
    {
        Cadence::ReleaseAssembly(assembly);
        return status;
    }

    kObject_Init(obj, xxkMsg_type, alloc);
    obj->assembly = assembly;
    obj->header = *header;
    obj->data = data;
    *msg = obj;
    return kOK;
}
