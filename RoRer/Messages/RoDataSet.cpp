// The data set: its list of owned messages, its clone and size, and its object-format version.
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/Messages/RoMsgPattern.h>

// Keeps an owned list of messages with a sender id, and copies, measures, releases and serialises
// the two together. The list is created by the first add or by an explicit allocation, so the
// methods that count or measure treat a null list as empty. Cloning and reading both initialise
// the set first, which makes it releasable if a later step fails.
kType xxRoDataSet_type = kNULL;

kStatus RoDataSet_Construct(RoDataSet* set, kAlloc allocator)
{
    return RoMsgPattern::Construct(set, kTypeOf(RoDataSet), RoDataSet_Init, allocator);
}

kStatus RoDataSet_Init(RoDataSet set, kType type, kAlloc alloc)
{
    RoDataSetClass* obj = xRoDataSet_CastRaw(set);

    kCheck(kObject_Init(set, type, alloc));
    obj->senderId = 0;
    obj->content = kNULL;
    return kOK;
}

kStatus RoDataSet_Add(RoDataSet set, kObject item)
{
    kObj(RoDataSet, set);

    // RoDataSet_Allocate disposes the current list, so calling it without this test would lose the
    // messages already added.
    if (!obj->content)
        kCheck(RoDataSet_Allocate(set, 1));

    // The address of the handle is passed because the list's items are handles; the message itself
    // isn't cloned.
    return kArrayList_AddT(obj->content, &item);
}

kStatus RoDataSet_Allocate(RoDataSet set, kSize minimumCapacity)
{
    kObj(RoDataSet, set);

    kCheck(kDisposeRef(&obj->content));
    // The list comes from the set's own allocator.
    return kArrayList_Construct(&obj->content, kTypeOf(kObject), minimumCapacity, kObject_Alloc(set));
}

k32u RoDataSet_SenderId(RoDataSet set)
{
    return kCast(RoDataSet, set)->senderId;
}

kSize RoDataSet_Count(RoDataSet set)
{
    kObj(RoDataSet, set);
    return obj->content ? kArrayList_Count(obj->content) : 0;
}

kObject RoDataSet_At(RoDataSet set, kSize index)
{
    kObj(RoDataSet, set);

    // A null list counts as 0, so this test also keeps the access below from reaching one: index 0
    // of an empty set ends here.
    if (index >= RoDataSet_Count(set))
    {
        xkBasisCheckFailed(__FILE__, __LINE__);
        return kNULL;
    }
    return kArrayList_AsT(obj->content, index, kObject);
}

kStatus RoDataSet_VInitClone(RoDataSet set, RoDataSet source, kAlloc alloc)
{
    RoDataSetClass* obj = xRoDataSet_CastRaw(set);
    RoDataSetClass* src = kCast(RoDataSet, source);

    kCheck(RoDataSet_Init(set, kObject_Type(source), alloc));
    obj->senderId = src->senderId;

    // From here the set has a valid header, so a failed clone is undone by releasing it before the
    // status is returned.
    kStatus status = kObject_Clone(&obj->content, src->content, alloc);
    if (!kSuccess(status))
        RoDataSet_VRelease(set);

    return status;
}

kStatus RoDataSet_VRelease(RoDataSet set)
{
    kObj(RoDataSet, set);

    kCheck(kDisposeRef(&obj->content));
    return kObject_VRelease(set);
}

kSize RoDataSet_VSize(RoDataSet set)
{
    kObj(RoDataSet, set);
    return sizeof(RoDataSetClass) + (obj->content ? kObject_Size(obj->content) : 0);
}

kStatus RoDataSet_WriteDat6V0(RoDataSet set, kSerializer serializer)
{
    kObj(RoDataSet, set);

    kCheck(kSerializer_BeginWrite(serializer, kTypeOf(k16u), kFALSE));
    kCheck(kSerializer_Write32u(serializer, obj->senderId));
    // Closed before the list is written, so the size covers the sender id alone and is 4.
    kCheck(kSerializer_EndWrite(serializer));
    return kSerializer_WriteObject(serializer, obj->content);
}

kStatus RoDataSet_ReadDat6V0Header(RoDataSet set, kSerializer serializer, k32u* senderId)
{
    (void)set;
    kCheck(kSerializer_BeginRead(serializer, kTypeOf(k16u), kFALSE));

    kStatus status = kSerializer_Read32u(serializer, senderId);
    // Runs after a failed read too, so that the header section isn't left open.
    kSerializer_EndRead(serializer);
    return status;
}

kStatus RoDataSet_ReadDat6V0(RoDataSet set, kSerializer serializer, kAlloc alloc)
{
    RoDataSetClass* obj = xRoDataSet_CastRaw(set);

    // Sets the list to null first, which the release below relies on when the header can't be
    // read.
    kCheck(RoDataSet_Init(set, kTypeOf(RoDataSet), alloc));

    kStatus status = RoDataSet_ReadDat6V0Header(set, serializer, &obj->senderId);
    if (kSuccess(status))
        status = kSerializer_ReadObject(serializer, &obj->content, alloc);

    if (!kSuccess(status))
        RoDataSet_VRelease(set);

    return status;
}

kStatus xxRoDataSet_Register(kAssembly assembly, const kChar*)
{
    // The guid has the same name-hyphen-id form as the message classes' object format; the set has
    // no stream-format entry.
    const xRoVersion versions[] = {
        {"kdat6", "4.0.0.0", "RoDataSet-0", (kFunction)RoDataSet_WriteDat6V0, (kFunction)RoDataSet_ReadDat6V0},
    };
    const xRoMethod methods[] = {RO_OBJECT_METHODS(RoDataSet)};
    return xRoClass_Register(assembly, &xxRoDataSet_type, "RoDataSet", xxRoDataSet_Base(), xxRoDataSet_BaseName(),
                             sizeof(RoDataSetClass), versions, kCountOf(versions), methods, kCountOf(methods));
}
