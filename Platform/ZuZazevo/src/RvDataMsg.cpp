// The data message base and the frame stamp value type.
#include "RvDataMsg.x.h"

#include "ZuZazevoTypes.h"

#include <cstddef>

// Registers the stamp value type and the message base with the Kapi type system, and holds what
// the message classes share: raw construction, copying of the stamp, and access to it. Message
// classes name RvDataMsg as their base, so RegisterDataMsg has to run before their own
// registration.
kType xxkStamp_type = kNULL;
kType xxRvDataMsg_type = kNULL;

namespace ZuZazevo
{
kStatus RegisterDataMsg(kAssembly assembly)
{
    kType type = kNULL;

    kCheck(xkAssembly_AddValue(assembly, &xxkStamp_type, "kStamp", kNULL, "kValue", sizeof(kStamp),
                               kTYPE_FLAGS_VALUE));
    // Fields are described by offset and size, so a change to kStamp has to be mirrored here; as
    // listed they cover 5 x 8 + 4 x 4 = 56 bytes.
    type = xxkStamp_type;
    kCheck(xkType_AddField(type, kNULL, "k64u", sizeof(k64u), offsetof(kStamp, frame), 1, "frame"));
    kCheck(xkType_AddField(type, kNULL, "k64u", sizeof(k64u), offsetof(kStamp, time), 1, "time"));
    kCheck(xkType_AddField(type, kNULL, "k64s", sizeof(k64s), offsetof(kStamp, encoder), 1, "encoder"));
    kCheck(xkType_AddField(type, kNULL, "k64s", sizeof(k64s), offsetof(kStamp, encoderSnapshot), 1,
                           "encoderSnapshot"));
    kCheck(xkType_AddField(type, kNULL, "k64u", sizeof(k64u), offsetof(kStamp, status), 1, "status"));
    kCheck(xkType_AddField(type, kNULL, "k32u", sizeof(k32u), offsetof(kStamp, id), 1, "id"));
    kCheck(xkType_AddField(type, kNULL, "k32u", sizeof(k32u), offsetof(kStamp, reserved), 3, "reserved"));

    kCheck(xkAssembly_AddClass(assembly, &xxRvDataMsg_type, "RvDataMsg", kNULL, "kObject", sizeof(RvDataMsgClass)));
    return xkType_AddFlags(xxRvDataMsg_type, kTYPE_FLAGS_ABSTRACT);
}

kStatus ConstructMsg(kType type, kAlloc allocator, void* msg)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kObject obj = kNULL;

    if (!msg)
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, type, &obj));
    // Clearing comes before kObject_Init because the reverse order would wipe the header just
    // written.
    kMemSet(obj, 0, kType_InnerSize(type));
    kObject_Init(obj, type, alloc);
    *(kObject*)msg = obj;
    return kOK;
}

// The casts are unchecked: both objects must begin with an RvDataMsgClass.
void CopyDataMsg(kObject msg, kObject source)
{
    ((RvDataMsgClass*)msg)->stamp = ((RvDataMsgClass*)source)->stamp;
}
} // namespace ZuZazevo

// Points into the message itself, so writes through it change the stamp and it dies with the
// message.
kStamp* RvDataMsg_Stamp(RvDataMsg msg)
{
    RvDataMsgClass* obj = kCast(RvDataMsg, msg);
    return obj ? &obj->stamp : kNULL;
}

kStatus RvDataMsg_SetStamp(RvDataMsg msg, const kStamp* stamp)
{
    RvDataMsgClass* obj = kCast(RvDataMsg, msg);

    if (!obj || !stamp)
        return kERROR_PARAMETER;

    obj->stamp = *stamp;
    return kOK;
}
