// An object of a property tree: named members that the client owns and registers, kept in byte-wise
// name order, and (when built with schema) a schema with "type" = "object" and "properties".
#ifndef RO_API_PROPERTIES_STRUCTURE_H
#define RO_API_PROPERTIES_STRUCTURE_H

#include <RoApi/Properties/Node.h>
#include <RoApi/Properties/NodeType.h>

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace Ro::Properties
{
/*
 * Members are references: the structure never owns them (it owns only its properties structure). With
 * schema, every member registered with a schema of its own also has that schema registered under its name
 * in "properties"; members without schema stay out of it.
 */
class RoApiExport Structure : public Node
{
public:
    // std::string compares bytes as unsigned characters: "B" comes before "a", "a" before "ab".
    using Members = std::map<std::string, Node*>;

    class DepthFirstIterator;

    // The range of a depth-first walk: the structure first, then its members depth-first in name order.
    // Arrays, reference arrays and values are visited but not entered.
    class RoApiExport DFIteratorProvider
    {
    public:
        explicit DFIteratorProvider(Structure& structure);
        virtual ~DFIteratorProvider();

        DepthFirstIterator begin() const;
        DepthFirstIterator end() const;

    private:
        Structure& structure;
    };

    // A stack of nodes still to visit; the top is the current node. Iterators compare by stack size only.
    class RoApiExport DepthFirstIterator
    {
    public:
        DepthFirstIterator();
        explicit DepthFirstIterator(Node* node);
        DepthFirstIterator(const DepthFirstIterator& other);
        DepthFirstIterator(DepthFirstIterator&& other) noexcept;
        DepthFirstIterator& operator=(const DepthFirstIterator& other);
        DepthFirstIterator& operator=(DepthFirstIterator&& other) noexcept;
        ~DepthFirstIterator();

        Node*& operator*();
        // kERROR_STATE ("Invalid iterator increment") past the end.
        DepthFirstIterator& operator++();
        bool operator!=(const DepthFirstIterator& other) const;

    private:
        std::deque<Node*> stack;
    };

    explicit Structure(bool withSchema = true);
    Structure(Structure&& other) noexcept;
    ~Structure() override;

    // kERROR_ALREADY_EXISTS, before anything changes, when the name is registered; otherwise calls the
    // listeners, then adds the member. Returns node.
    Node& Register(const std::string& name, Node& node);
    // An unknown name is ignored; otherwise calls the listeners, then removes the member.
    void Deregister(const std::string& name);
    // Removes every member, calling the listeners once before each.
    void ClearRegistered();
    bool Registered(const std::string& name) const;

    // kERROR_NOT_FOUND for an unknown name.
    Node& At(const std::string& name);
    const Node& At(const std::string& name) const;
    // The member at that place in name order; kERROR_PARAMETER when index is not below Count.
    Node& At(size_t index);
    const Node& At(size_t index) const;
    size_t Count() const;

    Members::iterator begin();
    Members::iterator end();
    Members::const_iterator begin() const;
    Members::const_iterator end() const;

    DFIteratorProvider DepthFirstTraversal();

    // The other node must be a Structure (another kind raises the standard bad-cast exception); each own
    // member copies the other's member of its name (kERROR_NOT_FOUND when the other lacks it).
    void CopyValues(const Node& other) override;
    void Accept(INodeVisitorConst& visitor) const override;
    void Accept(INodeVisitor& visitor) override;

private:
    friend class Node;

    // Leaves the properties schema: the member's schema entry goes when the member has a schema.
    void RemoveMember(Members::iterator member);

    std::unique_ptr<Structure> properties;
    Members members;
    Internal::NodeType type;
};
} // namespace Ro::Properties

#endif
