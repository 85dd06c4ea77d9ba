// What the property tree's units share inside the library: raising a located Ro::Exception, and the check of
// the texts the serializers take in and write out.
#ifndef RO_API_PROPERTIES_SUPPORT_H
#define RO_API_PROPERTIES_SUPPORT_H

#include <RoApi/Configuration/XmlName.h>
#include <RoApi/Exceptions/Exception.h>

// Throws Ro::Exception located at the calling line, with STATUS and no message (the status's name).
#define RoPropertiesRaise(STATUS, FUNCTION) throw Ro::Exception(__LINE__, __FILE__, (STATUS), (FUNCTION), nullptr)

// The same with the message: the member (a std::string pointer, null for the node written itself) and what
// is wrong with its value.
#define RoPropertiesRaiseMember(STATUS, FUNCTION, MEMBER, WHAT)                                             \
    throw Ro::Exception(__LINE__, __FILE__, (STATUS), (FUNCTION), "Member \"%s\": %s",                      \
                        (MEMBER) ? (MEMBER)->c_str() : "", (WHAT))

namespace Ro::Properties
{
// Texts are refused where they enter a tree and where they leave it unless XML can hold them (UTF-8 without
// NUL or a control character other than tab, line feed and carriage return): one such text would make a
// written XML document unreadable to every conforming reader, and the JSON form keeps to the same texts so
// that both forms read back what they write.
inline constexpr const char* textXmlCannotHold = "not UTF-8, or a control character XML cannot hold";
} // namespace Ro::Properties

#endif
