// The message information: a source, a tag and a message it refers to; disposing it releases the message.
#include <Cadence/kMsgInfo.h>

#include <BasisTest/kFaultInjection.h>

#include "CadenceAssembly.h"

// Ties a source and a tag to a message object in one fixed-size record. Construct takes over the
// caller's reference to the message, and the accessors lend it out without adding one. Disposal
// lets go of the message in VDisposeItems, while VRelease gives up only the record and its
// assembly share.
kType xxkMsgInfo_type = kNULL;

namespace
{
struct kMsgInfoClass
{
    kObjectClass base;
    kAssembly assembly; /* the library's assembly, held while the information lives */
    kMsgSource source;
    k32u tag;
    kObject message;
};

kDeclareCastFx(kMsgInfo, kMsgInfoClass, "../../../Platform/Cadence/include/Cadence/kMsgInfo.h")

kStatus kMsgInfo_VDisposeItems(kMsgInfo info)
{
    kObj(kMsgInfo, info);

    kStatus status = kObject_Dispose(obj->message);
    // Cleared so that neither a second dispose nor kMsgInfo_Message reaches the disposed object.
    obj->message = kNULL;
    return status;
}

kStatus kMsgInfo_VRelease(kMsgInfo info)
{
    kObj(kMsgInfo, info);
    // Read out first, because the record is gone after kObject_VRelease.
    kAssembly assembly = obj->assembly;

    kObject_VRelease(info);
    return Cadence::ReleaseAssembly(assembly);
}
} // namespace

namespace Cadence
{
kStatus RegisterMsgInfoTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkMsgInfo_type, "kMsgInfo", xxkObject_type, "kObject",
                               sizeof(kMsgInfoClass)));
    kCheck(xkType_AddVMethod(xxkMsgInfo_type, 0, (kFunction)kMsgInfo_VRelease, "VRelease"));
    return xkType_AddVMethod(xxkMsgInfo_type, 1, (kFunction)kMsgInfo_VDisposeItems, "VDisposeItems");
}
} // namespace Cadence

kStatus kMsgInfo_Construct(kMsgInfo* info, const kMsgSource* source, k32u tag, kObject message, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kAssembly assembly = kNULL;
    kMsgInfoClass* obj = kNULL;

    // Stands ahead of all other work, so an injected failure has nothing to undo.
    kCheck(xBasisTest_FaultCheck("kMsgInfo_Construct"));
    if (!info || !source || !message)
        return kERROR_PARAMETER;

    kCheck(Cadence::ShareAssembly(&assembly));

    kStatus status = kAlloc_GetObject(alloc, xxkMsgInfo_type, &obj);
    if (!kSuccess(status))
    {
        Cadence::ReleaseAssembly(assembly);
        return status;
    }

    kObject_Init(obj, xxkMsgInfo_type, alloc);
    obj->assembly = assembly;
    obj->source = *source;
    obj->tag = tag;
    // No reference is added here. On each failing path above, the message still belongs to the
    // caller.
    obj->message = message;
    *info = obj;
    return kOK;
}

const kMsgSource* kMsgInfo_Source(kMsgInfo info)
{
    kMsgInfoClass* obj = kCast(kMsgInfo, info);
    return obj ? &obj->source : kNULL;
}

// Returns 0 when the cast gives no record, which looks the same as a stored tag of 0.
k32u kMsgInfo_Tag(kMsgInfo info)
{
    kMsgInfoClass* obj = kCast(kMsgInfo, info);
    return obj ? obj->tag : 0;
}

kObject kMsgInfo_Message(kMsgInfo info)
{
    kMsgInfoClass* obj = kCast(kMsgInfo, info);
    return obj ? obj->message : kNULL;
}
