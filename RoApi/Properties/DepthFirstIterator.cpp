/*
 * Walks a structure in pre-order, going down through nested structures, with an explicit stack of
 * nodes still to visit instead of recursion. The provider's begin puts the root itself on the
 * stack, dereferencing gives the top, and an increment replaces the top by its members. An empty
 * stack is the end.
 */
#include <RoApi/Properties/Structure.h>

#include "PropertiesSupport.h"

namespace Ro::Properties
{
Structure::DFIteratorProvider::DFIteratorProvider(Structure& structure) : structure(structure)
{
}

Structure::DFIteratorProvider::~DFIteratorProvider() = default;

Structure::DepthFirstIterator Structure::DFIteratorProvider::begin() const
{
    return DepthFirstIterator(&structure);
}

Structure::DepthFirstIterator Structure::DFIteratorProvider::end() const
{
    return DepthFirstIterator();
}

Structure::DepthFirstIterator::DepthFirstIterator() = default;

Structure::DepthFirstIterator::DepthFirstIterator(Node* node) : stack{node}
{
}

Structure::DepthFirstIterator::DepthFirstIterator(const DepthFirstIterator& other) = default;
Structure::DepthFirstIterator::DepthFirstIterator(DepthFirstIterator&& other) noexcept = default;
Structure::DepthFirstIterator& Structure::DepthFirstIterator::operator=(const DepthFirstIterator& other) = default;
Structure::DepthFirstIterator& Structure::DepthFirstIterator::operator=(DepthFirstIterator&& other) noexcept = default;
Structure::DepthFirstIterator::~DepthFirstIterator() = default;

Node*& Structure::DepthFirstIterator::operator*()
{
    // Needs a pending node, so it must not be used on end().
    return stack.back();
}

// The members go on in reverse name order, so the first by name is the next top.
Structure::DepthFirstIterator& Structure::DepthFirstIterator::operator++()
{
    if (stack.empty())
        throw Exception(__LINE__, __FILE__, kERROR_STATE, "Ro::Properties::Structure::DepthFirstIterator::operator++",
                        "Invalid iterator increment");

    Node* node = stack.back();
    stack.pop_back();
    // Only structures are opened; arrays and values are leaves here. With root {a {x}, b} the
    // order is root, a, x, b.
    if (auto* structure = dynamic_cast<Structure*>(node))
    {
        for (auto member = structure->members.rbegin(); member != structure->members.rend(); ++member)
            stack.push_back(member->second);
    }
    return *this;
}

bool Structure::DepthFirstIterator::operator!=(const DepthFirstIterator& other) const
{
    // Against end(), whose stack is empty, this holds as long as a node is pending.
    return stack.size() != other.stack.size();
}
} // namespace Ro::Properties
