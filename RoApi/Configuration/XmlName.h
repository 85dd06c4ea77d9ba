// The names and texts the library writes: XML names (what the platform's XML accepts for an element or an
// attribute), the names a delta line can carry back, and the texts any XML reader takes. Internal to the
// library; the property tree shares the text check.
#ifndef RO_API_CONFIGURATION_XML_NAME_H
#define RO_API_CONFIGURATION_XML_NAME_H

#include <string>
#include <string_view>

namespace Ro::Configuration
{
// An XML 1.0 Name (fifth edition), read as UTF-8: a letter, "_" or ":" first, then letters, digits, "-",
// ".", ":" and the non-ASCII ranges of the rule. A byte sequence that is not UTF-8 is no name.
bool IsXmlName(const std::string& name);

// An XML name holding no "::", the separator of a delta line: such a name reads back from a delta as written.
bool IsDeltaName(const std::string& name);

// The name, when it is an XML name; else throws Ro::Exception(kERROR_PARAMETER). The XML writers check every
// name they write with it, whatever names the platform's writer takes, so what they write stays a document
// every conforming reader reads.
const std::string& CheckedXmlName(const std::string& name);

// A text XML 1.0 can hold, read as UTF-8: every character a Char of the rule, so no NUL, none of the control
// characters U+0001-U+0008, U+000B, U+000C, U+000E-U+001F, and neither U+FFFE nor U+FFFF. Tab, line feed and
// carriage return are Chars. A byte sequence that is not UTF-8 is no such text.
bool IsXmlText(std::string_view text);

// Throws Ro::Exception(kERROR_PARAMETER) for a text that is not an XML text: the check of every text a caller
// gives the configuration tree.
void CheckXmlText(std::string_view text);
} // namespace Ro::Configuration

#endif
