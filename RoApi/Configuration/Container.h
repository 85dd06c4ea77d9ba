// Containers with a fixed set of named children, and the root of a tree.
#ifndef RO_API_CONFIGURATION_CONTAINER_H
#define RO_API_CONFIGURATION_CONTAINER_H

#include <RoApi/Configuration/ContainerBase.h>

namespace Ro::Configuration
{
/*
 * A fixed child has no id: registering sets its id to NoId and deactivates its id attribute, so it is never
 * written, and its key is (name, NoId, "id"). Names are unique within the container.
 */
class RoApiExport Container : public ContainerBase
{
public:
    Container() = default;
    explicit Container(const std::string& name);
    Container(Container&& other) noexcept = default;

    // Throws Ro::Exception(kERROR_PARAMETER, "Shouldn't register a child node without a name!") for a
    // nameless node and Ro::Exception(kERROR_ALREADY_EXISTS, "A Node with that name is already registered")
    // for a second child of a name; either leaves the container and the node as they were.
    Key Register(Node& node);
    // Renames the node, then registers it.
    Key Register(Node& node, const std::string& name);
    // Drops the first child of the name (not destroyed; it keeps its parent pointer). Throws
    // Ro::Exception(kERROR_NOT_FOUND) when there is none.
    void Deregister(const std::string& name);
};

// The top of a tree: no parent, and an id attribute that is never written.
class RoApiExport RootContainer : public Container
{
public:
    explicit RootContainer(const std::string& name = "Configuration");
    RootContainer(RootContainer&& other) noexcept = default;
};
} // namespace Ro::Configuration

#endif
