// The base of the data messages: its fields, the stream-field readers, the registration of a message
// class, and RoDataMsg's own registration.
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoMsgPattern.h>

// Builds, copies and registers the part that the data messages share: an object header, a message
// type and four stream fields. An initialiser writes the header and puts the stream fields in
// their not-carried state, and the stream readers then overwrite the pairs a block holds, through
// the same setters that cloning uses. The setters and getters cast by type, so the header has to
// be initialised before they run. Registration turns a class's numeric message ids into version
// entries for two formats and hands them on with the class's operations.
kType xxRoDataMsg_type = kNULL;

namespace
{
constexpr k32s notCarried = -1;

const kChar streamFormat[] = "rovdat";
const kChar streamFormatVersion[] = "6.0.0.0";
const kChar objectFormat[] = "kdat6";
const kChar objectFormatVersion[] = "4.0.0.0";

// Guid texts of one message id: the id alone for the stream, class name and id for the object format.
struct MsgGuids
{
    // An id is a k16u, so its text has at most five digits (65535) and fits with its terminator.
    kText16 stream;
    // The hyphen, five digits and the terminator take 7 of the 64 characters, which leaves 57 for
    // the class name.
    kText64 object;
};

using SetFx = kStatus (*)(RoDataMsg msg, k32s value);

// Reads two s32 and stores each through its setter as soon as it is read.
kStatus ReadPair(RoDataMsg msg, kSerializer serializer, SetFx setFirst, SetFx setSecond)
{
    k32s value = 0;

    kCheck(kSerializer_Read32s(serializer, &value));
    kCheck(setFirst(msg, value));
    kCheck(kSerializer_Read32s(serializer, &value));
    return setSecond(msg, value);
}
} // namespace

kStatus RoDataMsg_Construct(RoDataMsg* msg, kAlloc allocator)
{
    // The shared constructor wants an initialiser of three arguments, so the lambda supplies the
    // message type as the fourth. RoDataMsg_VInit can't serve here because it returns an error.
    return RoMsgPattern::Construct(msg, kTypeOf(RoDataMsg),
                                   [](kObject obj, kType type, kAlloc alloc) {
                                       return RoDataMsg_Init(obj, type, RO_DATA_MESSAGE_TYPE_UNKNOWN, alloc);
                                   },
                                   allocator);
}

kStatus RoDataMsg_Init(RoDataMsg msg, kType type, RoDataMessageType typeId, kAlloc alloc)
{
    // The memory may still be uninitialised, so its type can't be checked until kObject_Init has
    // written the header.
    RoDataMsgClass* obj = xRoDataMsg_CastRaw(msg);

    kCheck(kObject_Init(msg, type, alloc));
    obj->typeId = typeId;
    obj->streamStep = RO_DATA_STEP_NONE;
    obj->streamStepId = notCarried;
    obj->arrayedCount = notCarried;
    obj->arrayedIndex = notCarried;
    return kOK;
}

kStatus RoDataMsg_VInit(RoDataMsg, kType, kAlloc)
{
    // Fills the slot in which a message class binds its own VInit.
    return kERROR_UNIMPLEMENTED;
}

kStatus RoDataMsg_VInitClone(RoDataMsg msg, RoDataMsg source, kAlloc alloc)
{
    kObj(RoDataMsg, source);

    // Must come first, since the setters below cast msg by the type this writes. Taking that type
    // from the source lets a derived message keep its own class when its clone operation starts
    // here.
    kCheck(RoDataMsg_Init(msg, kObject_Type(source), obj->typeId, alloc));
    kCheck(RoDataMsg_SetStreamStep(msg, RoDataMsg_StreamStep(source)));
    kCheck(RoDataMsg_SetStreamStepId(msg, RoDataMsg_StreamStepId(source)));
    kCheck(RoDataMsg_SetArrayedCount(msg, RoDataMsg_ArrayedCount(source)));
    return RoDataMsg_SetArrayedIndex(msg, RoDataMsg_ArrayedIndex(source));
}

kStatus RoDataMsg_VRelease(RoDataMsg msg)
{
    // The cast's result is dropped; the base has no container of its own to free before the
    // header.
    kCast(RoDataMsg, msg);
    return kObject_VRelease(msg);
}

RoDataMessageType RoDataMsg_Type(RoDataMsg msg)
{
    return kCast(RoDataMsg, msg)->typeId;
}

RoDataStep RoDataMsg_StreamStep(RoDataMsg msg)
{
    return kCast(RoDataMsg, msg)->streamStep;
}

k32s RoDataMsg_StreamStepId(RoDataMsg msg)
{
    return kCast(RoDataMsg, msg)->streamStepId;
}

k32s RoDataMsg_ArrayedCount(RoDataMsg msg)
{
    return kCast(RoDataMsg, msg)->arrayedCount;
}

k32s RoDataMsg_ArrayedIndex(RoDataMsg msg)
{
    return kCast(RoDataMsg, msg)->arrayedIndex;
}

kStatus RoDataMsg_SetStreamStep(RoDataMsg msg, RoDataStep streamStep)
{
    kCast(RoDataMsg, msg)->streamStep = streamStep;
    return kOK;
}

kStatus RoDataMsg_SetStreamStepId(RoDataMsg msg, k32s streamStepId)
{
    kCast(RoDataMsg, msg)->streamStepId = streamStepId;
    return kOK;
}

kStatus RoDataMsg_SetArrayedCount(RoDataMsg msg, k32s arrayedCount)
{
    kCast(RoDataMsg, msg)->arrayedCount = arrayedCount;
    return kOK;
}

kStatus RoDataMsg_SetArrayedIndex(RoDataMsg msg, k32s arrayedIndex)
{
    kCast(RoDataMsg, msg)->arrayedIndex = arrayedIndex;
    return kOK;
}

kStatus RoDataMsg_ReadStreamStepAndId(RoDataMsg msg, kSerializer serializer)
{
    // The setter converts to SetFx because RoDataStep is the same type as k32s; giving it another
    // type would stop this from compiling.
    return ReadPair(msg, serializer, RoDataMsg_SetStreamStep, RoDataMsg_SetStreamStepId);
}

kStatus RoDataMsg_ReadArrayedCountAndIndex(RoDataMsg msg, kSerializer serializer)
{
    return ReadPair(msg, serializer, RoDataMsg_SetArrayedCount, RoDataMsg_SetArrayedIndex);
}

kStatus RoDataMsg_WriteArrayedCountAndIndex(RoDataMsg msg, kSerializer serializer)
{
    // Count goes before index, the order in which RoDataMsg_ReadArrayedCountAndIndex takes them
    // back. A message outside a group writes -1 twice and reads back in the same state.
    kCheck(kSerializer_Write32s(serializer, RoDataMsg_ArrayedCount(msg)));
    return kSerializer_Write32s(serializer, RoDataMsg_ArrayedIndex(msg));
}

kStatus xRoDataMsg_ReadLayers(RoDataMsg msg, kSerializer serializer, kBool arrayed)
{
    // Presence is judged per pair by whether any byte is left. With 8 bytes left the step pair is
    // read and the arrayed fields keep their values; with 16 left and `arrayed` set both pairs are
    // read.
    if (kSerializer_ReadCompleted(serializer))
        return kOK;

    kCheck(RoDataMsg_ReadStreamStepAndId(msg, serializer));

    if (!arrayed || kSerializer_ReadCompleted(serializer))
        return kOK;

    return RoDataMsg_ReadArrayedCountAndIndex(msg, serializer);
}

kStatus xRoDataMsg_RegisterClass(kAssembly assembly, kType* type, const kChar* name, kType base,
                                 const kChar* baseName, kSize size, const xRoMsgVersion* ids, kSize idCount,
                                 const xRoMethod* methods, kSize methodCount, const xRoStatic* statics)
{
    constexpr kSize maxIds = 2;
    // The version entries point into these texts, so they're declared outside the loop and live
    // until the registration call returns.
    MsgGuids guids[maxIds] = {};
    xRoVersion versions[2 * maxIds] = {};

    // Checked before the loop, which would otherwise write past both arrays. A class with three
    // ids needs a larger maxIds.
    if (idCount > maxIds)
        return kERROR_PARAMETER;

    for (kSize i = 0; i < idCount; ++i)
    {
        kCheck(kStrPrintf(guids[i].stream, sizeof(guids[i].stream), "%u", (unsigned)ids[i].id));
        kCheck(kStrPrintf(guids[i].object, sizeof(guids[i].object), "%s-%u", name, (unsigned)ids[i].id));

        // Each id fills two neighbouring entries: i = 1 writes versions[2] and versions[3]. For a
        // class "RoZMsg" and id 5 the guids are "5" and "RoZMsg-5".
        versions[2 * i] = {streamFormat, streamFormatVersion, guids[i].stream, ids[i].write, ids[i].read};
        versions[2 * i + 1] = {objectFormat, objectFormatVersion, guids[i].object, ids[i].write, ids[i].read};
    }
    return xRoClass_Register(assembly, type, name, base, baseName, size, versions, 2 * idCount, methods,
                             methodCount, statics);
}

kStatus xxRoDataMsg_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_INIT, (kFunction)RoDataMsg_VInit, "VInit"},
        {RO_SLOT_INIT_CLONE, (kFunction)RoDataMsg_VInitClone, "VInitClone"},
        {RO_SLOT_RELEASE, (kFunction)RoDataMsg_VRelease, "VRelease"},
    };
    // No versions are passed, so a bare RoDataMsg is registered without a body writer or reader.
    return xRoClass_Register(assembly, &xxRoDataMsg_type, "RoDataMsg", xxRoDataMsg_Base(), xxRoDataMsg_BaseName(),
                             sizeof(RoDataMsgClass), kNULL, 0, methods, kCountOf(methods));
}
