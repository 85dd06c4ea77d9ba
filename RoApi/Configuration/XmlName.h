// The names a configuration tree writes: XML names (what the platform's XML accepts for an element or an
// attribute), and the names a delta line can carry back. Internal to the library.
#ifndef RO_API_CONFIGURATION_XML_NAME_H
#define RO_API_CONFIGURATION_XML_NAME_H

#include <string>

namespace Ro::Configuration
{
// An XML 1.0 Name (fifth edition), read as UTF-8: a letter, "_" or ":" first, then letters, digits, "-",
// ".", ":" and the non-ASCII ranges of the rule. A byte sequence that is not UTF-8 is no name.
bool IsXmlName(const std::string& name);

// An XML name holding no "::", the separator of a delta line: such a name reads back from a delta as written.
bool IsDeltaName(const std::string& name);
} // namespace Ro::Configuration

#endif
