// Writes a property tree into an element of a platform XML document (kXml), fills a tree from one, and
// writes a tree's schema into one.
#ifndef RO_API_PROPERTIES_XML_SERIALIZER_H
#define RO_API_PROPERTIES_XML_SERIALIZER_H

#include <RoApi/Properties/Node.h>

namespace Ro::Properties
{
/*
 * A structure is one child element per member, named by the member, in name order; an array or reference
 * array one child "Item" per structure; a single value the element's text in the platform's typed form; a
 * list the elements joined by "," in the standard stream form (doubles with six significant digits).
 * `xml` is the kXml document and `item` its kXmlItem element. Every failed platform call raises
 * Ro::Exception with its status. No state: each call walks the tree with a stack of its own.
 */
class RoApiExport XmlSerializer
{
public:
    void Serialize(const Node& node, void* xml, void* item) const;
    // Serialize of the node's schema; a node without schema clears the element instead.
    void SerializeSchema(const Node& node, void* xml, void* item) const;
    /*
     * Fills the tree below node. A member is read from the first child of its name (others are ignored),
     * an array from every child whatever its name. Missing members keep their content and get read flag
     * false; write-only members and reference arrays are never read. In a list an empty element ends it.
     */
    void Deserialize(Node& node, void* xml, void* item) const;
};
} // namespace Ro::Properties

#endif
