/*
 * Combines the node's own serialization state with the parsed-value flag: either asks for writing,
 * and SetSerialized clears both.
 */
#include <RoApi/Configuration/ValueBase.h>

namespace Ro::Configuration
{
ValueBase::ValueBase(const std::string& name) : Node(name)
{
}

bool ValueBase::RequiresSerialization() const
{
    return Node::RequiresSerialization() || valueUpdated;
}

void ValueBase::SetSerialized()
{
    Node::SetSerialized();
    valueUpdated = false;
}
} // namespace Ro::Configuration
