/*
 * Keeps a node's list of attributes, starting with its own id attribute, and a flag saying that
 * the node must be written. Registering an attribute sets the flag; SetSerialized clears it and
 * passes the call on to the listed attributes.
 */
#include <RoApi/Configuration/Node.h>
#include <RoApi/Exceptions/Exception.h>

namespace Ro::Configuration
{
Node::Node()
{
    RegisterAttribute(idAttribute);
}

Node::Node(const std::string& name) : NodeBase(name)
{
    RegisterAttribute(idAttribute);
}

// The other node's list is taken over and cut to its first entry, the id attribute, so nothing is allocated.
Node::Node(Node&& other) noexcept
    : NodeBase(std::move(other)), attributes(std::move(other.attributes)), needsSerialization(other.needsSerialization),
      idAttribute(std::move(other.idAttribute))
{
    other.attributes.clear();
    if (!attributes.empty())
    {
        attributes.resize(1);
        // The list holds plain pointers, and this one still points into the other node.
        attributes[0] = &idAttribute;
    }
    idAttribute.SetParent(this);
}

Key Node::GetKey() const
{
    return Key(Name(), idAttribute.Get(), idAttribute.Name());
}

bool Node::RequiresSerialization() const
{
    return needsSerialization;
}

void Node::SetSerialized()
{
    needsSerialization = false;
    for (Attribute* attribute : attributes)
        attribute->SetSerialized();
}

void Node::RegisterAttribute(Attribute& attribute)
{
    if (attribute.Name().empty())
        throw Exception(kERROR_PARAMETER, "Shouldn't register an attribute without a name!");

    // Only the address is stored, so the attribute must stay alive and in place while it is
    // listed.
    attributes.push_back(&attribute);
    needsSerialization = true;
    attribute.SetParent(this);
}

void Node::RegisterAttribute(Attribute& attribute, const std::string& name)
{
    attribute.SetName(name);
    RegisterAttribute(attribute);
}
} // namespace Ro::Configuration
