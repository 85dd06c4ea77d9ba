// XML documents kept as entries of an upgrade package's archive ("script.xml", "tbxPackages.xml").
#ifndef RO_TBX_UTIL_ARCHIVE_XML_H
#define RO_TBX_UTIL_ARCHIVE_XML_H

#include "UpgradePackage.h"

namespace RoTbxUtil
{
// The entry's bytes as text, up to the first zero byte or the end. The lookup is raised.
std::string ArchiveEntryText(kArchive archive, const char* name);
// The entry parsed as an XML document (memory from the allocator). Lookup and parse are raised.
Handle ParseArchiveXml(kArchive archive, const char* name, kAlloc allocator);
// Replaces the entry with the document's bytes: saved, old entry deleted, new entry added.
void StoreArchiveXml(kArchive archive, const char* name, kXml document);
} // namespace RoTbxUtil

#endif
