/*
 * Stores the name, holder, flags and handlers that the inline getters hand out, and builds a
 * node's path by climbing the holder pointers.
 */
#include <RoApi/Configuration/Node.h>

#include <vector>

namespace Ro::Configuration
{
NodeBase::NodeBase(const std::string& name) : name(name)
{
}

void NodeBase::SetParent(Node* node)
{
    parent = node;
}

Key NodeBase::GetKey() const
{
    return Key(name, Key::NoId, "id");
}

void NodeBase::SetNotChanged()
{
    changed = false;
}

void NodeBase::SetWriteOnly(bool value)
{
    writeOnly = value;
}

void NodeBase::SetPreWriteHandler(std::function<void()> handler)
{
    preWriteHandler = std::move(handler);
}

void NodeBase::SetPostReadHandler(std::function<void()> handler)
{
    postReadHandler = std::move(handler);
}

void NodeBase::SetName(const std::string& newName)
{
    name = newName;
}

Path NodeBase::GetPath() const
{
    std::vector<const NodeBase*> chain;
    for (const NodeBase* node = this; node->parent != nullptr; node = node->parent)
        chain.push_back(node);

    Path path;
    // The climb gathered this node first, so the chain is walked backwards: for a node B in A
    // below the root, it holds B, A and the path becomes A, B.
    for (auto node = chain.rbegin(); node != chain.rend(); ++node)
        path.PushBack((*node)->GetKey());
    return path;
}
} // namespace Ro::Configuration
