// Texts that the utility writes into a package's XML documents ("script.xml", "tbxPackages.xml") from its
// inputs: a library's file name, a tool's name and its file entries. Each must be UTF-8 made of characters that
// XML 1.0 allows, or every conforming reader refuses the document written; such a text is refused where it
// enters, before anything is changed.
#ifndef RO_TBX_UTIL_XML_TEXT_H
#define RO_TBX_UTIL_XML_TEXT_H

#include <optional>
#include <string>
#include <string_view>

namespace RoTbxUtil
{
// Why the text cannot stand in an XML document ("byte 0xE9 at offset 3 is not UTF-8", "character U+0001 at
// offset 1 is not allowed in XML"), or nothing when it can. Of the control characters XML allows tab, line feed
// and carriage return only; U+FFFE and U+FFFF are no characters of it either.
std::optional<std::string> XmlTextFault(std::string_view text);

// The same for a document saved as text: its bytes, and the characters written as references ("&#1;") outside
// comments, CDATA sections and processing instructions, where they stand for themselves. The reason quotes the
// line that holds the fault ("byte 0xE9 is not UTF-8 in "<Source>Caf\xE9.so</Source>"").
std::optional<std::string> SavedXmlFault(std::string_view saved);

// The text for a message, on one line: every byte that is not UTF-8 of a character XML allows, and every
// control character, shown as "\xHH".
std::string PrintableText(std::string_view text);

// Refuses a text that cannot stand in an XML document: prints
// "RoTbxUtil: <what> "<printable text>" cannot be written into an XML document: <reason>." to standard error,
// then throws Ro::Exception(kERROR_PARAMETER, "<what> refused").
void RequireXmlText(const std::string& what, const std::string& text);
} // namespace RoTbxUtil

#endif
