// Internal to the configuration tree: what kind of node a node is, found by type tests once per class, since
// the walks and the serializers ask it of every node they visit.
#ifndef RO_API_CONFIGURATION_NODE_KIND_H
#define RO_API_CONFIGURATION_NODE_KIND_H

#include <RoApi/Configuration/Node.h>

namespace Ro::Configuration
{
enum NodeKind : unsigned
{
    ContainerKind = 1,        // a ContainerBase
    DynamicContainerKind = 2, // a DynamicContainerBase
    ValueKind = 4,            // a ValueBase
    RawKind = 8,              // a RawNode
};

// The kinds of the node's class, combined.
unsigned KindsOf(const Node& node);
} // namespace Ro::Configuration

#endif
