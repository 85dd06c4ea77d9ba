// The walk every serializer makes over a tree: an explicit stack of (node, target) pairs taken last in,
// first out, so deep trees need no recursion. Inside the library.
#ifndef RO_API_PROPERTIES_NODE_STACK_H
#define RO_API_PROPERTIES_NODE_STACK_H

#include <deque>
#include <utility>

namespace Ro::Properties
{
// NodeType is Node or const Node; Target is where a node's content goes or comes from.
template <typename NodeType, typename Target>
class NodeStack
{
public:
    void Push(NodeType* node, Target target)
    {
        pairs.emplace_back(node, target);
    }

    // Until the stack is empty: takes the top pair off, makes its target current and lets the node accept
    // the visitor (whose visits push further pairs).
    template <typename Visitor>
    void Run(NodeType& root, Target rootTarget, Visitor& visitor)
    {
        Push(&root, rootTarget);
        while (!pairs.empty())
        {
            auto [node, target] = pairs.back();
            pairs.pop_back();
            current = target;
            node->Accept(visitor);
        }
    }

    Target Current() const
    {
        return current;
    }

private:
    std::deque<std::pair<NodeType*, Target>> pairs;
    Target current{};
};
} // namespace Ro::Properties

#endif
