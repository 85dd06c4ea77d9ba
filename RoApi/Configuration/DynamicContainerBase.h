// A container whose children come and go while the program runs: it owns them, tells them apart by ids
// from its pool and records which keys were added and removed since the tree was last serialized.
#ifndef RO_API_CONFIGURATION_DYNAMIC_CONTAINER_BASE_H
#define RO_API_CONFIGURATION_DYNAMIC_CONTAINER_BASE_H

#include <RoApi/Configuration/ContainerBase.h>
#include <RoApi/Configuration/IdPool.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ro::Configuration
{
/*
 * A dynamic child's id attribute stays active and is named after the container's child id name ("childId"
 * unless set), so it is written; its key is (name, id, child id name). Names may repeat, but must be XML names
 * (children come from documents and are written into documents); ids run from 0 to Key::MaxId. Every refused
 * call leaves the container and its pool as they were, except that a node handed to Add is destroyed.
 */
class RoApiExport DynamicContainerBase : public ContainerBase
{
public:
    DynamicContainerBase();
    explicit DynamicContainerBase(const std::string& name);
    DynamicContainerBase(DynamicContainerBase&& other) noexcept = default;

    // The container base's result, or children added or removed since the last serialization.
    bool RequiresSerialization() const override;
    // Also empties the sets of added and removed keys.
    void SetSerialized() override;

    // Called by the readers for a child the text holds and the container does not: builds a node of the right
    // class for the element name, adds it with Add under that name and id (NoId when the text gave none) and
    // returns it. `attributes` are the element's other attributes (none from the delta reader).
    virtual Node& Create(const std::string& name, const int& id, std::map<std::string, std::string> attributes) = 0;

    // Registers the node (an id from the pool for NoId, else that id reserved), takes it over and records its
    // key as added. Throws what Register throws, the node then destroyed.
    Node& Add(std::unique_ptr<Node> node, const int& id);
    // Renames the node, then adds it.
    Node& Add(std::unique_ptr<Node> node, const std::string& name, const int& id);

    // Remove the first owned child of the id (or of the key's name and id, or at the position): its id goes
    // back to the pool, its key is recorded as removed and it is destroyed. Throw Ro::Exception(kERROR_NOT_FOUND)
    // without a match, Ro::Exception(kERROR_PARAMETER) for a position past the last owned child.
    void Remove(const int& id);
    void Remove(const Key& key);
    Key RemoveAt(size_t index);
    // Removes every owned child and resets the pool; the added keys stay recorded.
    void Clear();

    bool ChildrenUpdated() const;

    // Throws what removing these keys and then adding children of these names and ids (NoId: an id from the
    // pool), in order, would throw, and changes nothing. The XML reader checks a container's element with it
    // before it removes or creates any child, so a document the container cannot take leaves it as it was.
    void CheckChanges(const std::vector<Key>& removals, const std::vector<Key>& additions) const;

    const std::set<Key>& NewNodes() const
    {
        return newNodes;
    }

    const std::set<Key>& RemovedNodes() const
    {
        return removedNodes;
    }

    // The changes since the last serialization as the delta writer reports them, each in key order: the keys
    // of RemovedNodes that the container held at that serialization, and the keys of NewNodes that it holds
    // now. A child added and removed in between is in neither; a child removed and added again under its key
    // (replaced) is in both.
    std::vector<Key> RemovedSinceSerialized() const;
    std::vector<Key> AddedSinceSerialized() const;

    const std::string& ChildIdName() const
    {
        return childIdName;
    }

    // Also renames the id attribute of every current child.
    void SetChildIdName(const std::string& name);
    // The name given to a child added without one.
    void SetDefaultChildName(const std::string& name);

protected:
    // Names a nameless node after the default child name, or throws Ro::Exception(kERROR_PARAMETER, "Shouldn't
    // register a child node without a name!") without one; a name that is not an XML name throws
    // Ro::Exception(kERROR_PARAMETER, "A child's name must be an XML name"); takes the id from the pool
    // (throwing what Get and Reserve throw), assigns it and the child id name to the node's id attribute and
    // appends the node.
    Key Register(Node& node, const int& id);
    Key Register(Node& node, const std::string& name, const int& id);

private:
    static void CheckChildName(const std::string& name);
    std::vector<std::unique_ptr<Node>>::iterator FindOwned(int id, const std::string* name);
    void RemoveOwned(std::vector<std::unique_ptr<Node>>::iterator child, int id);

    std::string defaultChildName;
    std::string childIdName = "childId";
    std::vector<std::unique_ptr<Node>> ownedChildren;
    std::set<Key> removedNodes;
    std::set<Key> newNodes;
    std::set<Key> absentAtSerialization; // keys first added since the last serialization, not held then
    IdPool idPool;
};
} // namespace Ro::Configuration

#endif
