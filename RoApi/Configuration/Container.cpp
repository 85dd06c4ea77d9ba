/*
 * Registers children under unique names and without ids, so that a name alone identifies each.
 * Both checks run before the node or the list is touched.
 */
#include <RoApi/Configuration/Container.h>
#include <RoApi/Exceptions/Exception.h>

#include <algorithm>

namespace Ro::Configuration
{
Container::Container(const std::string& name) : ContainerBase(name)
{
}

Key Container::Register(Node& node)
{
    if (node.Name().empty())
        throw Exception(kERROR_PARAMETER, "Shouldn't register a child node without a name!");

    const bool taken = std::any_of(children.begin(), children.end(),
                                   [&node](const Node* child) { return child->Name() == node.Name(); });
    if (taken)
        throw Exception(kERROR_ALREADY_EXISTS, "A Node with that name is already registered");

    // Reserved first, so that a failed allocation throws while the node is unaltered and the later
    // push_back needs no memory.
    children.reserve(children.size() + 1);
    IdOf(node) = Key::NoId;
    SetActive(IdOf(node), false);
    return RegisterInternal(node);
}

Key Container::Register(Node& node, const std::string& name)
{
    // The rename comes first because the checks in Register read the node's name.
    Rename(node, name);
    return Register(node);
}

void Container::Deregister(const std::string& name)
{
    auto child = std::find_if(children.begin(), children.end(), [&name](const Node* node) { return node->Name() == name; });
    if (child == children.end())
        throw Exception(kERROR_NOT_FOUND);
    children.erase(child);
}

RootContainer::RootContainer(const std::string& name) : Container(name)
{
    // No container registers the root, so it switches off its own id attribute.
    SetActive(IdOf(*this), false);
}
} // namespace Ro::Configuration
