// Containers, the id pool, walks and the manager of the configuration tree.
#include "ModelTestSupport.h"

#include <RoApi/Configuration/Container.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/Manager.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using namespace Ro::Configuration;

namespace
{
// Passes only when the call throws a Ro::Exception with this status. Without a message, the text
// must be the status's own name; another exception type is not caught here and fails the test.
void ExpectFailure(const std::function<void()>& call, int status, const char* message = nullptr)
{
    try
    {
        call();
        ADD_FAILURE() << "nothing thrown";
    }
    catch (const Ro::Exception& error)
    {
        EXPECT_EQ(error.Status(), status);
        EXPECT_STREQ(error.what(), message ? message : kStatus_Name(status));
    }
}

// A node that reports its destruction.
struct TracedNode : Node
{
    // The flag belongs to the test and must outlive the node. It lets a test see that a container
    // which took the node over and refused it has also destroyed it.
    TracedNode(const std::string& name, bool& destroyed) : Node(name), destroyed(destroyed)
    {
    }

    ~TracedNode() override
    {
        destroyed = true;
    }

    bool& destroyed;
};

// Builds plain nodes for what a reader asks for, and records the calls.
class Items : public DynamicContainerBase
{
public:
    using DynamicContainerBase::DynamicContainerBase;

    // Records the key before adding, so a refused addition is recorded too. The attributes passed
    // in are ignored.
    Node& Create(const std::string& name, const int& id, std::map<std::string, std::string>) override
    {
        created.push_back(Key(name, id, ChildIdName()));
        return Add(std::make_unique<Node>(), name, id);
    }

    std::vector<Key> created;
};

// The node starts without a name and gets it from Add; Key::NoId asks the container to take an id
// from its pool.
Node& AddNamed(DynamicContainerBase& container, const std::string& name, int id = Key::NoId)
{
    return container.Add(std::make_unique<Node>(), name, id);
}

// Takes a container or a traversal object, temporaries included, as a temporary argument lives
// until the call is over.
std::vector<std::string> Names(auto&& provider)
{
    std::vector<std::string> names;
    for (Node* node : provider)
        names.push_back(node->Name());
    return names;
}

// root holds A (holding B and C) and D.
struct Tree
{
    RootContainer root;
    Container a{"A"};
    Value<std::string> b{"B", "b"};
    Node c{"C"};
    Node d{"D"};

    // Registration order fixes the order of the walks and the positions given to At. The
    // containers refer to these members themselves, not to copies, which is why tests can compare
    // addresses.
    Tree()
    {
        root.Register(a);
        a.Register(b);
        a.Register(c);
        root.Register(d);
    }
};

// One step of an id pool sequence: a Get with the id it gives, or a call with its argument, or a Reserve that
// is refused with a status.
struct PoolStep
{
    enum Kind
    {
        Get,
        Recycle,
        Reserve,
        Refused,
        Reset
    } kind;
    // The id expected from Get, or the argument of Recycle, Reserve and Refused; Reset does not
    // use it. The status below counts for Refused only.
    int value = 0;
    int status = kOK;
};

struct PoolCase
{
    const char* name;
    std::vector<PoolStep> steps;
};
} // namespace

TEST(IdPool, HandsOutReservesAndRecyclesIds)
{
    using S = PoolStep;
    // The lowest free id comes first. In "reserve ahead", 5 is reserved, 0 handed out, 3 reserved;
    // then come 1 and 2, 3 is skipped for 4, and 5 for 6. A freed id below the top is reused
    // before a new one: after 0, 1, 2 and the return of 0, the next are 0 and 3.
    const std::vector<PoolCase> cases = {
        {"fresh", {{S::Get, 0}, {S::Get, 1}, {S::Get, 2}}},
        {"recycle from the top",
         {{S::Get, 0}, {S::Get, 1}, {S::Get, 2}, {S::Recycle, 2}, {S::Recycle, 1}, {S::Get, 1}, {S::Get, 2}}},
        {"recycle below the top", {{S::Get, 0}, {S::Get, 1}, {S::Get, 2}, {S::Recycle, 0}, {S::Get, 0}, {S::Get, 3}}},
        {"reserve ahead", {{S::Reserve, 5}, {S::Get, 0}, {S::Reserve, 3}, {S::Get, 1}, {S::Get, 2}, {S::Get, 4}, {S::Get, 6}}},
        {"reserve in use", {{S::Get, 0}, {S::Get, 1}, {S::Get, 2}, {S::Refused, 2, kERROR_ALREADY_EXISTS}, {S::Get, 3}}},
        {"reserve negative", {{S::Refused, -2, kERROR_ALREADY_EXISTS}, {S::Get, 0}}},
        {"reserve the highest id", {{S::Reserve, 1000}, {S::Get, 0}, {S::Refused, 1000, kERROR_ALREADY_EXISTS}}},
        {"reserve past the highest id", {{S::Refused, 1001, kERROR_PARAMETER}, {S::Get, 0}, {S::Get, 1}}},
        {"huge id", {{S::Get, 0}, {S::Refused, 2000000000, kERROR_PARAMETER}, {S::Get, 1}}},
        {"reset", {{S::Get, 0}, {S::Get, 1}, {S::Reset}, {S::Get, 0}}},
    };
    for (const PoolCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        IdPool pool;
        for (const PoolStep& step : c.steps)
        {
            switch (step.kind)
            {
            case S::Get: EXPECT_EQ(pool.Get(), step.value); break;
            case S::Recycle: pool.Recycle(step.value); break;
            case S::Reserve: pool.Reserve(step.value); break;
            // Makes the same call as Reserve but expects it to throw. The Get steps after it show
            // that the refusal left the pool unchanged.
            case S::Refused: ExpectFailure([&] { pool.Reserve(step.value); }, step.status); break;
            case S::Reset: pool.Reset(); break;
            }
        }
    }
}

TEST(ConfigurationContainer, WalksDepthFirstAndBreadthFirst)
{
    Tree tree;

    // A plain loop over a container walks depth first, and each walk begins with the container
    // itself. Breadth first takes the whole level A, D before B and C.
    EXPECT_EQ(Names(tree.root), (std::vector<std::string>{"Configuration", "A", "B", "C", "D"}));
    EXPECT_EQ(Names(tree.root.DepthFirstTraversal()), (std::vector<std::string>{"Configuration", "A", "B", "C", "D"}));
    EXPECT_EQ(Names(tree.root.BreadthFirstTraversal()), (std::vector<std::string>{"Configuration", "A", "D", "B", "C"}));
    EXPECT_EQ(Names(tree.a.DepthFirstTraversal()), (std::vector<std::string>{"A", "B", "C"}));

    // Moving an iterator past the end is reported as a state error, for both kinds of walk.
    ContainerBase::DepthFirstIterator depthEnd = tree.root.end();
    ContainerBase::BreadthFirstIterator breadthEnd = tree.root.BreadthFirstTraversal().end();
    ExpectFailure([&] { ++depthEnd; }, kERROR_STATE, "Invalid iterator increment");
    ExpectFailure([&] { ++breadthEnd; }, kERROR_STATE, "Invalid iterator increment");
}

TEST(ConfigurationContainer, FindsByPath)
{
    Tree tree;
    // Gives each name a key without id, which is how fixed children are found.
    auto path = [](std::vector<std::string> names) {
        Path result;
        for (const std::string& name : names)
            result.PushBack(Key(name, Key::NoId, "id"));
        return result;
    };

    // A path starts below the container searched: the empty path is the container itself, and the
    // root's own name does not appear in the others.
    EXPECT_EQ(&tree.root.Find(Path()), &tree.root);
    EXPECT_EQ(&tree.root.Find(path({"A", "B"})), &tree.b);
    EXPECT_EQ(&Manager(tree.root).Find(path({"D"})), &tree.d);
    ExpectFailure([&] { tree.root.Find(path({"X"})); }, kERROR_NOT_FOUND);
    // B is a value and has no children to search, so the path itself is bad. A missing name inside
    // a container, as in the line above, is only not found.
    ExpectFailure([&] { tree.root.Find(path({"A", "B", "Y"})); }, kERROR_PARAMETER, "Bad path");
    // Positions count from 0 in registration order, so C is at 1, and 2, the number of children,
    // is already out of range.
    EXPECT_EQ(&tree.a.At(1), &tree.c);
    ExpectFailure([&] { tree.a.At(2); }, kERROR_PARAMETER);
}

// A key without id finds a fixed child, never a dynamic one, whose id attribute is active.
TEST(ConfigurationContainer, FindsFixedAndDynamicChildrenByKey)
{
    // The fixed node and the dynamic child share the name Item, so only the id can tell them
    // apart.
    RootContainer root;
    Node fixed("Item");
    Items items("Items");
    root.Register(fixed);
    root.Register(items);
    Node& dynamic = AddNamed(items, "Item");

    EXPECT_EQ(&root.Find(Key("Item", Key::NoId, "id")), &fixed);
    ExpectFailure([&] { items.Find(Key("Item", Key::NoId, "id")); }, kERROR_NOT_FOUND);
    // With an id given, name and id decide the match; the id attribute's name in the key may
    // differ.
    EXPECT_EQ(&items.Find(Key("Item", 0, "anything")), &dynamic);
}

TEST(ConfigurationContainer, RegistersFixedChildrenWithoutId)
{
    Container container("A");
    Node child("B");
    int callbacks = 0;
    // The id attribute comes first in the list, which hands out const pointers, hence the cast.
    // The callback is bound before Register so that it counts the update made there.
    const_cast<Attribute*>(child.Attributes()[0])->BindUpdateCallback([&] { ++callbacks; });
    // Clears the node's pending mark, so that the need to serialize seen below can come only from
    // Register.
    child.SetSerialized();

    EXPECT_EQ(container.Register(child), Key("B", Key::NoId, "id"));

    const Attribute& id = *child.Attributes()[0];
    EXPECT_EQ(child.GetKey(), Key("B", Key::NoId, "id"));
    // A fixed child's id is switched off and is not written itself, yet the node still has to be.
    EXPECT_FALSE(id.IsActive());
    EXPECT_FALSE(id.RequiresSerialization());
    EXPECT_TRUE(child.RequiresSerialization());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(child.Parent(), &container);
}

TEST(ConfigurationContainer, RefusesNamelessAndRepeatedChildren)
{
    Container container("A");
    Node first("B"), second("B"), nameless;
    container.Register(first);

    ExpectFailure([&] { container.Register(nameless); }, kERROR_PARAMETER,
                  "Shouldn't register a child node without a name!");
    ExpectFailure([&] { container.Register(second); }, kERROR_ALREADY_EXISTS,
                  "A Node with that name is already registered");
    ExpectFailure([&] { container.Deregister("X"); }, kERROR_NOT_FOUND);
    EXPECT_EQ(container.Count(), 1u);
    // The refused node keeps the id 0 it started with; registering it would have set Key::NoId.
    EXPECT_EQ(second.GetChildId(), 0);

    container.Deregister("B");
    EXPECT_EQ(container.Count(), 0u);
    // Deregister takes the child out of the container but does not reset its parent pointer.
    EXPECT_EQ(first.Parent(), &container);
}

TEST(DynamicContainer, AddsChildrenWithIdsFromItsPool)
{
    Items items("Items");

    Node& first = AddNamed(items, "Item");
    Node& third = AddNamed(items, "Item", 3);
    // The ids are shared by all names in the container: Item holds 0 and 3, so Other gets 1 and
    // not 0.
    Node& next = AddNamed(items, "Other");

    EXPECT_EQ(first.GetKey(), Key("Item", 0, "childId"));
    EXPECT_EQ(third.GetKey(), Key("Item", 3, "childId"));
    EXPECT_EQ(next.GetKey(), Key("Other", 1, "childId"));
    EXPECT_TRUE(first.Attributes()[0]->IsActive());
    EXPECT_EQ(first.Parent(), &items);
    EXPECT_EQ(items.NewNodes(), (std::set<Key>{first.GetKey(), third.GetKey(), next.GetKey()}));
    EXPECT_TRUE(items.HasChanged() && items.ChildrenUpdated() && items.RequiresSerialization());

    // Marks the state as written, which also empties the record of new children.
    items.SetSerialized();
    EXPECT_TRUE(items.NewNodes().empty());
    EXPECT_FALSE(items.RequiresSerialization());

    // Applies to children already present too, so their keys change with it.
    items.SetChildIdName("index");
    EXPECT_EQ(first.GetKey(), Key("Item", 0, "index"));
}

TEST(DynamicContainer, NamesUnnamedChildrenAfterItsDefault)
{
    Items items("Items");
    bool destroyed = false;

    // This overload takes the name from the node, and with neither a name there nor a default in
    // the container, the addition is refused. The container owns the node from the call on, so the
    // refusal destroys it.
    ExpectFailure([&] { items.Add(std::make_unique<TracedNode>("", destroyed), Key::NoId); }, kERROR_PARAMETER,
                  "Shouldn't register a child node without a name!");
    EXPECT_TRUE(destroyed);

    items.SetDefaultChildName("Item");
    EXPECT_EQ(items.Add(std::make_unique<Node>(), Key::NoId).GetKey(), Key("Item", 0, "childId"));
}

// A refused addition destroys the node and leaves the container and its pool as they were.
TEST(DynamicContainer, RefusedAdditionsChangeNothing)
{
    // Covers both refusals: 2 is already in use, 1001 lies above the highest id.
    for (int id : {2, 1001})
    {
        SCOPED_TRACE(id);
        Items items("Items");
        AddNamed(items, "Item");
        AddNamed(items, "Item", 2);
        // Clears the marks left by the two additions, so any trace of the refused one would show.
        items.SetSerialized();
        bool destroyed = false;

        ExpectFailure([&] { items.Add(std::make_unique<TracedNode>("Item", destroyed), id); },
                      id == 2 ? kERROR_ALREADY_EXISTS : kERROR_PARAMETER);

        EXPECT_TRUE(destroyed);
        EXPECT_EQ(items.Count(), 2u);
        EXPECT_FALSE(items.RequiresSerialization());
        // Ids 0 and 2 are taken, so 1 must still be next; the refused addition used up none.
        EXPECT_EQ(AddNamed(items, "Item").GetChildId(), 1);
    }
}

// Ids run from 0 to Key::MaxId both ways: the 1002nd child added without an id is refused like an id past
// the bound, the container as it was; a freed id is handed out again.
TEST(DynamicContainer, HandsOutNoIdPastTheBound)
{
    Items items("Items");
    // Fills ids 0 to 1000, which makes 1001 children, and checks that they come in ascending
    // order.
    for (int id = 0; id <= Key::MaxId; ++id)
        ASSERT_EQ(AddNamed(items, "Item").GetChildId(), id);
    const std::set<Key> added = items.NewNodes();
    bool destroyed = false;

    ExpectFailure([&] { items.Add(std::make_unique<TracedNode>("Item", destroyed), Key::NoId); }, kERROR_PARAMETER);

    EXPECT_TRUE(destroyed);
    EXPECT_EQ(items.Count(), size_t(Key::MaxId + 1));
    EXPECT_EQ(items.NewNodes(), added);
    // Frees an id in the middle of the full range; as the only free one, it must be the next
    // handed out.
    items.Remove(500);
    EXPECT_EQ(AddNamed(items, "Item").GetChildId(), 500);

    // Repeats the check on the pool alone: the refused Get leaves it usable, and a returned id
    // comes back.
    IdPool pool;
    for (int id = 0; id <= Key::MaxId; ++id)
        ASSERT_EQ(pool.Get(), id);
    ExpectFailure([&] { pool.Get(); }, kERROR_PARAMETER);
    pool.Recycle(7);
    EXPECT_EQ(pool.Get(), 7);
}

// Children come from documents and go into documents: a name that is not an XML name is refused, the node
// destroyed and the container as it was. Names with non-ASCII letters are XML names.
TEST(DynamicContainer, RefusesNamesThatAreNotXmlNames)
{
    // Covers markup characters, a space, a leading digit or hyphen, control characters and bytes
    // that do not form valid text. The literals are split before a b because it would otherwise be
    // read as one more hexadecimal digit of the escape.
    for (const std::string name : {"a<b", "a b", "1abc", "a&b", "x\"y", "a>b", "a[0]", "-a", "a\xFF" "b", "a\xC3\x97",
                                   "a\x01" "b", "a\x1f", "a\xC3"})
    {
        SCOPED_TRACE(name);
        Items items("Items");
        AddNamed(items, "Item");
        items.SetSerialized();
        bool destroyed = false;

        ExpectFailure([&] { items.Add(std::make_unique<TracedNode>(name, destroyed), Key::NoId); }, kERROR_PARAMETER,
                      "A child's name must be an XML name");

        EXPECT_TRUE(destroyed);
        EXPECT_EQ(items.Count(), 1u);
        EXPECT_FALSE(items.RequiresSerialization());
        EXPECT_EQ(AddNamed(items, "Item").GetChildId(), 1);

        // The default name is accepted here as it is; the check comes when an unnamed child takes
        // it.
        items.SetDefaultChildName(name);
        ExpectFailure([&] { items.Add(std::make_unique<Node>(), Key::NoId); }, kERROR_PARAMETER,
                      "A child's name must be an XML name");
    }

    Items items("Items");
    // Underscores, colons, hyphens, dots and digits are allowed in suitable places. The names
    // share one container, where each child gets its own id.
    for (const std::string name : {"Item", "_x", "ns:a", "a-b.c1", "\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5"})
        EXPECT_EQ(AddNamed(items, name).Name(), name);
}

// The check the readers make before changing a container: what the changes would throw, nothing changed.
TEST(DynamicContainer, ChecksChangesWithoutMakingThem)
{
    Items items("Items");
    AddNamed(items, "Item");
    AddNamed(items, "Item", 3);
    items.SetSerialized();

    // Removals count before additions: 3 is in use, but the first list frees it, so the second may
    // claim it again. Nothing is thrown.
    items.CheckChanges({Key("Item", 3, "childId")}, {Key("Item", 3, "childId"), Key("Other", Key::NoId, "childId")});
    ExpectFailure([&] { items.CheckChanges({}, {Key("Item", 3, "childId")}); }, kERROR_ALREADY_EXISTS);
    ExpectFailure([&] { items.CheckChanges({}, {Key("Item", 1001, "childId")}); }, kERROR_PARAMETER);
    ExpectFailure([&] { items.CheckChanges({}, {Key("a b", 5, "childId")}); }, kERROR_PARAMETER,
                  "A child's name must be an XML name");
    ExpectFailure([&] { items.CheckChanges({Key("Item", 9, "childId")}, {}); }, kERROR_NOT_FOUND);
    // Keys without an id need free ones. Of the 1001 ids, 0 and 3 are taken, which leaves 999,
    // exactly Key::MaxId - 1; the key added next is one too many.
    std::vector<Key> many(Key::MaxId - 1, Key("Item", Key::NoId, "childId"));
    items.CheckChanges({}, many);
    many.push_back(Key("Item", Key::NoId, "childId"));
    ExpectFailure([&] { items.CheckChanges({}, many); }, kERROR_PARAMETER);

    EXPECT_EQ(items.Count(), 2u);
    EXPECT_FALSE(items.RequiresSerialization());
    // Still 1, so neither the passing nor the failing checks drew an id from the pool.
    EXPECT_EQ(AddNamed(items, "Item").GetChildId(), 1);
}

TEST(DynamicContainer, RemovesChildrenAndRecordsTheirKeys)
{
    Items items("Items");
    AddNamed(items, "Item");
    AddNamed(items, "Item");
    AddNamed(items, "Other");

    // Three ways to remove: by id, by key and by position. The children have ids 0, 1 and 2; after
    // the first two calls only id 0 is left, at position 0.
    items.Remove(1);
    items.Remove(Key("Other", 2, "childId"));
    EXPECT_EQ(items.RemoveAt(0), Key("Item", 0, "childId"));

    EXPECT_EQ(items.Count(), 0u);
    // The set is ordered by key, so the order of removal, 1, 2, 0, does not matter.
    EXPECT_EQ(items.RemovedNodes(), (std::set<Key>{Key("Item", 0, "childId"), Key("Item", 1, "childId"),
                                                   Key("Other", 2, "childId")}));
    EXPECT_EQ(items.NewNodes().size(), 3u) << "a child added and removed before a write sits in both sets";
    EXPECT_EQ(AddNamed(items, "Item").GetChildId(), 0);

    ExpectFailure([&] { items.Remove(7); }, kERROR_NOT_FOUND);
    // Id 0 exists again, but under the name Item; the name in the key must match as well.
    ExpectFailure([&] { items.Remove(Key("Other", 0, "childId")); }, kERROR_NOT_FOUND);
    ExpectFailure([&] { items.RemoveAt(1); }, kERROR_PARAMETER);
    EXPECT_EQ(items.Count(), 1u);
}

TEST(DynamicContainer, ClearRemovesEveryChildAndResetsThePool)
{
    Items items("Items");
    AddNamed(items, "Item");
    AddNamed(items, "Item", 5);
    // Empties the set of new nodes, so that the two keys recorded after Clear stand only for
    // children that had been written.
    items.SetSerialized();

    items.Clear();

    EXPECT_EQ(items.Count(), 0u);
    EXPECT_EQ(items.RemovedNodes().size(), 2u);
    EXPECT_TRUE(items.NewNodes().empty());
    EXPECT_TRUE(items.RequiresSerialization());
    // Ids 0 and 5 were in use; after the reset, numbering begins at 0 again.
    EXPECT_EQ(AddNamed(items, "Item").GetChildId(), 0);
}

TEST(ConfigurationManager, RunsTheObserversOfChangedNodesOnce)
{
    Tree tree;
    Items items("Items");
    tree.root.Register(items);
    EventLog log;
    RecordingObserver onB("OnB", log), onD("OnD", log), onItems("OnItems", log);
    onB.Watch(tree.b, "B");
    onD.Watch(tree.d, "D");
    onItems.Watch(items, "Items");
    Manager manager(tree.root);
    // The first pass uses up the changes of the newly built tree. Without it, D's observer would
    // also run in the pass under test.
    manager.ApplyUpdates(); // every node starts changed
    log.clear();

    // One change of each kind: a new value in B and a new child in Items. D stays as it is, so its
    // observer must not appear in the log.
    tree.b.Parse("new");
    AddNamed(items, "Item");
    manager.ApplyUpdates();

    // Sorted because the order among the observers is not part of what is checked.
    EXPECT_EQ(Sorted(log), (EventLog{"OnB!", "OnB:B", "OnItems!", "OnItems:Items"}));
    for (Node* node : tree.root)
        EXPECT_FALSE(node->HasChanged()) << node->Name();

    // The pass above cleared the change marks, so a second one has nothing to report.
    log.clear();
    manager.ApplyUpdates();
    EXPECT_TRUE(log.empty());
}

// A moved root takes its children and its observers along; the moved-from root keeps neither.
TEST(RootContainer, MovesWithItsChildrenAndObservers)
{
    // The objects live on the heap so that the test decides when each one is destroyed.
    auto root = std::make_unique<RootContainer>("Settings");
    auto child = std::make_unique<Container>("A");
    auto items = std::make_unique<Items>("Items");
    root->Register(*child);
    child->Register(*items);
    AddNamed(*items, "Item");
    EventLog log;
    RecordingObserver watcher("W", log);
    watcher.Watch(*root, "Root");

    auto moved = std::make_unique<RootContainer>(std::move(*root));
    // Destroys the old root straight after the move, so the checks below work only if nothing
    // still depends on it.
    root.reset();

    EXPECT_EQ(child->Parent(), moved.get());
    EXPECT_EQ(moved->Attributes().size(), 1u);
    // The id attribute must point to the new root and not to the one it was moved from.
    EXPECT_EQ(moved->Attributes()[0]->Parent(), moved.get());
    EXPECT_EQ(moved->GetKey(), Key("Settings", 0, "id"));
    EXPECT_EQ(Names(*moved), (std::vector<std::string>{"Settings", "A", "Items", "Item"}));
    Manager(*moved).ApplyUpdates();
    EXPECT_EQ(log, (EventLog{"W:Root", "W!"}));

    // Mixes the order of destruction on purpose: the root goes before its child A, while Items
    // goes before A, its parent.
    moved.reset();
    items.reset();
    child.reset();
}
