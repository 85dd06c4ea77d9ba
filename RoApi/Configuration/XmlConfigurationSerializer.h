// The configuration tree as one XML document: an element per node, attributes as XML attributes, values as
// element text; read back into an existing tree.
#ifndef RO_API_CONFIGURATION_XML_CONFIGURATION_SERIALIZER_H
#define RO_API_CONFIGURATION_XML_CONFIGURATION_SERIALIZER_H

#include <Basis/Data/kXml.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/ISerializer.h>
#include <RoApi/Configuration/RawNode.h>
#include <RoApi/Object.h>

#include <string>

namespace Ro::Configuration
{
/*
 * Writing writes every node and every active attribute, whatever their flags, and marks them serialized.
 * Reading looks fixed children up by name and dynamic children by name and id; dynamic children the document
 * does not hold are removed, elements the tree does not hold are created through the container's Create.
 * Write-only nodes and attributes are never read. A failed platform call raises its status through Ro::Test,
 * the root element's included: a node or attribute name that is not an XML name fails the write with
 * kERROR_PARAMETER. Errors of the tree (Create, an id in use or above Key::MaxId, more children than ids, a
 * child name that is not an XML name, Parse, handlers) pass through unchanged, and what was read before them
 * stays read; a dynamic container's element is checked whole before any child is removed or created, so a
 * container whose element fails is left as it was.
 */
class RoApiExport kXmlConfigurationSerializer : public ISerializer
{
public:
    explicit kXmlConfigurationSerializer(kAlloc allocator);

    std::vector<unsigned char> Serialize(RootContainer& root) override;
    bool DeSerialize(RootContainer& root, const std::vector<unsigned char>& bytes) override;

private:
    struct WriteState;
    struct ParseState;
    struct ChildIndex;

    static Object<kXml> BuildkXml(std::string text, kAlloc allocator);
    // The element of the key among an element's children: the first of the key's name, and for a key with an
    // id, the first of the name whose id attribute equals the id or cannot be read as a number. Null when none.
    static kXmlItem FindChild(kXml document, const ChildIndex& children, Key key);

    void ParseValue(ParseState& state, Node& node, kXmlItem element);
    void ParseContainer(ParseState& state, ContainerBase& container, kXmlItem element);
    void ParseDynamicContainer(ParseState& state, DynamicContainerBase& container, kXmlItem element);
    void ParseRawNode(ParseState& state, RawNode& node, kXmlItem element);
    void WriteValue(WriteState& state, Node& node, kXmlItem element);
    void WriteContainer(WriteState& state, ContainerBase& container, kXmlItem element);
    void WriteRawNode(WriteState& state, RawNode& node, kXmlItem element);

    kAlloc allocator;
};
} // namespace Ro::Configuration

#endif
