/*
 * Keeps an ordered list of child pointers and offers look-ups and walks over it. Find with a path
 * resolves one key per level through the virtual Find with a key. A walk holds the nodes still to
 * visit in a deque and expands a container only when the iterator moves past it, so children added
 * to the current node before that are visited too. RegisterInternal and DeregisterInternal change
 * the list but leave childrenChanged to their callers.
 */
#include <RoApi/Configuration/ContainerBase.h>
#include <RoApi/Configuration/NodeKind.h>
#include <RoApi/Exceptions/Exception.h>

#include <algorithm>

namespace Ro::Configuration
{
template <bool depthFirst>
ContainerBase::WalkIterator<depthFirst>::WalkIterator(Node* node) : queue{node}
{
}

// Depth-first takes nodes from the back and appends children in reverse, so the first child comes next;
// breadth-first takes them from the front.
template <bool depthFirst>
Node*& ContainerBase::WalkIterator<depthFirst>::operator*()
{
    return depthFirst ? queue.back() : queue.front();
}

template <bool depthFirst>
ContainerBase::WalkIterator<depthFirst>& ContainerBase::WalkIterator<depthFirst>::operator++()
{
    if (queue.empty())
        throw Exception(kERROR_STATE, "Invalid iterator increment");

    // Copied before the pop, because operator* returns a reference into the deque.
    Node* node = **this;
    if (depthFirst)
        queue.pop_back();
    else
        queue.pop_front();

    // The static_cast below relies on this bit being set only for nodes derived from
    // ContainerBase.
    if (KindsOf(*node) & ContainerKind)
    {
        auto* container = static_cast<ContainerBase*>(node);
        // Children A, B, C are appended as C, B, A: A is taken next, and its own children then go
        // behind B, so they come before it.
        if (depthFirst)
            queue.insert(queue.end(), container->children.rbegin(), container->children.rend());
        else
            queue.insert(queue.end(), container->children.begin(), container->children.end());
    }
    return *this;
}

template <bool depthFirst>
bool ContainerBase::WalkIterator<depthFirst>::operator!=(const WalkIterator& other) const
{
    return queue.size() != other.queue.size();
}

// The member templates are defined in this source file, so both variants are instantiated here for
// other files to link against.
template class ContainerBase::WalkIterator<true>;
template class ContainerBase::WalkIterator<false>;

template <typename Iterator>
ContainerBase::IteratorProvider<Iterator>::IteratorProvider(ContainerBase* container) : container(container)
{
}

template <typename Iterator>
Iterator ContainerBase::IteratorProvider<Iterator>::begin()
{
    return Iterator(container);
}

template <typename Iterator>
Iterator ContainerBase::IteratorProvider<Iterator>::end()
{
    return Iterator();
}

template class ContainerBase::IteratorProvider<ContainerBase::DepthFirstIterator>;
template class ContainerBase::IteratorProvider<ContainerBase::BreadthFirstIterator>;

ContainerBase::ContainerBase(const std::string& name) : Node(name)
{
}

// The base constructor takes only the Node part, so other.children is still intact when it is
// moved.
ContainerBase::ContainerBase(ContainerBase&& other) noexcept
    : Node(std::move(other)), children(std::move(other.children)), childrenChanged(other.childrenChanged)
{
    other.children.clear();
    for (Node* child : children)
        child->SetParent(this);
}

bool ContainerBase::RequiresSerialization() const
{
    return Node::RequiresSerialization() || childrenChanged;
}

void ContainerBase::SetSerialized()
{
    Node::SetSerialized();
    childrenChanged = false;
}

Node& ContainerBase::Find(const Path& path)
{
    Node* current = this;
    for (const Key& key : path)
    {
        // Tested before each step, so the last key may name a leaf, while a leaf with keys still
        // to follow is refused.
        auto* container = dynamic_cast<ContainerBase*>(current);
        if (container == nullptr)
            throw Exception(kERROR_PARAMETER, "Bad path");
        current = &container->Find(key);
    }
    return *current;
}

Node& ContainerBase::Find(const Key& key)
{
    for (Node* child : children)
    {
        const IdAttribute& id = child->idAttribute;
        // A key without id matches an inactive id attribute whatever number it holds. Otherwise
        // the numbers decide: name "a" with id 3 passes over an "a" with id 4.
        if (child->Name() == key.name && ((key.id == Key::NoId && !id.IsActive()) || key.id == id.Get()))
            return *child;
    }
    throw Exception(kERROR_NOT_FOUND);
}

Node& ContainerBase::At(size_t index)
{
    if (index >= children.size())
        throw Exception(kERROR_PARAMETER);
    return *children[index];
}

ContainerBase::DepthFirstIterator ContainerBase::begin()
{
    return DepthFirstIterator(this);
}

ContainerBase::DepthFirstIterator ContainerBase::end()
{
    return DepthFirstIterator();
}

ContainerBase::DFIteratorProvider ContainerBase::DepthFirstTraversal()
{
    return DFIteratorProvider(this);
}

ContainerBase::BFIteratorProvider ContainerBase::BreadthFirstTraversal()
{
    return BFIteratorProvider(this);
}

Key ContainerBase::RegisterInternal(Node& node)
{
    children.push_back(&node);
    node.SetParent(this);
    return node.GetKey();
}

void ContainerBase::DeregisterInternal(const Key& key)
{
    // Compares the ids directly, without the allowance Find makes for an inactive id attribute.
    auto child = std::find_if(children.begin(), children.end(), [&key](const Node* node) {
        return node->GetChildId() == key.id && node->Name() == key.name;
    });
    if (child == children.end())
        throw Exception(kERROR_NOT_FOUND);
    children.erase(child);
}
} // namespace Ro::Configuration
