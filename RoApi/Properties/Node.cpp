/*
 * Keeps what all node kinds share: the schema, the two flags and the listeners. The schema is
 * itself a Structure, made on demand, and its entries point at nodes it does not own, which is why
 * a moved node may have to rebind them.
 */
#include <RoApi/Properties/Node.h>
#include <RoApi/Properties/Structure.h>

#include "PropertiesSupport.h"

#include <utility>

namespace Ro::Properties
{
Node::Node() = default;

Node::Node(Node&& other) noexcept
    : schema(std::move(other.schema)), writeOnly(other.writeOnly), read(other.read),
      listeners(std::move(other.listeners))
{
}

Node::~Node() = default;

void Node::CopyValues(const Node&)
{
    RoPropertiesRaise(kERROR_UNIMPLEMENTED, "Ro::Properties::Node::CopyValues");
}

void Node::SetWriteOnly(bool writeOnly)
{
    this->writeOnly = writeOnly;
}

bool Node::WriteOnly() const
{
    return writeOnly;
}

bool Node::IsRead() const
{
    return read;
}

void Node::SetIsRead(bool isRead)
{
    read = isRead;
}

Structure* Node::Schema()
{
    return schema.get();
}

const Structure* Node::Schema() const
{
    return schema.get();
}

Node& Node::RegisterSchema(const std::string& name, Node& node)
{
    // Made without a schema of its own; otherwise each schema would need another one without end.
    if (!schema)
        schema = std::make_unique<Structure>(false);
    NotifyListeners();
    return schema->Register(name, node);
}

void Node::AddListener(Listener listener)
{
    listeners.push_back(std::move(listener));
}

void Node::CopySchema(const Node& other)
{
    if (schema && other.schema)
        schema->CopyValues(*other.schema);
}

void Node::NotifyListeners()
{
    // A listener must not add listeners to this node: growing the vector would invalidate the
    // loop.
    for (Listener& listener : listeners)
        listener(*this);
}

void Node::RebindSchemaEntry(const std::string& name, Node& member)
{
    if (!schema)
        return;
    auto entry = schema->members.find(name);
    // Replaces the pointer in place, so no listener is called and the duplicate check of Register
    // does not apply.
    if (entry != schema->members.end())
        entry->second = &member;
}
} // namespace Ro::Properties
