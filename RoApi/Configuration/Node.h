// A node of a configuration tree: an element with registered attributes and an embedded id attribute.
#ifndef RO_API_CONFIGURATION_NODE_H
#define RO_API_CONFIGURATION_NODE_H

#include <RoApi/Configuration/IdAttribute.h>

#include <vector>

namespace Ro::Configuration
{
/*
 * Attributes are registered by reference and not owned, except the embedded id attribute, which is always
 * the first. A moved node keeps its id attribute (now its own, registered first) and no other: a client
 * class whose attributes are members registers them again in its own move constructor. The moved-from node
 * lists no attribute.
 */
class RoApiExport Node : public NodeBase
{
public:
    Node();
    explicit Node(const std::string& name);
    Node(Node&& other) noexcept;
    ~Node() override = default;

    // (name, the id attribute's value, the id attribute's name).
    Key GetKey() const override;
    bool RequiresSerialization() const override;
    // Clears the node's flag and every attribute's pending mark.
    void SetSerialized() override;

    // Throws Ro::Exception(kERROR_PARAMETER, "Shouldn't register an attribute without a name!") for a
    // nameless attribute, leaving the node as it was. Nothing stops an attribute or a name registered twice.
    void RegisterAttribute(Attribute& attribute);
    // Renames the attribute, then registers it.
    void RegisterAttribute(Attribute& attribute, const std::string& name);

    const std::vector<Attribute*>& Attributes() const
    {
        return attributes;
    }

    int GetChildId() const
    {
        return idAttribute.Get();
    }

private:
    friend class Attribute;
    friend class ContainerBase;

    std::vector<Attribute*> attributes;
    bool needsSerialization = true;
    IdAttribute idAttribute;
};
} // namespace Ro::Configuration

#endif
