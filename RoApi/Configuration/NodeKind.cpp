/*
 * Classifies a node by its dynamic type: the casts run once per class and thread, and later calls
 * are answered from a list.
 */
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/NodeKind.h>
#include <RoApi/Configuration/RawNode.h>
#include <RoApi/Configuration/ValueBase.h>

#include <typeinfo>
#include <utility>
#include <vector>

namespace Ro::Configuration
{
unsigned KindsOf(const Node& node)
{
    // A tree has few classes: a short list per thread, searched by the class's type information.
    thread_local std::vector<std::pair<const std::type_info*, unsigned>> known;

    const std::type_info* type = &typeid(node);
    for (const auto& [knownType, kinds] : known)
    {
        // Addresses are compared, so a class with two type information objects would merely get
        // two entries with the same kinds.
        if (knownType == type)
            return kinds;
    }

    unsigned kinds = 0;
    // The tests are independent, so one class can collect several bits.
    if (dynamic_cast<const ContainerBase*>(&node) != nullptr)
        kinds |= ContainerKind;
    if (dynamic_cast<const DynamicContainerBase*>(&node) != nullptr)
        kinds |= DynamicContainerKind;
    if (dynamic_cast<const ValueBase*>(&node) != nullptr)
        kinds |= ValueKind;
    if (dynamic_cast<const RawNode*>(&node) != nullptr)
        kinds |= RawKind;
    known.push_back({type, kinds});
    return kinds;
}
} // namespace Ro::Configuration
