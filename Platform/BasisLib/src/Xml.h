// Internal parts of kXml: the document record, elements as pugixml nodes, and path lookup shared by
// the text and the typed readers and writers.
#ifndef BASIS_LIB_XML_H
#define BASIS_LIB_XML_H

#include <Basis/Data/kXml.h>

#include <pugixml.hpp>

namespace BasisLib
{
struct kXmlClass
{
    kObjectClass base;
    pugi::xml_document* document;
};

inline pugi::xml_node Node(kXmlItem item)
{
    return pugi::xml_node((pugi::xml_node_struct*)item);
}

inline kXmlItem Item(pugi::xml_node node)
{
    return (kXmlItem)node.internal_object();
}

// An XML 1.0 Name (fifth edition), read as UTF-8: what an element or attribute may be called.
bool IsXmlName(const kChar* name);
// The document of the handle (a verifying cast).
pugi::xml_document& Document(kXml xml);
// The element, or the document node for a null item.
pugi::xml_node ElementOrDocument(kXml xml, kXmlItem item);
// The element at the path below the node; empty when absent.
pugi::xml_node FindPath(pugi::xml_node node, const kChar* path);
// The element at the path below the node, appending the elements that are missing; empty when one
// could not be made.
pugi::xml_node EnsurePath(pugi::xml_node node, const kChar* path);
// The text of an element (of its first text child).
const kChar* ElementText(pugi::xml_node element);
kStatus SetElementText(pugi::xml_node element, const kChar* text);
} // namespace BasisLib

#endif
