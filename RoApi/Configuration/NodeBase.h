// What every node and attribute of a configuration tree shares: a name, the node that holds it, the flags
// the serializers and the update pass read, and the handlers the XML serializer calls.
#ifndef RO_API_CONFIGURATION_NODE_BASE_H
#define RO_API_CONFIGURATION_NODE_BASE_H

#include <RoApi/Configuration/Path.h>
#include <RoApi/Model/ModelObservable.h>

#include <functional>
#include <string>

namespace Ro::Configuration
{
class Node;
class ContainerBase;

/*
 * Every node is observable: observers react when the update pass finds it changed. Nodes are moved, never
 * copied; a node registered with a container is listed there by address and is not moved.
 */
class RoApiExport NodeBase : public Model::ModelObservable
{
public:
    static constexpr int InvalidDepth = -1;

    NodeBase() = default;
    explicit NodeBase(const std::string& name);
    NodeBase(NodeBase&& other) noexcept = default;
    NodeBase(const NodeBase&) = delete;
    NodeBase& operator=(const NodeBase&) = delete;
    ~NodeBase() override = default;

    const std::string& Name() const
    {
        return name;
    }

    Node* Parent() const
    {
        return parent;
    }

protected:
    // The holder of this node: its container, or the node that owns this attribute.
    virtual void SetParent(Node* node);

public:
    // (name, NoId, "id"); nodes give their id and id attribute name.
    virtual Key GetKey() const;
    virtual bool RequiresSerialization() const = 0;
    virtual void SetSerialized() = 0;
    virtual void SetNotChanged();
    virtual void SetWriteOnly(bool value);

    bool HasChanged() const
    {
        return changed;
    }

    bool IsRead() const
    {
        return isRead;
    }

    void SetIsRead(bool value)
    {
        isRead = value;
    }

    // Written by the XML writer, never read by the XML reader.
    bool WriteOnly() const
    {
        return writeOnly;
    }

    std::function<void()> PreWriteHandler() const
    {
        return preWriteHandler;
    }

    std::function<void()> PostReadHandler() const
    {
        return postReadHandler;
    }

    void SetPreWriteHandler(std::function<void()> handler);
    void SetPostReadHandler(std::function<void()> handler);

    // The keys of the holders from below the topmost one down to this node (an attribute ends with its own
    // key after its owner's); empty for a node without a holder.
    Path GetPath() const;

protected:
    void SetName(const std::string& newName);

    // Set when a value is parsed or a dynamic container's children change; cleared by the update pass.
    bool changed = true;
    bool writeOnly = false;

private:
    friend class Node;
    friend class ContainerBase;

    Node* parent = nullptr;
    std::string name;
    bool isRead = false;
    std::function<void()> preWriteHandler;
    std::function<void()> postReadHandler;
};
} // namespace Ro::Configuration

#endif
