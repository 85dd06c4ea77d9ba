// The base of every node of a property tree.
#ifndef RO_API_PROPERTIES_NODE_H
#define RO_API_PROPERTIES_NODE_H

#include <RoApi/Properties/NodeVisitor.h>
#include <RoApi/RoApiDef.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ro::Properties
{
class Structure;

/*
 * A node: an optional schema (a structure it owns, made by the first RegisterSchema), the write-only and
 * read flags, and listeners. Listeners are the client's callables; the tree calls them, in the order added,
 * before or after the changes each operation names. Nodes can be moved (the schema goes with them) but not
 * copied.
 */
class RoApiExport Node
{
public:
    using Listener = std::function<void(Node&)>;

    Node();
    Node(Node&& other) noexcept;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // Copies the values of another node of the same kind; kERROR_UNIMPLEMENTED unless a node kind offers it.
    virtual void CopyValues(const Node& other);
    // A write-only node is written by the serializers and never read by the deserializers.
    virtual void SetWriteOnly(bool writeOnly);
    virtual void Accept(INodeVisitorConst& visitor) const = 0;
    virtual void Accept(INodeVisitor& visitor) = 0;

    bool WriteOnly() const;
    // Whether the last deserialization found this node in its input.
    bool IsRead() const;
    void SetIsRead(bool isRead);

    // The schema, or null before the first RegisterSchema.
    Structure* Schema();
    const Structure* Schema() const;
    // Makes the schema on first use, calls the listeners, then registers node in the schema under name
    // (kERROR_ALREADY_EXISTS when the name is there). Returns node.
    Node& RegisterSchema(const std::string& name, Node& node);

    // Appends a listener; an empty callable raises the standard bad-function-call exception when called.
    void AddListener(Listener listener);

protected:
    // Copies the other node's schema values into this one's, when both have a schema.
    void CopySchema(const Node& other);
    void NotifyListeners();
    // After a move: the schema entry name pointed at a member of the moved-from node; point it at ours.
    void RebindSchemaEntry(const std::string& name, Node& member);

private:
    std::unique_ptr<Structure> schema;
    bool writeOnly = false;
    bool read = false;
    std::vector<Listener> listeners;
};
} // namespace Ro::Properties

#endif
