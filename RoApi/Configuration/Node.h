// A named node of a configuration tree.
#ifndef RO_API_CONFIGURATION_NODE_H
#define RO_API_CONFIGURATION_NODE_H

#include <RoApi/Configuration/NodeBase.h>

namespace Ro::Configuration
{
class RoApiExport Node : public NodeBase
{
public:
    Node() = default;
};
} // namespace Ro::Configuration

#endif
