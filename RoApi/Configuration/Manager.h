// Runs the update pass over the nodes of a tree that changed.
#ifndef RO_API_CONFIGURATION_MANAGER_H
#define RO_API_CONFIGURATION_MANAGER_H

#include <RoApi/Configuration/Container.h>

namespace Ro::Configuration
{
class RoApiExport Manager
{
public:
    explicit Manager(RootContainer& root);

    Node& Find(Path path);

    // One update pass over every changed node, root included, in depth-first order: their observers run and
    // their changed flags are cleared.
    void ApplyUpdates();

private:
    RootContainer& root;
};
} // namespace Ro::Configuration

#endif
