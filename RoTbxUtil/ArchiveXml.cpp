/*
 * Entries are found by name, and each status goes through Ro::Test, so a failure leaves these
 * functions as an exception instead of a return value.
 */
#include "ArchiveXml.h"

#include "Raised.h"

#include <cstring>

namespace
{
kSize FindEntry(kArchive archive, const char* name)
{
    kSize index = 0;

    Ro::Test(kArchive_Find(archive, name, &index));
    return index;
}
} // namespace

namespace RoTbxUtil
{
std::string ArchiveEntryText(kArchive archive, const char* name)
{
    kSize index = FindEntry(archive, name);
    const char* data = (const char*)kArchive_FileData(archive, index);
    kSize size = kArchive_FileSize(archive, index);

    // The size bounds strnlen when the entry has no zero byte. Five bytes holding "ab", a zero and
    // "cd" give "ab".
    return (size > 0) ? std::string(data, strnlen(data, size)) : std::string();
}

Handle ParseArchiveXml(kArchive archive, const char* name, kAlloc allocator)
{
    kSize index = FindEntry(archive, name);
    Handle document;

    Ro::Test(
        kXml_LoadBytes(&document, kArchive_FileData(archive, index), kArchive_FileSize(archive, index), allocator));
    return document;
}

void StoreArchiveXml(kArchive archive, const char* name, kXml document)
{
    AppBuffer bytes;

    // Saving comes first, so a document that cannot be saved leaves the old entry in place.
    Ro::Test(kXml_SaveBytes(document, &bytes.data, &bytes.size, kAlloc_App()));
    Ro::Test(kArchive_DeleteFile(archive, name));
    Ro::Test(kArchive_AddData(archive, bytes.data, bytes.size, name, 0));
}
} // namespace RoTbxUtil
