/*
 * Keeps a map from names to nodes it does not own and, when built with a schema, mirrors the
 * schemas of those nodes in a second structure, properties. Registering and removing a member
 * update both, so the schema follows the members. Lookup, iteration and copying go through the map
 * in name order.
 */
#include <RoApi/Properties/Structure.h>

#include "PropertiesSupport.h"

#include <iterator>
#include <utility>

namespace Ro::Properties
{
Structure::Structure(bool withSchema) : type("object")
{
    if (!withSchema)
        return;
    RegisterSchema("type", type);
    // Built without a schema, which ends the recursion: with one, it would construct a properties
    // structure in turn.
    properties = std::make_unique<Structure>(false);
    // This entry points at a heap object that moves along with its owner, so unlike "type" it
    // needs no rebinding after a move.
    RegisterSchema("properties", *properties);
}

// The schema's "type" entry names the moved-from structure's type member, so it is pointed at ours.
Structure::Structure(Structure&& other) noexcept
    : Node(std::move(other)), properties(std::move(other.properties)), members(std::move(other.members)),
      type(std::move(other.type))
{
    // A moved-from map has unspecified content; clearing it makes sure that other no longer refers
    // to the nodes.
    other.members.clear();
    RebindSchemaEntry("type", type);
}

// Properties first, then the type member and the member map (their reverse declaration order).
Structure::~Structure()
{
    properties.reset();
}

Node& Structure::Register(const std::string& name, Node& node)
{
    // Tested before the listeners run, so a refused name notifies nobody and changes nothing.
    if (members.count(name))
        RoPropertiesRaise(kERROR_ALREADY_EXISTS, "Ro::Properties::Structure::Register");
    NotifyListeners();
    members.emplace(name, &node);
    // Only a schema the node has by now is mirrored; one it gets later is not added here.
    if (properties && node.Schema())
        properties->Register(name, *node.Schema());
    return node;
}

void Structure::Deregister(const std::string& name)
{
    auto member = members.find(name);

    if (member == members.end())
        return;
    // The iterator is held across this call, so a listener must not remove this same member.
    NotifyListeners();
    RemoveMember(member);
}

void Structure::ClearRegistered()
{
    while (!members.empty())
    {
        NotifyListeners();
        // begin is taken after the listeners ran, once per round: three members give three
        // notifications.
        RemoveMember(members.begin());
    }
}

void Structure::RemoveMember(Members::iterator member)
{
    // Must precede the erase, which invalidates the iterator. It also calls into the node, so a
    // node has to be alive when it is deregistered.
    if (properties && member->second->Schema())
        properties->Deregister(member->first);
    members.erase(member);
}

bool Structure::Registered(const std::string& name) const
{
    return members.count(name) != 0;
}

Node& Structure::At(const std::string& name)
{
    // Shares the const lookup; the cast is valid because the map stores pointers to non-const
    // nodes.
    return const_cast<Node&>(std::as_const(*this).At(name));
}

const Node& Structure::At(const std::string& name) const
{
    auto member = members.find(name);

    if (member == members.end())
        RoPropertiesRaise(kERROR_NOT_FOUND, "Ro::Properties::Structure::At");
    return *member->second;
}

Node& Structure::At(size_t index)
{
    return const_cast<Node&>(std::as_const(*this).At(index));
}

const Node& Structure::At(size_t index) const
{
    if (index >= members.size())
        RoPropertiesRaise(kERROR_PARAMETER, "Ro::Properties::Structure::At");
    // Steps through the map, so the cost grows with index. The order is by name: after registering
    // "b" and then "a", index 0 is "a".
    return *std::next(members.begin(), (std::ptrdiff_t)index)->second;
}

size_t Structure::Count() const
{
    return members.size();
}

Structure::Members::iterator Structure::begin()
{
    return members.begin();
}

Structure::Members::iterator Structure::end()
{
    return members.end();
}

Structure::Members::const_iterator Structure::begin() const
{
    return members.begin();
}

Structure::Members::const_iterator Structure::end() const
{
    return members.end();
}

Structure::DFIteratorProvider Structure::DepthFirstTraversal()
{
    return DFIteratorProvider(*this);
}

void Structure::CopyValues(const Node& other)
{
    const Structure& source = dynamic_cast<const Structure&>(other);

    // This structure's members decide what is copied: extra ones in the source are ignored, and
    // one the source lacks raises kERROR_NOT_FOUND after those before it were copied.
    for (auto& [name, member] : members)
        member->CopyValues(source.At(name));
    CopySchema(other);
}

void Structure::Accept(INodeVisitorConst& visitor) const
{
    visitor.Visit(*this);
}

void Structure::Accept(INodeVisitor& visitor)
{
    visitor.Visit(*this);
}
} // namespace Ro::Properties
