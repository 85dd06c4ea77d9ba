// A node that holds child nodes: look-ups by key and by path, and depth-first and breadth-first walks.
#ifndef RO_API_CONFIGURATION_CONTAINER_BASE_H
#define RO_API_CONFIGURATION_CONTAINER_BASE_H

#include <RoApi/Configuration/Node.h>

#include <deque>

namespace Ro::Configuration
{
/*
 * Children are registered by reference, in order, and not owned. A moved container's children name the new
 * container as their parent.
 */
class RoApiExport ContainerBase : public Node
{
public:
    // Walks a subtree from its first node, the containers' children in registration order; attributes are not
    // visited. Depth-first walks in pre-order (a node, then each child's subtree), breadth-first level by
    // level. Incrementing at the end throws Ro::Exception(kERROR_STATE, "Invalid iterator increment").
    // Iterators compare by the number of nodes still to visit, so a walk runs until it meets end().
    template <bool depthFirst>
    class RoApiExport WalkIterator
    {
    public:
        WalkIterator() = default;
        explicit WalkIterator(Node* node);

        Node*& operator*();
        WalkIterator& operator++();
        bool operator!=(const WalkIterator& other) const;

    private:
        std::deque<Node*> queue;
    };

    using DepthFirstIterator = WalkIterator<true>;
    using BreadthFirstIterator = WalkIterator<false>;

    // The begin and end of one kind of walk over a container.
    template <typename Iterator>
    class RoApiExport IteratorProvider
    {
    public:
        explicit IteratorProvider(ContainerBase* container);
        virtual ~IteratorProvider() = default;

        Iterator begin();
        Iterator end();

    private:
        ContainerBase* container;
    };

    using DFIteratorProvider = IteratorProvider<DepthFirstIterator>;
    using BFIteratorProvider = IteratorProvider<BreadthFirstIterator>;

    ContainerBase() = default;
    explicit ContainerBase(const std::string& name);
    ContainerBase(ContainerBase&& other) noexcept;

    // The node's flag or a change of the children since the last serialization.
    bool RequiresSerialization() const override;
    void SetSerialized() override;

    // Follows the keys from this container; an empty path gives the container. A key met at a node that is
    // no container throws Ro::Exception(kERROR_PARAMETER, "Bad path").
    virtual Node& Find(const Path& path);
    // The first child of the key's name whose id is the key's, or, for a key without id, whose id attribute
    // is not active (a fixed child). Throws Ro::Exception(kERROR_NOT_FOUND) when there is none.
    virtual Node& Find(const Key& key);

    size_t Count() const
    {
        return children.size();
    }

    // Throws Ro::Exception(kERROR_PARAMETER) past the last child.
    Node& At(size_t index);

    DepthFirstIterator begin();
    DepthFirstIterator end();
    DFIteratorProvider DepthFirstTraversal();
    BFIteratorProvider BreadthFirstTraversal();

protected:
    // Appends the node, becomes its parent and returns its key.
    Key RegisterInternal(Node& node);
    // Drops the first child of the key's name and id; it is not destroyed and keeps its parent pointer.
    // Throws Ro::Exception(kERROR_NOT_FOUND) when there is none.
    void DeregisterInternal(const Key& key);

    // Access to the parts of a node that its container sets.
    static IdAttribute& IdOf(Node& node)
    {
        return node.idAttribute;
    }

    static void SetActive(Attribute& attribute, bool active)
    {
        attribute.active = active;
    }

    static void Rename(NodeBase& node, const std::string& name)
    {
        node.SetName(name);
    }

    std::vector<Node*> children;
    bool childrenChanged = true;
};
} // namespace Ro::Configuration

#endif
