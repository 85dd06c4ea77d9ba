/*
 * kDat6Serializer. An object is a tag byte, its type reference and its body:
 *   0  null object (nothing follows)
 *   1  class name, version guid (each a one-byte length and the characters)
 *   2  new dictionary entry: id (u16, the next number), class name, version guid
 *   3  dictionary entry id (u16)
 * The body is a section whose size (u32, or u64 with 8-byte size encoding) does not count itself,
 * written by the version's serialize function.
 */
#include "Containers.h"
#include "Registry.h"
#include "Serializers.h"

#include <Basis/Data/kMap.h>

#include <cstring>

using namespace BasisLib;

// Set when RegisterDat6SerializerType adds the class; constructing a serializer needs it.
kType xxkDat6Serializer_type = kNULL;

namespace
{
enum Tag : k8u
{
    tagNull = 0,
    tagInline = 1,
    tagDefine = 2,
    tagReference = 3
};

// Limits recursion on nested objects. The outermost runs at depth 0, so 64 levels pass and the
// 65th is refused.
constexpr k32u maxDepth = 64;
// Ids run from 0 to 0xFFFE and fit the u16; types met after that are written inline.
constexpr kSize maxDictionary = 0xFFFF;

struct kDat6SerializerClass
{
    kSerializerClass base;
    // Steers writing only. The reader goes by the tag and accepts inline and dictionary forms in
    // any mix.
    kBool dictionaryEnabled;
    kMap writeIds;          // kType -> k16u
    kArrayList readEntries; // kPointer pairs: type, version, by id
    // Number of serialize or deserialize functions now running, one inside the other; 0 means no
    // object is in progress.
    k32u depth;
};

} // namespace

kDeclareCastFx(kDat6Serializer, kDat6SerializerClass, "../../../Platform/Basis/Basis/Io/kDat6Serializer.h")

namespace
{
kDat6SerializerClass* Dat6Of(kSerializer serializer)
{
    return kCast(kDat6Serializer, serializer);
}

// Used by both directions, so reader and writer must be set to the same size encoding for the
// sections to line up.
kType SectionSizeType(kSerializer serializer)
{
    return kSerializer_SizeEncoding(serializer) == 8 ? xxk64u_type : xxk32u_type;
}

// The length goes out as one byte, so the text may have at most 255 characters. ReadText is
// stricter: its callers' buffers are kText64.
kStatus WriteText(kSerializer serializer, const kChar* text)
{
    kSize length = strlen(text);

    kCheck(kSerializer_Write8u(serializer, (k8u)length));
    return kSerializer_WriteCharArray(serializer, text, length);
}

kStatus ReadText(kSerializer serializer, kChar* text, kSize capacity)
{
    k8u length = 0;

    kCheck(kSerializer_Read8u(serializer, &length));
    // An equal length is refused too, because the terminating zero needs the last place. The test
    // has to precede the read, which would otherwise run past the buffer.
    if (length >= capacity)
        return kERROR_FORMAT;

    kCheck(kSerializer_ReadCharArray(serializer, text, length));
    text[length] = 0;
    return kOK;
}

// The class named in the data and its version of the guid; anything else refuses the object.
kStatus ResolveType(kSerializer serializer, kType* type, kTypeVersion* version)
{
    kText64 name = {}, guid = {};

    kCheck(ReadText(serializer, name, sizeof(name)));
    kCheck(ReadText(serializer, guid, sizeof(guid)));

    // Starting at the platform assembly still reaches classes of other assemblies, since FindType
    // goes on to the finalised ones.
    kType found = FindType(PlatformAssembly(), name);
    if (!found)
        return kERROR_NOT_FOUND;
    // The class flag must be set and the abstract flag clear: a type with both gives a masked
    // value that differs from kTYPE_FLAGS_CLASS and is refused.
    if ((kType_Flags(found) & (kTYPE_FLAGS_CLASS | kTYPE_FLAGS_ABSTRACT)) != kTYPE_FLAGS_CLASS)
        return kERROR_FORMAT;

    for (kSize i = 0; i < kType_VersionCount(found); ++i)
    {
        kTypeVersion candidate = kType_VersionAt(found, i);

        // Format and guid must both match; the same guid listed under another format does not
        // count. The first match decides, even when it turns out to have no deserialize function.
        if (kStrEquals(candidate->format, kDAT6_FORMAT) && kStrEquals(candidate->guid, guid))
        {
            if (!candidate->deserialize)
                return kERROR_UNSUPPORTED;
            *type = found;
            *version = candidate;
            return kOK;
        }
    }
    return kERROR_VERSION;
}

// With the dictionary on, the first object of a type writes tag 2, id 0, name and guid; the next
// of that type writes only tag 3 and id 0. A second type then gets id 1.
kStatus Dat6VWriteType(kSerializer serializer, kType type, kTypeVersion* version)
{
    kDat6SerializerClass* obj = Dat6Of(serializer);
    k16u id = 0;

    // Looked up even when a dictionary reference follows, because Dat6VWriteObject needs the
    // version's serialize function.
    kCheck(kSerializer_FindCompatibleVersion(serializer, type, version));

    if (obj->dictionaryEnabled && kSuccess(kMap_Find(obj->writeIds, &type, &id)))
    {
        kCheck(kSerializer_Write8u(serializer, tagReference));
        return kSerializer_Write16u(serializer, id);
    }
    if (obj->dictionaryEnabled && kMap_Count(obj->writeIds) < maxDictionary)
    {
        // The count before adding is the next free number. Dat6VReadType checks for the same dense
        // numbering, so entries must not be removed one by one.
        id = (k16u)kMap_Count(obj->writeIds);
        kCheck(kMap_Add(obj->writeIds, &type, &id));
        kCheck(kSerializer_Write8u(serializer, tagDefine));
        kCheck(kSerializer_Write16u(serializer, id));
    }
    else
    {
        kCheck(kSerializer_Write8u(serializer, tagInline));
    }
    kCheck(WriteText(serializer, kType_Name(type)));
    return WriteText(serializer, (*version)->guid);
}

// Mirrors Dat6VWriteType and rebuilds its dictionary from the data, so no table has to be passed
// along separately.
kStatus Dat6VReadType(kSerializer serializer, kType* type, kTypeVersion* version)
{
    kDat6SerializerClass* obj = Dat6Of(serializer);
    // Each entry takes two items: with 6 items there are 3 entries, ids 0 to 2, and the next
    // definition must carry id 3.
    kSize entryCount = kArrayList_Count(obj->readEntries) / 2;
    k8u tag = 0;
    k16u id = 0;

    kCheck(kSerializer_Read8u(serializer, &tag));

    switch (tag)
    {
    // A null object is a success with no type; Dat6VReadObject tests for that before it opens a
    // section.
    case tagNull:
        *type = kNULL;
        *version = kNULL;
        return kOK;
    case tagInline:
        return ResolveType(serializer, type, version);
    case tagDefine:
    {
        kCheck(kSerializer_Read16u(serializer, &id));
        // Entries are found by position alone, so a definition that skips or repeats a number
        // would shift the later ones.
        if (id != entryCount)
            return kERROR_FORMAT;
        kCheck(ResolveType(serializer, type, version));
        // Type first, then version: references read them back from 2 * id and 2 * id + 1.
        kPointer entry[2] = {*type, *version};
        kCheck(kArrayList_Add(obj->readEntries, &entry[0]));
        return kArrayList_Add(obj->readEntries, &entry[1]);
    }
    case tagReference:
        kCheck(kSerializer_Read16u(serializer, &id));
        // Refuses references to entries not yet defined, before the id is used as an index.
        if (id >= entryCount)
            return kERROR_FORMAT;
        *type = kArrayList_AsT(obj->readEntries, 2 * (kSize)id, kPointer);
        *version = (kTypeVersion)kArrayList_AsT(obj->readEntries, 2 * (kSize)id + 1, kPointer);
        return kOK;
    default:
        return kERROR_FORMAT;
    }
}

// Writes the type reference, then the body inside a section, so that a reader can step over data
// its version does not use. The serialize function may call back here for nested objects; depth
// counts those calls.
kStatus Dat6VWriteObject(kSerializer serializer, kObject object)
{
    kDat6SerializerClass* obj = Dat6Of(serializer);
    kTypeVersion version = kNULL;

    if (!object)
        return kSerializer_Write8u(serializer, tagNull);
    if (obj->depth >= maxDepth)
        return kERROR_PARAMETER;

    kCheck(Dat6VWriteType(serializer, kObject_Type(object), &version));
    if (!version->serialize)
        return kERROR_UNSUPPORTED;
    kCheck(kSerializer_BeginWrite(serializer, SectionSizeType(serializer), kFALSE));

    // Raised just around the serialize function and lowered before any return, so a failure cannot
    // leave the count too high for later objects.
    obj->depth++;
    kStatus status = ((kSerializerObjectSerializeFx)version->serialize)(object, serializer);
    obj->depth--;

    kStatus ended = kSerializer_EndWrite(serializer); // the section closes even after a failure
    // The serialize function's failure takes precedence over one from closing the section.
    kCheck(status);
    kCheck(ended);

    // Inside a write section of the caller the bytes stay until the section is ended.
    if (obj->depth == 0 && obj->base.objectFlushEnabled && kArrayList_Count(obj->base.writeSections) == 0)
        return xkSerializer_FlushEx(serializer, kFALSE);
    return kOK;
}

// Reads the type reference, opens the body's section and lets the version's deserialize function
// fill new memory. The caller's object is assigned only on success, and becomes kNULL for a stored
// null object.
kStatus Dat6VReadObject(kSerializer serializer, kObject* object, kAlloc allocator)
{
    kDat6SerializerClass* obj = Dat6Of(serializer);
    kAlloc alloc = kAlloc_Fallback(allocator);
    kType type = kNULL;
    kTypeVersion version = kNULL;
    kObject created = kNULL;

    if (obj->depth >= maxDepth)
        return kERROR_FORMAT;

    // If the type cannot be resolved, no section has been opened yet and the body stays unread in
    // the stream.
    kCheck(Dat6VReadType(serializer, &type, &version));
    if (!type)
    {
        *object = kNULL;
        return kOK;
    }
    kCheck(kSerializer_BeginRead(serializer, SectionSizeType(serializer), kFALSE));

    kStatus status = kAlloc_GetObject(alloc, type, &created);
    if (kSuccess(status))
    {
        obj->depth++;
        // The function gets bare memory with no object header set up here; making it a proper
        // object is its job.
        status = ((kSerializerObjectDeserializeFx)version->deserialize)(created, serializer, alloc);
        obj->depth--;

        if (!kSuccess(status))
        {
            // Only the memory is freed. A deserialize function that fails must already have
            // released whatever it acquired, as no release method runs for it.
            kAlloc_Free(alloc, created);
            created = kNULL;
        }
    }
    kStatus ended = kSerializer_EndRead(serializer); // the unread rest is skipped even after a failure
    // Here the object is complete, so it is disposed as an object instead of being freed as bare
    // memory.
    if (kSuccess(status) && !kSuccess(ended))
    {
        kObject_Dispose(created);
        status = ended;
    }
    if (kSuccess(status))
        *object = created;
    return status;
}

// Asks the same question as the first step of Dat6VWriteType, but writes nothing and leaves the
// dictionary alone.
kBool Dat6VCanWriteType(kSerializer serializer, kType type)
{
    kTypeVersion version = kNULL;

    return kSuccess(kSerializer_FindCompatibleVersion(serializer, type, &version));
}

kStatus Dat6VReset(kSerializer serializer)
{
    kDat6SerializerClass* obj = Dat6Of(serializer);

    // Taken from the base type's table: calling through the serializer's own table would land in
    // this function again.
    kCheck(((kSerializerVTable*)kType_VTable(xxkSerializer_type))->VReset(serializer));
    // Numbering restarts at id 0 in both directions, so writer and reader have to reset at the
    // same point of the data. The dictionary setting itself stays as it was.
    kCheck(kMap_Clear(obj->writeIds));
    kCheck(kArrayList_Clear(obj->readEntries));
    obj->depth = 0;
    return kOK;
}

// Frees the dictionaries before the base part. Dat6VInit uses it for clean-up as well, when either
// of them may still be kNULL.
kStatus Dat6VRelease(kSerializer serializer)
{
    kDat6SerializerClass* obj = Dat6Of(serializer);

    kDestroyRef(&obj->writeIds);
    kDestroyRef(&obj->readEntries);
    return kSerializer_VRelease(serializer);
}

kStatus Dat6VInit(kSerializer serializer, kType type, kStream stream, kAlloc allocator)
{
    // A plain cast, since the type is only being handed to kSerializer_VInit in the next call.
    kDat6SerializerClass* obj = (kDat6SerializerClass*)serializer;
    kVersion version = 0;

    kCheck(kSerializer_VInit(serializer, type, stream, allocator));

    obj->dictionaryEnabled = kFALSE;
    // Cleared before the first step that can fail, because Dat6VRelease looks at both fields.
    obj->writeIds = obj->readEntries = kNULL;
    obj->depth = 0;
    // Lets Dat6VWriteObject flush after each outermost object.
    obj->base.objectFlushEnabled = kTRUE;

    kStatus status = kVersion_Parse(&version, kDAT6_FORMAT_VERSION);
    if (kSuccess(status))
        status = kSerializer_SetVersion(serializer, kDAT6_FORMAT, version);
    if (kSuccess(status))
        status = kMap_Construct(&obj->writeIds, xxkType_type, xxk16u_type, 0, kObject_Alloc(serializer));
    if (kSuccess(status))
        status = kArrayList_Construct(&obj->readEntries, xxkPointer_type, 0, kObject_Alloc(serializer));
    if (!kSuccess(status))
        Dat6VRelease(serializer);
    return status;
}
} // namespace

namespace BasisLib
{
// Adds the class first, since the later calls need the type it sets. The numbers are method table
// slots and must agree with the layout of the serializer's table; a wrong one would replace a
// different method.
kStatus RegisterDat6SerializerType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkDat6Serializer_type, "kDat6Serializer", kNULL, "kSerializer",
                               sizeof(kDat6SerializerClass)));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 0, (kFunction)Dat6VRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 9, (kFunction)Dat6VInit, "VInit"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 12, (kFunction)Dat6VReset, "VReset"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 13, (kFunction)Dat6VWriteObject, "VWriteObject"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 14, (kFunction)Dat6VReadObject, "VReadObject"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 15, (kFunction)Dat6VCanWriteType, "VCanWriteType"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 16, (kFunction)Dat6VWriteType, "VWriteType"));
    kCheck(xkType_AddVMethod(xxkDat6Serializer_type, 17, (kFunction)Dat6VReadType, "VReadType"));
    return kOK;
}
} // namespace BasisLib

kStatus kDat6Serializer_Construct(kDat6Serializer* serializer, kStream stream, kAlloc allocator)
{
    return kSerializer_Construct(serializer, stream, xxkDat6Serializer_type, allocator);
}

kStatus kDat6Serializer_EnableDictionary(kDat6Serializer serializer, kBool enable)
{
    // Takes effect with the next type written and can be switched midway: while off, even types
    // that have an id go out inline, and their ids are kept for later.
    Dat6Of(serializer)->dictionaryEnabled = enable ? kTRUE : kFALSE;
    return kOK;
}
