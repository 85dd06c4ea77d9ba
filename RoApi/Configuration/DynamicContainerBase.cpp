/*
 * Adds and removes owned child nodes while keeping the owned list, the base class's registration
 * and the id pool in step. Add passes through Register, which settles name and id, and then
 * records the key; the Remove calls pass through RemoveOwned, while Clear walks the list itself.
 * Key sets gather the changes until SetSerialized empties them, and RemovedSinceSerialized and
 * AddedSinceSerialized reduce them to the net change. CheckChanges plays a batch of changes
 * through on copies.
 */
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/XmlName.h>
#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Logging/Profile.h>

#include <algorithm>

namespace Ro::Configuration
{
DynamicContainerBase::DynamicContainerBase() = default;

DynamicContainerBase::DynamicContainerBase(const std::string& name) : ContainerBase(name)
{
}

bool DynamicContainerBase::RequiresSerialization() const
{
    return ContainerBase::RequiresSerialization() || ChildrenUpdated();
}

// The three sets are emptied together because they share one starting point: a key left in
// absentAtSerialization would later hide a real removal from RemovedSinceSerialized.
void DynamicContainerBase::SetSerialized()
{
    ContainerBase::SetSerialized();
    removedNodes.clear();
    newNodes.clear();
    absentAtSerialization.clear();
}

Node& DynamicContainerBase::Add(std::unique_ptr<Node> node, const int& id)
{
    // Space is made first, so the push_back at the end cannot throw and leave a registered node
    // without an owner.
    ownedChildren.reserve(ownedChildren.size() + 1);
    const Key key = Register(*node, id);
    // A key without a change since the last serialization was not held then: it is added now.
    const bool absent = removedNodes.count(key) == 0 && newNodes.count(key) == 0;

    try
    {
        // A child removed and added back under its key is found in removedNodes here, so it is not
        // marked absent and is reported both as removed and as added.
        if (absent)
            absentAtSerialization.insert(key);
        newNodes.insert(key);
    }
    catch (...)
    {
        if (absent)
            absentAtSerialization.erase(key);
        // The node is destroyed as the exception leaves, so its registration and id must be given
        // up first.
        DeregisterInternal(key);
        idPool.Recycle(key.id);
        throw;
    }
    childrenChanged = true;
    changed = true;
    ownedChildren.push_back(std::move(node));
    return *ownedChildren.back();
}

Node& DynamicContainerBase::Add(std::unique_ptr<Node> node, const std::string& name, const int& id)
{
    Rename(*node, name);
    return Add(std::move(node), id);
}

void DynamicContainerBase::Remove(const int& id)
{
    RemoveOwned(FindOwned(id, nullptr), id);
}

void DynamicContainerBase::Remove(const Key& key)
{
    RemoveOwned(FindOwned(key.id, &key.name), key.id);
}

Key DynamicContainerBase::RemoveAt(size_t index)
{
    if (index >= ownedChildren.size())
        throw Exception(kERROR_PARAMETER);

    auto child = ownedChildren.begin() + static_cast<std::ptrdiff_t>(index);
    // Copied, because the child is destroyed before the key is returned.
    Key key = (*child)->GetKey();
    RemoveOwned(child, key.id);
    return key;
}

void DynamicContainerBase::Clear()
{
    // Starts the ids again at 0 in one step, in place of recycling each child's id.
    idPool.Reset();
    for (const std::unique_ptr<Node>& child : ownedChildren)
    {
        const Key key = child->GetKey();
        DeregisterInternal(key);
        removedNodes.insert(key);
    }
    ownedChildren.clear();
    childrenChanged = true;
    changed = true;
}

bool DynamicContainerBase::ChildrenUpdated() const
{
    return !removedNodes.empty() || !newNodes.empty();
}

std::vector<Key> DynamicContainerBase::RemovedSinceSerialized() const
{
    std::vector<Key> removed;
    for (const Key& key : removedNodes)
    {
        if (absentAtSerialization.count(key) == 0)
            removed.push_back(key);
    }
    return removed;
}

std::vector<Key> DynamicContainerBase::AddedSinceSerialized() const
{
    // newNodes keeps keys whose child has gone again, so the owned children decide which additions
    // still stand.
    std::set<Key> held;
    for (const std::unique_ptr<Node>& child : ownedChildren)
        held.insert(child->GetKey());

    std::vector<Key> added;
    for (const Key& key : newNodes)
    {
        if (held.count(key) != 0)
            added.push_back(key);
    }
    return added;
}

void DynamicContainerBase::SetChildIdName(const std::string& name)
{
    // Keys already in the sets keep the old id name and still match, since set order ignores it.
    childIdName = name;
    for (Node* child : children)
        Rename(IdOf(*child), name);
}

void DynamicContainerBase::SetDefaultChildName(const std::string& name)
{
    defaultChildName = name;
}

void DynamicContainerBase::CheckChanges(const std::vector<Key>& removals, const std::vector<Key>& additions) const
{
    std::set<std::pair<std::string, int>> owned;
    for (const std::unique_ptr<Node>& child : ownedChildren)
        owned.insert({child->Name(), child->GetChildId()});

    // Removals go into the copied pool first, so an addition can use an id they free: with next at
    // 3, none free and id 1 removed, an addition with NoId gets 1.
    IdPool pool = idPool;
    for (const Key& key : removals)
    {
        // Erasing from the copy also makes a key listed twice fail the second time.
        if (owned.erase({key.name, key.id}) == 0)
            throw Exception(kERROR_NOT_FOUND);
        pool.Recycle(key.id);
    }
    for (const Key& key : additions)
    {
        if (key.name.empty() && defaultChildName.empty())
            throw Exception(kERROR_PARAMETER, "Shouldn't register a child node without a name!");
        CheckChildName(key.name.empty() ? defaultChildName : key.name);
        if (key.id == Key::NoId)
            pool.Get();
        else
            pool.Reserve(key.id);
    }
}

void DynamicContainerBase::CheckChildName(const std::string& name)
{
    if (!IsXmlName(name))
        throw Exception(kERROR_PARAMETER, "A child's name must be an XML name");
}

Key DynamicContainerBase::Register(Node& node, const int& id)
{
    Profile::ProbeScope registration(Profile::DynamicContainerBase_Register);

    if (node.Name().empty())
    {
        if (defaultChildName.empty())
            throw Exception(kERROR_PARAMETER, "Shouldn't register a child node without a name!");
        Rename(node, defaultChildName);
    }
    CheckChildName(node.Name());
    // Done before an id is taken, so a failure here costs the pool nothing.
    children.reserve(children.size() + 1);

    int assigned = id;
    {
        Profile::ProbeScope findId(Profile::DynamicContainerBase_Register_FindId);
        if (id == Key::NoId)
        {
            Profile::ProbeScope any(Profile::DynamicContainerBase_Register_FindId_Any);
            assigned = idPool.Get();
        }
        else
        {
            Profile::ProbeScope specific(Profile::DynamicContainerBase_Register_FindId_Specific);
            idPool.Reserve(id);
        }
    }

    try
    {
        IdOf(node) = assigned;
    }
    catch (...)
    {
        idPool.Recycle(assigned);
        throw;
    }
    Rename(IdOf(node), childIdName);
    return RegisterInternal(node);
}

Key DynamicContainerBase::Register(Node& node, const std::string& name, const int& id)
{
    Rename(node, name);
    return Register(node, id);
}

// A null name matches on the id alone. The iterator holds only until ownedChildren next changes.
std::vector<std::unique_ptr<Node>>::iterator DynamicContainerBase::FindOwned(int id, const std::string* name)
{
    auto child = std::find_if(ownedChildren.begin(), ownedChildren.end(), [id, name](const std::unique_ptr<Node>& node) {
        return node->GetChildId() == id && (name == nullptr || node->Name() == *name);
    });
    if (child == ownedChildren.end())
        throw Exception(kERROR_NOT_FOUND);
    return child;
}

void DynamicContainerBase::RemoveOwned(std::vector<std::unique_ptr<Node>>::iterator child, int id)
{
    // The key is a copy, since erasing destroys the child. Recording it comes first, so a failed
    // insertion leaves the child in place.
    const Key key = (*child)->GetKey();

    removedNodes.insert(key);
    DeregisterInternal(key);
    idPool.Recycle(id);
    ownedChildren.erase(child);
    childrenChanged = true;
    changed = true;
}
} // namespace Ro::Configuration
