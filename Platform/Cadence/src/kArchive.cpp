// The archive object: entries in memory, in insertion order, unique by name.
#include <Cadence/kArchive.h>

#include "ArchiveContent.h"
#include "CadenceAssembly.h"

#include <algorithm>
#include <memory>
#include <new>

// Keeps named byte blocks in a vector inside an object record and moves them to and from disk as a
// whole. Construction shares the library's assembly first, which registers the type, and the
// record holds that share until VRelease gives it back. Lookups by name go through FindEntry and
// lookups by index through EntryAt, so bad handles and indexes end in one place. The pointers
// handed out lead straight into the entries and hold only until the archive is next changed.
kType xxkArchive_type = kNULL;

namespace
{
struct kArchiveClass
{
    kObjectClass base;
    kAssembly assembly;
    Cadence::ArchiveEntries entries;
};

kDeclareCastFx(kArchive, kArchiveClass, "../../../Platform/Cadence/include/Cadence/kArchive.h")

kStatus kArchive_VRelease(kArchive archive)
{
    kObj(kArchive, archive);
    kAssembly assembly = obj->assembly;

    std::destroy_at(&obj->entries);
    kObject_VRelease(archive);
    return Cadence::ReleaseAssembly(assembly);
}

Cadence::ArchiveEntries::iterator FindEntry(kArchiveClass* obj, const kChar* name)
{
    return std::find_if(obj->entries.begin(), obj->entries.end(),
                        [name](const Cadence::ArchiveEntry& entry) { return entry.name == name; });
}

const Cadence::ArchiveEntry* EntryAt(kArchive archive, kSize index)
{
    kObj(kArchive, archive);

    return (obj && index < obj->entries.size()) ? &obj->entries[index] : kNULL;
}
} // namespace

namespace Cadence
{
kStatus RegisterArchiveTypes(kAssembly assembly, const kChar*)
{
    // The address of xxkArchive_type is passed so that the call can set it; the AddVMethod call
    // below needs the result.
    kCheck(xkAssembly_AddClass(assembly, &xxkArchive_type, "kArchive", xxkObject_type, "kObject",
                               sizeof(kArchiveClass)));
    return xkType_AddVMethod(xxkArchive_type, 0, (kFunction)kArchive_VRelease, "VRelease");
}
} // namespace Cadence

kStatus kArchive_Construct(kArchive* archive, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kAssembly assembly = kNULL;
    kArchiveClass* obj = kNULL;

    if (!archive)
        return kERROR_PARAMETER;

    // Must precede kAlloc_GetObject: xxkArchive_type is null until the assembly has been built.
    kCheck(Cadence::ShareAssembly(&assembly));

    kStatus status = kAlloc_GetObject(alloc, xxkArchive_type, &obj);
    if (!kSuccess(status))
    {
        Cadence::ReleaseAssembly(assembly);
        return status;
    }

    // Value-initialises the whole record, base included, so it has to run before kObject_Init; the
    // other way round it would wipe the base again.
    new (obj) kArchiveClass();
    kObject_Init(obj, xxkArchive_type, alloc);
    obj->assembly = assembly;
    *archive = obj;
    return kOK;
}

kStatus kArchive_Load(kArchive archive, const kChar* path)
{
    kObj(kArchive, archive);
    Cadence::ArchiveEntries entries;

    if (!obj || !path)
        return kERROR_PARAMETER;

    // Reads into a local list and swaps only on success, so a failed load leaves the old entries
    // in place. After the swap the local list frees them.
    kCheck(Cadence::ReadArchiveFile(path, entries));
    obj->entries.swap(entries);
    return kOK;
}

kStatus kArchive_Save(kArchive archive, const kChar* path)
{
    kObj(kArchive, archive);

    if (!obj || !path)
        return kERROR_PARAMETER;

    return Cadence::WriteArchiveFile(path, obj->entries);
}

kStatus kArchive_Find(kArchive archive, const kChar* name, kSize* index)
{
    kObj(kArchive, archive);

    if (!obj || !name || !index)
        return kERROR_PARAMETER;

    auto it = FindEntry(obj, name);
    if (it == obj->entries.end())
        return kERROR_NOT_FOUND;

    *index = (kSize)(it - obj->entries.begin());
    return kOK;
}

kSize kArchive_FileCount(kArchive archive)
{
    kObj(kArchive, archive);

    return obj ? obj->entries.size() : 0;
}

const kChar* kArchive_FileName(kArchive archive, kSize index)
{
    const Cadence::ArchiveEntry* entry = EntryAt(archive, index);

    return entry ? entry->name.c_str() : kNULL;
}

const kByte* kArchive_FileData(kArchive archive, kSize index)
{
    const Cadence::ArchiveEntry* entry = EntryAt(archive, index);

    return entry ? entry->data.data() : kNULL;
}

kSize kArchive_FileSize(kArchive archive, kSize index)
{
    const Cadence::ArchiveEntry* entry = EntryAt(archive, index);

    return entry ? entry->data.size() : 0;
}

// Adds an entry or replaces the data of the one with that name, which keeps its index. Null data
// is accepted only with size 0, and options must be 0.
kStatus kArchive_AddData(kArchive archive, const void* data, kSize size, const kChar* name, k32u options)
{
    kObj(kArchive, archive);

    if (!obj || !name || (!data && size > 0) || options != 0)
        return kERROR_PARAMETER;

    kSize nameLength = kStrLength(name);
    if (nameLength == 0 || nameLength > kARCHIVE_MAX_NAME_LENGTH)
        return kERROR_PARAMETER;

    try
    {
        const kByte* bytes = (const kByte*)data;
        // The bytes are copied before the list is touched: data may point into this archive, and a
        // failed allocation leaves the entries as they were.
        std::vector<kByte> copy(bytes, bytes + size);
        auto it = FindEntry(obj, name);

        if (it != obj->entries.end())
            it->data.swap(copy);
        else
            obj->entries.push_back({name, std::move(copy)});
    }
    catch (const std::bad_alloc&)
    {
        return kERROR_MEMORY;
    }
    return kOK;
}

// A name that is not there also gives kOK. Entries behind the deleted one move down: with a, b, c,
// deleting b takes c from index 2 to 1.
kStatus kArchive_DeleteFile(kArchive archive, const kChar* name)
{
    kObj(kArchive, archive);

    if (!obj || !name)
        return kERROR_PARAMETER;

    auto it = FindEntry(obj, name);
    if (it != obj->entries.end())
        obj->entries.erase(it);
    return kOK;
}
