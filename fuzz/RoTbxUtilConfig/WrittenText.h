// Whether what a tool writes into a package's manifest is XML text, decided apart from the utility's own check:
// its name, and its file entries (every platform's) copied into a document of their own that is saved and read
// again by pugixml, each name, value and text of it (comments and processing instructions too) decoded as UTF-8 by
// iconv and held to the characters XML 1.0 allows.
#ifndef RO_FUZZ_TBX_UTIL_WRITTEN_TEXT_H
#define RO_FUZZ_TBX_UTIL_WRITTEN_TEXT_H

#include <Basis/Data/kXml.h>

#include <string>

namespace RoTbxUtilFuzz
{
// Aborts when the entries saved do not read again: the package manifest written from them would not either.
bool WritesXmlText(kXml manifest, kXmlItem app, const std::string& name);
} // namespace RoTbxUtilFuzz

#endif
