/*
 * Keeps the flags that decide whether an attribute is written and tells the owning node when it
 * has something to write.
 */
#include <RoApi/Configuration/Node.h>

namespace Ro::Configuration
{
Attribute::Attribute()
{
    writeOnly = true;
}

Attribute::Attribute(const std::string& name) : NodeBase(name)
{
    writeOnly = true;
}

bool Attribute::RequiresSerialization() const
{
    return pending && active;
}

void Attribute::SetSerialized()
{
    pending = false;
}

void Attribute::NotifyParent()
{
    // Marks the direct parent only, not the nodes above it.
    if (Parent() != nullptr)
        Parent()->needsSerialization = true;
}

void Attribute::BindUpdateCallback(const std::function<void()>& callback)
{
    updateCallback = callback;
}
} // namespace Ro::Configuration
