// One update pass over the observers of a list of configuration nodes, in dependency order.
#ifndef RO_API_MODEL_UPDATER_H
#define RO_API_MODEL_UPDATER_H

#include <RoApi/RoApiDef.h>

#include <cstddef>
#include <vector>

namespace Ro::Configuration
{
class Node;
}

namespace Ro::Model
{
/*
 * Update notifies the observers of every registered node, clears the nodes' changed flags and then runs every
 * observer reachable from them once, each after every observer it watches in the pass. The node list stays,
 * so a later Update runs over the same nodes again.
 */
class RoApiExport Updater
{
public:
    // Observers that may wait to be expanded while the pass builds its graph.
    static constexpr size_t MaxPendingNodes = 1000;

    Updater() = default;

    void Add(Configuration::Node* node);

    // Throws Ro::Exception(kERROR_STATE, "Update Stack Overflow") before anything changes when more than
    // MaxPendingNodes observers wait at once. An empty filter or update function that the pass must call
    // throws std::bad_function_call; that and any exception of a filter or update function ends the pass
    // where it was raised.
    void Update();

private:
    std::vector<Configuration::Node*> nodes;
};
} // namespace Ro::Model

#endif
