// Internal parts of kXml: the document record, elements as pugixml nodes, and path lookup shared by
// the text and the typed readers and writers.
#ifndef BASIS_LIB_XML_H
#define BASIS_LIB_XML_H

#include <Basis/Data/kXml.h>

#include <pugixml.hpp>

#include <bit>
#include <string>
#include <type_traits>

namespace BasisLib
{
struct kXmlClass
{
    kObjectClass base;
    pugi::xml_document* document;
};

// An xml_node is its one node pointer (pugixml.hpp): items and nodes convert, and nodes compare and test, as
// those pointers, without a call into the library.
static_assert(sizeof(pugi::xml_node) == sizeof(kXmlItem) && std::is_trivially_copyable_v<pugi::xml_node>);
static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_attribute>);

inline pugi::xml_node Node(kXmlItem item)
{
    return std::bit_cast<pugi::xml_node>(item);
}

inline kXmlItem Item(pugi::xml_node node)
{
    return std::bit_cast<kXmlItem>(node);
}

inline bool IsElement(pugi::xml_node node)
{
    return node.type() == pugi::node_element;
}

// The item's element; empty when the item is null or no element.
inline pugi::xml_node Element(kXmlItem item)
{
    const pugi::xml_node node = Node(item);
    return (item && IsElement(node)) ? node : Node(kNULL);
}

// The first element child of the node, and the element after the node among its siblings; empty when none.
inline pugi::xml_node FirstElement(pugi::xml_node node)
{
    pugi::xml_node child = node.first_child();

    while (child && !IsElement(child))
        child = child.next_sibling();
    return child;
}

inline pugi::xml_node NextElement(pugi::xml_node node)
{
    pugi::xml_node next = node.next_sibling();

    while (next && !IsElement(next))
        next = next.next_sibling();
    return next;
}

inline bool Exists(pugi::xml_attribute attr)
{
    return std::bit_cast<void*>(attr) != nullptr;
}

// A name the reader reads back as the same name: what the writers let an element or attribute be called
// (XmlNames.cpp).
bool IsWritableName(const kChar* name);
// Every part of a path ("a/b", "a\\b") such a name.
bool IsWritableNamePath(const kChar* path);
// To be called by whatever removes, inserts before another, renames or frees elements (appending needs not), and
// by whatever removes attributes (XmlPerThread.h).
void ChildrenChanged();
void AttributesChanged();
// The element's first attribute of that name; empty when it has none, or when the element is empty
// (XmlAttrIndex.cpp).
pugi::xml_attribute FindAttr(pugi::xml_node element, const kChar* name);
// The document of the handle (a verifying cast).
pugi::xml_document& Document(kXml xml);
// Replaces the document's content by the tree of the text (XmlParse.cpp): kERROR_FORMAT for a text that is no
// document with one root element, kERROR_MEMORY when there is no room, the document left empty either way.
kStatus ParseDocument(pugi::xml_document& document, const void* data, kSize size);
// The element, or the document node for a null item.
pugi::xml_node ElementOrDocument(kXml xml, kXmlItem item);
// The element at the path below the element item, or below the document for a null item (the first element of
// each part's name); empty when absent or when item is no element (XmlChildIndex.cpp).
pugi::xml_node FindPath(kXml xml, kXmlItem item, const kChar* path);
// The element at the path below the node, appending the elements that are missing; empty when one
// could not be made.
pugi::xml_node EnsurePath(pugi::xml_node node, const kChar* path);
// The text of an element (of its first text child).
const kChar* ElementText(pugi::xml_node element);
kStatus SetElementText(pugi::xml_node element, const kChar* text);
// Copies a text into the caller's buffer: kERROR_PARAMETER without one, kERROR_INCOMPLETE when it is cut.
kStatus CopyText(const kChar* source, kChar* text, kSize capacity);
// Lets go of the text an element keeps in itself (its first text, as read), if any.
void DropKeptText(pugi::xml_node element);
// The document's saved text, its declaration first, in a terminated buffer of the allocator that the caller frees
// (XmlPrinter.cpp); kERROR_MEMORY when there is no room for it.
kStatus PrintDocument(pugi::xml_node document, kAlloc allocator, kByte** bytes, kSize* length);
} // namespace BasisLib

#endif
