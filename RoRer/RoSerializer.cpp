// The "rovdat" serializer: its id table from the assembly's message classes, and the reading and
// writing of data sets item by item.
#include <RoRer/RoRer.h>
#include <RoRer/RoSerializer.h>

#include <cstdlib>

kAssembly xxAxTools_TbxArchive_assembly = kNULL;
kType xxRoSerializer_type = kNULL;

namespace
{
const kChar streamFormat[] = "rovdat";

constexpr k16u lastItemFlag = 0x8000;
constexpr k16u idMask = 0x7FFF;

// The message id of a "rovdat" version: its guid as a decimal number that fits the control word.
kStatus ParseId(kTypeVersion version, k16u* id)
{
    const kChar* guid = kType_VersionGuid(kNULL, version);
    kChar* end = kNULL;
    unsigned long value = strtoul(guid, &end, 10);

    if (end == guid || *end != 0 || value > idMask)
        return kERROR_FORMAT;

    *id = (k16u)value;
    return kOK;
}

kStatus BuildIdToTypeMap(RoSerializer serializer)
{
    RoSerializerClass* obj = xRoSerializer_CastRaw(serializer);
    kAssembly assembly = xxAxTools_TbxArchive_assembly;

    if (!assembly)
        return kERROR_STATE;

    kCheck(kMap_Clear(obj->idToType));

    for (kSize i = 0; i < kAssembly_TypeCount(assembly); ++i)
    {
        kType type = kAssembly_TypeAt(assembly, i);

        for (kSize j = 0; j < kType_VersionCount(type); ++j)
        {
            RoSerializerTypeInfo info = {type, kType_VersionAt(type, j), 0};

            if (!kStrEquals(kType_VersionFormat(type, info.version), streamFormat))
                continue;

            kCheck(ParseId(info.version, &info.id));
            kCheck(kMap_AddT(obj->idToType, &info.id, &info));
        }
    }
    return kOK;
}

// Writes the control word of an item holding a message of the type and gives the type's writer.
kStatus WriteTypeId(RoSerializer serializer, kType type, kBool isLast, kSerializerObjectSerializeFx* fx)
{
    RoSerializerClass* obj = xRoSerializer_CastRaw(serializer);
    RoSerializerTypeInfo info = {};

    if (!kSuccess(kMap_FindT(obj->typeToInfo, &type, &info)))
    {
        info.type = type;
        kCheck(kSerializer_FindCompatibleVersion(serializer, type, &info.version));
        kCheck(ParseId(info.version, &info.id));
        kCheck(kMap_AddT(obj->typeToInfo, &type, &info));
    }
    kCheck(kSerializer_Write16u(serializer, (k16u)((isLast ? lastItemFlag : 0) | info.id)));

    *fx = (kSerializerObjectSerializeFx)kType_VersionSerializeFx(type, info.version);
    return *fx ? kOK : kERROR_UNIMPLEMENTED;
}

// Reads the control word of an item: its class, whether it ends the set, and the class's reader.
kStatus ReadTypeId(RoSerializer serializer, kType* type, kBool* isLast, kSerializerObjectDeserializeFx* fx)
{
    RoSerializerClass* obj = xRoSerializer_CastRaw(serializer);
    RoSerializerTypeInfo info = {};
    k16u control = 0;

    kCheck(kSerializer_Read16u(serializer, &control));

    k16u id = control & idMask;
    *isLast = (control & lastItemFlag) ? kTRUE : kFALSE;

    kCheck(kMap_FindT(obj->idToType, &id, &info));

    *type = info.type;
    *fx = (kSerializerObjectDeserializeFx)kType_VersionDeserializeFx(info.type, info.version);
    return *fx ? kOK : kERROR_UNIMPLEMENTED;
}

// Object memory of the type, initialised by the class's reader; freed when the reader fails.
kStatus ConstructItem(RoSerializer serializer, kObject* item, kType type, kSerializerObjectDeserializeFx initializer,
                      kAlloc alloc)
{
    kCheck(kAlloc_GetObject(alloc, type, item));

    kStatus status = initializer(*item, serializer, alloc);
    if (!kSuccess(status))
    {
        kAlloc_FreeRef(alloc, item);
        *item = kNULL;
    }
    return status;
}

// Reads one item into a message. The item is a read section: nothing of it is read past its end (an
// item too short for its control word or its body fails with kERROR_FORMAT), and whatever it holds
// beyond what was read is skipped, so that the stream stands at the next item after success and after
// a failure inside the item.
kStatus ReadObjectItem(RoSerializer serializer, kBool* isLast, kObject* item, kAlloc alloc)
{
    kType type = kNULL;
    kSerializerObjectDeserializeFx fx = kNULL;

    kCheck(kSerializer_BeginRead(serializer, kTypeOf(k32u), kTRUE));

    kStatus status = ReadTypeId(serializer, &type, isLast, &fx);

    if (kSuccess(status))
        status = ConstructItem(serializer, item, type, fx, alloc);

    kStatus ended = kSerializer_EndRead(serializer);

    if (kSuccess(status) && !kSuccess(ended))
    {
        kDisposeRef(item);
        status = ended;
    }
    return status;
}
} // namespace

kStatus RoSerializer_Construct(RoSerializer* serializer, kStream stream, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoSerializer), serializer));

    kStatus status = RoSerializer_VInit(*serializer, kTypeOf(RoSerializer), stream, alloc);
    if (!kSuccess(status))
    {
        kAlloc_FreeRef(alloc, serializer);
        *serializer = kNULL;
    }
    return status;
}

kStatus RoSerializer_VInit(RoSerializer serializer, kType type, kStream stream, kAlloc allocator)
{
    RoSerializerClass* obj = xRoSerializer_CastRaw(serializer);

    kCheck(kSerializer_VInit(serializer, type, stream, allocator));

    obj->typeToInfo = kNULL;
    obj->idToType = kNULL;

    kStatus status = kStrCopy(obj->base.format, sizeof(obj->base.format), streamFormat);

    if (kSuccess(status))
        status = kSerializer_SetVersion(serializer, kNULL, RoRer_ProtocolVersion());
    if (kSuccess(status))
        status = kMap_Construct(&obj->typeToInfo, kTypeOf(kType), kTypeOf(RoSerializerTypeInfo), 0, allocator);
    if (kSuccess(status))
        status = kMap_Construct(&obj->idToType, kTypeOf(k16u), kTypeOf(RoSerializerTypeInfo), 0, allocator);
    if (kSuccess(status))
        status = BuildIdToTypeMap(serializer);

    if (!kSuccess(status))
        RoSerializer_VRelease(serializer);

    return status;
}

kStatus RoSerializer_VRelease(RoSerializer serializer)
{
    kObj(RoSerializer, serializer);

    kCheck(kDestroyRef(&obj->typeToInfo));
    kCheck(kDestroyRef(&obj->idToType));
    return kSerializer_VRelease(serializer);
}

kStatus RoSerializer_VWriteObject(RoSerializer serializer, kObject object)
{
    if (!kObject_Is(object, kTypeOf(RoDataSet)) || kObject_Type(object) != kTypeOf(RoDataSet))
        return kERROR_PARAMETER;

    kSize count = RoDataSet_Count(object);

    for (kSize i = 0; i < count; ++i)
    {
        kObject msg = RoDataSet_At(object, i);
        kSerializerObjectSerializeFx fx = kNULL;

        if (!kObject_Is(msg, kTypeOf(kObject)))
            return kERROR_PARAMETER;

        kCheck(kSerializer_BeginWrite(serializer, kTypeOf(k32u), kTRUE));
        kCheck(WriteTypeId(serializer, kObject_Type(msg), i + 1 == count, &fx));
        kCheck(fx(msg, serializer));
        kCheck(kSerializer_EndWrite(serializer));
    }
    return kSerializer_Flush(serializer);
}

kStatus RoSerializer_VReadObject(RoSerializer serializer, kObject* object, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    RoDataSet set = kNULL;
    kBool isLast = kFALSE;

    kCheck(RoDataSet_Construct(&set, alloc));

    do
    {
        kObject item = kNULL;
        kStatus status = ReadObjectItem(serializer, &isLast, &item, alloc);

        if (kSuccess(status))
            status = RoDataSet_Add(set, item);

        if (!kSuccess(status))
        {
            kObject_Dispose(item);
            kObject_Dispose(set);
            return status;
        }
    } while (!isLast);

    *object = set;
    return kOK;
}

kStatus xxRoSerializer_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoSerializer_VRelease, "VRelease"},
        {offsetof(kSerializerVTable, VInit) / sizeof(kFunction), (kFunction)RoSerializer_VInit, "VInit"},
        {offsetof(kSerializerVTable, VWriteObject) / sizeof(kFunction), (kFunction)RoSerializer_VWriteObject,
         "VWriteObject"},
        {offsetof(kSerializerVTable, VReadObject) / sizeof(kFunction), (kFunction)RoSerializer_VReadObject,
         "VReadObject"},
    };
    return xRoClass_Register(assembly, &xxRoSerializer_type, "RoSerializer", xxRoSerializer_Base(),
                             xxRoSerializer_BaseName(), sizeof(RoSerializerClass), kNULL, 0, methods,
                             kCountOf(methods));
}
