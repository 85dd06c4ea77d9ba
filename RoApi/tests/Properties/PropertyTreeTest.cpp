// The property tree: members and their order, schemas, listeners, the depth-first walk, copies, moves and
// the statuses of refused operations.
#include "SampleValues.h"
#include "StatusOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

using namespace RoPropertiesTest;

namespace
{
// Collects names in iteration order, so comparing the result with a vector checks the order of the
// members as well as which ones are present.
std::vector<std::string> Names(const Structure& structure)
{
    std::vector<std::string> names;
    for (const auto& [name, member] : structure)
        names.push_back(name);
    return names;
}

// Reaches the "type" member inside the node's own schema, not a copy: what a caller changes
// through the reference shows up in the node's schema. The node must have a schema, since a
// Structure built with false returns null from Schema() and the pointer is dereferenced unchecked.
Node& SchemaType(Node& node)
{
    return node.Schema()->At("type");
}

// Gives zeros and empty lists.
struct ZeroReader : IValueReader
{
    uint32_t ReadUInt32() override { return 0; }
    int32_t ReadInt32() override { return 0; }
    uint64_t ReadUInt64() override { return 0; }
    int64_t ReadInt64() override { return 0; }
    double ReadDouble() override { return 0; }
    bool ReadBool() override { return false; }
    std::string ReadString() override { return {}; }
    void BeginArray() override {}
    // False on the first call makes a reading loop end before its first element, which is what
    // yields the empty lists.
    bool NextItem() override { return false; }
    void EndArray() override {}
};
} // namespace

TEST(RoPropertiesStructure, SchemaHoldsTypeAndPropertiesOnlyWhenBuiltWithSchema)
{
    Structure plain(false);
    Int32Value withSchema(1, "integer");
    // Registering a member that has a schema does not give its parent one: the parent's Schema()
    // is still null afterwards.
    plain.Register("v", withSchema);
    EXPECT_EQ(plain.Schema(), nullptr);

    Structure structure;
    ASSERT_NE(structure.Schema(), nullptr);
    EXPECT_EQ(Names(*structure.Schema()), (std::vector<std::string>{"properties", "type"}));
    EXPECT_TRUE(SchemaType(structure).WriteOnly());
}

// Members with a schema enter "properties" under their name and leave it with the member; members without
// schema never appear there.
TEST(RoPropertiesStructure, PropertiesFollowTheMembersThatHaveSchemas)
{
    Structure structure;
    Int32Value typed(0, "integer");
    TextValue untyped;
    Structure inner;
    // At returns a plain Node, so the cast is needed to list and count the entries. The reference
    // is taken once and must keep showing the current entries while members come and go below.
    auto& properties = static_cast<Structure&>(structure.Schema()->At("properties"));

    structure.Register("typed", typed);
    structure.Register("untyped", untyped);
    structure.Register("inner", inner);
    EXPECT_EQ(Names(structure), (std::vector<std::string>{"inner", "typed", "untyped"}));
    EXPECT_EQ(Names(properties), (std::vector<std::string>{"inner", "typed"}));
    // The entry is the member's own schema object, as the equal addresses show, not a copy made at
    // registration.
    EXPECT_EQ(&properties.At("typed"), typed.Schema());

    // "untyped" has no entry under "properties" and "absent" is no member at all; both calls must
    // pass without an error and leave the other entries alone.
    structure.Deregister("untyped");
    structure.Deregister("typed");
    structure.Deregister("absent");
    EXPECT_EQ(Names(properties), (std::vector<std::string>{"inner"}));
    EXPECT_TRUE(structure.Registered("inner"));
    EXPECT_FALSE(structure.Registered("typed"));

    structure.ClearRegistered();
    EXPECT_EQ(structure.Count(), 0u);
    EXPECT_EQ(properties.Count(), 0u);
}

// Byte-wise order: upper case before lower case, a name before its extensions, bytes above 0x7F last.
TEST(RoPropertiesStructure, MembersComeInByteWiseNameOrder)
{
    Structure structure(false);
    TextValue values[5];
    // The second name starts with byte 0xC3, which sorts after the ASCII letters only if bytes
    // compare as unsigned; as signed values it would come first.
    const char* names[] = {"b", "\xC3\xA9t\xC3\xA9", "ab", "a", "B"};
    for (int i = 0; i < 5; ++i)
        structure.Register(names[i], values[i]);

    EXPECT_EQ(Names(structure), (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9t\xC3\xA9"}));
    // An index counts in name order, not registration order: "B" (0x42) was registered last, as
    // values[4], yet stands at 0, ahead of "a" (0x61) from values[3].
    EXPECT_EQ(&structure.At(0), &values[4]);
    EXPECT_EQ(&structure.At(1), &values[3]);
    EXPECT_EQ(&structure.At(2), &values[2]);
    EXPECT_EQ(&structure.At("ab"), &values[2]);
}

namespace
{
struct ListenerCase
{
    const char* operation;
    // Must set observed to the node it is about to change before changing it, because the listener
    // compares the node it is given with that pointer.
    std::function<void(Structure& structure, Internal::ReferenceArray& references, Node*& observed)> act;
    int status;
    int calls;
    // What the listener saw of the node it belongs to on its first call (-1: not called).
    int countSeen;
};

// The listened structure holds "m" and "n"; the listened reference array holds two elements.
void RunListenerCase(const ListenerCase& test)
{
    Structure structure(false), first(false), second(false);
    TextValue m, n;
    Internal::ReferenceArray references;
    structure.Register("m", m);
    structure.Register("n", n);
    references.Add(&first);
    references.Add(&second);

    Node* observed = nullptr;
    int calls = 0, countSeen = -1;
    // One listener serves both nodes. It records the count on its first call only, so an operation
    // that notifies several times, such as ClearRegistered, is judged by the state before its
    // later steps.
    auto listener = [&](Node& node) {
        EXPECT_EQ(&node, observed);
        if (calls++ == 0)
            countSeen = (int)(&node == &structure ? structure.Count() : references.Count());
    };
    // Attached after the setup, so the two registrations and two additions above are not counted
    // as calls.
    structure.AddListener(listener);
    references.AddListener(listener);

    // The sum over both nodes, 2 + 2 = 4, lets one check below prove that a refused operation
    // changed neither of them.
    size_t countBefore = structure.Count() + references.Count();
    int status = StatusOf([&] { test.act(structure, references, observed); });

    EXPECT_EQ(status, test.status);
    EXPECT_EQ(calls, test.calls);
    EXPECT_EQ(countSeen, test.countSeen);
    if (status != kOK)
    {
        EXPECT_EQ(structure.Count() + references.Count(), countBefore);
    }
}
} // namespace

// Both nodes start with two entries, so the count seen tells when the call came. Removals show 2,
// the entry still being there, while Add and Insert show 3, the new element included. Register is
// expected to show 2, so its listener runs before the new member counts. Pop and Clear notify
// nobody, and the third Pop, on an empty array, is accepted.
TEST(RoPropertiesListeners, CalledBeforeRemovalsAfterAdditionsAndNeverForRefusedOrSilentOperations)
{
    Structure extra(false);
    TextValue other;
    const ListenerCase table[] = {
        {"Register new", [&](auto& s, auto&, Node*& o) { o = &s; s.Register("o", other); }, kOK, 1, 2},
        {"Register existing", [&](auto& s, auto&, Node*& o) { o = &s; s.Register("m", other); },
         kERROR_ALREADY_EXISTS, 0, -1},
        {"Deregister", [](auto& s, auto&, Node*& o) { o = &s; s.Deregister("m"); }, kOK, 1, 2},
        {"Deregister absent", [](auto& s, auto&, Node*& o) { o = &s; s.Deregister("x"); }, kOK, 0, -1},
        {"ClearRegistered", [](auto& s, auto&, Node*& o) { o = &s; s.ClearRegistered(); }, kOK, 2, 2},
        {"RegisterSchema", [&](auto& s, auto&, Node*& o) { o = &s; s.RegisterSchema("t", other); }, kOK, 1, 2},
        {"Add", [&](auto&, auto& r, Node*& o) { o = &r; r.Add(&extra); }, kOK, 1, 3},
        {"Insert at 0", [&](auto&, auto& r, Node*& o) { o = &r; r.Insert(&extra, 0); }, kOK, 1, 3},
        {"Insert at the count", [&](auto&, auto& r, Node*& o) { o = &r; r.Insert(&extra, 2); }, kERROR_NOT_FOUND, 0,
         -1},
        {"Remove", [](auto&, auto& r, Node*& o) { o = &r; r.Remove(1); }, kOK, 1, 2},
        {"Remove at the count", [](auto&, auto& r, Node*& o) { o = &r; r.Remove(2); }, kERROR_NOT_FOUND, 0, -1},
        {"Pop", [](auto&, auto& r, Node*& o) { o = &r; r.Pop(); r.Pop(); r.Pop(); }, kOK, 0, -1},
        {"Clear", [](auto&, auto& r, Node*& o) { o = &r; r.Clear(); }, kOK, 0, -1},
    };

    for (const ListenerCase& test : table)
    {
        SCOPED_TRACE(test.operation);
        // Builds fresh nodes for each row, so no row depends on what an earlier one added or
        // removed.
        RunListenerCase(test);
    }
}

TEST(RoPropertiesListeners, EmptyListenerRaisesBadFunctionCall)
{
    Structure structure(false);
    TextValue value;
    // Adding an empty function is accepted; the exception comes with the first notification, here
    // from Register.
    structure.AddListener({});

    EXPECT_THROW(structure.Register("v", value), std::bad_function_call);
}

TEST(RoPropertiesReferenceArray, KeepsPointersInOrder)
{
    Structure a(false), b(false), c(false);
    Internal::ReferenceArray references;
    references.Add(&a);
    references.Add(&c);
    // Insert puts the element before the one now at that index: a, c becomes a, b, c.
    references.Insert(&b, 1);
    EXPECT_EQ(references.At(0), &a);
    EXPECT_EQ(references.At(1), &b);
    EXPECT_EQ(references.At(2), &c);

    // Remove(0) takes a from the front and Pop takes c from the back, leaving b.
    references.Remove(0);
    references.Pop();
    EXPECT_EQ(references.Count(), 1u);
    EXPECT_EQ(references.At(0), &b);
}

// The structure first, then its members depth-first in name order; arrays are visited, not entered.
TEST(RoPropertiesStructure, DepthFirstWalkVisitsStructureThenMembersInNameOrder)
{
    Structure root(false), b(false);
    TextValue a, c;
    Array<Point> d;
    d.Resize(2);
    root.Register("b", b);
    root.Register("a", a);
    root.Register("d", d);
    b.Register("c", c);

    std::vector<Node*> visited;
    for (Node* node : root.DepthFirstTraversal())
        visited.push_back(node);
    // c comes between b and d because b's members are finished before the walk moves on to b's
    // next sibling. The two points held by d are missing, since an array is not entered.
    EXPECT_EQ(visited, (std::vector<Node*>{&root, &a, &b, &c, &d}));

    auto walk = root.DepthFirstTraversal();
    auto end = walk.end();
    // Stepping past the end raises a status with a message instead of being undefined, as it is
    // for standard iterators.
    Raised raised = RaisedBy([&] { ++end; });
    EXPECT_EQ(raised.status, kERROR_STATE);
    EXPECT_EQ(raised.message, "Invalid iterator increment");
}

TEST(RoPropertiesStructure, CopyValuesCopiesMembersByNameAndIgnoresOthersExtras)
{
    Point target, source;
    TextValue extra("only in the source");
    source.id.value = 7;
    source.x.value = 2.5;
    source.name.value = "p";
    source.samples.values = {1, 2};
    source.Register("extra", extra);

    // The target's members decide what is copied, so the source's additional one is passed over.
    // The reverse, a target member the source lacks, is refused with kERROR_NOT_FOUND, as the
    // table in the next test shows.
    target.CopyValues(source);
    EXPECT_EQ(target.id.value, 7);
    EXPECT_EQ(target.x.value, 2.5);
    EXPECT_EQ(target.samples.values, (std::vector<double>{1, 2}));
    EXPECT_FALSE(target.Registered("extra"));
}

TEST(RoPropertiesTree, RefusedOperationsRaiseTheirStatus)
{
    struct Case
    {
        const char* operation;
        std::function<void()> call;
        int status;
    };
    Structure structure;
    Point point;
    Array<Point> array;
    Internal::ReferenceArray references;
    ProbeValue probe;
    ZeroReader reader;
    Structure onlyA(false), onlyB(false);
    TextValue a, b;
    onlyA.Register("a", a);
    onlyB.Register("b", b);
    // With one element, index 1 is the first invalid one for both At and Remove.
    array.Resize(1);

    const Case table[] = {
        {"Node::CopyValues not overridden", [&] { probe.CopyValues(probe); }, kERROR_UNIMPLEMENTED},
        {"NodeType Read", [&] { dynamic_cast<Internal::ValueBase&>(SchemaType(structure)).Read(reader); },
         kERROR_UNIMPLEMENTED},
        {"NodeType SetWriteOnly(false)", [&] { SchemaType(structure).SetWriteOnly(false); }, kERROR_UNSUPPORTED},
        {"NodeType SetWriteOnly(true)", [&] { SchemaType(structure).SetWriteOnly(true); }, kOK},
        {"Register existing", [&] { point.Register("id", a); }, kERROR_ALREADY_EXISTS},
        {"RegisterSchema existing", [&] { structure.RegisterSchema("type", a); }, kERROR_ALREADY_EXISTS},
        {"At(name) absent", [&] { point.At("absent"); }, kERROR_NOT_FOUND},
        {"At(index) at the count", [&] { point.At(4); }, kERROR_PARAMETER},
        {"CopyValues member absent", [&] { onlyA.CopyValues(onlyB); }, kERROR_NOT_FOUND},
        {"ArrayBase::At at the count", [&] { array.At(1); }, kERROR_NOT_FOUND},
        {"Array::Remove at the count", [&] { array.Remove(1); }, kERROR_NOT_FOUND},
        {"ReferenceArray::At empty", [&] { references.At(0); }, kERROR_NOT_FOUND},
    };

    // The rows run in order on the same nodes, so a refused operation must leave them usable for
    // the rows after it.
    for (const Case& test : table)
    {
        SCOPED_TRACE(test.operation);
        EXPECT_EQ(StatusOf(test.call), test.status);
    }
    EXPECT_TRUE(SchemaType(structure).WriteOnly());
    // The refused Register("id") added nothing. Four members also make At(4) in the table the
    // first index out of range; a structure reports that as kERROR_PARAMETER, whereas the arrays
    // report kERROR_NOT_FOUND.
    EXPECT_EQ(point.Count(), 4u);
}

TEST(RoPropertiesTree, CopyValuesOfAnotherKindRaisesBadCast)
{
    Structure structure;
    Array<Point> array;
    TextValue text;

    // A mismatch of kinds surfaces as the standard exception, not as a status, hence EXPECT_THROW
    // here where the table above uses StatusOf.
    EXPECT_THROW(structure.CopyValues(text), std::bad_cast);
    EXPECT_THROW(SchemaType(structure).CopyValues(text), std::bad_cast);
    // Between two type members the text is copied: the structure's schema now says "array".
    SchemaType(structure).CopyValues(SchemaType(array));
    EXPECT_EQ(JsonSerializer().SerializeSchema(structure)["type"], "array");
}

// The schema goes with a moved node and stays whole after the moved-from node is gone.
TEST(RoPropertiesTree, MovedNodesTakeTheirSchemaAndMembers)
{
    // Held by pointer so that the moved-from node can be destroyed while the moved one is still in
    // use.
    auto structure = std::make_unique<Structure>();
    Int32Value member(3, "integer");
    structure->Register("m", member);
    Structure moved(std::move(*structure));
    EXPECT_EQ(structure->Schema(), nullptr);
    EXPECT_EQ(structure->Count(), 0u);
    // Destroyed before the checks below, so the moved node must answer them without anything that
    // belonged to its source. The member is a separate local that the structure merely refers to,
    // and it outlives both.
    structure.reset();

    auto array = std::make_unique<Array<Point>>();
    array->Resize(2);
    Array<Point> movedArray(std::move(*array));
    EXPECT_EQ(array->Count(), 0u);
    array.reset();

    JsonSerializer json;
    EXPECT_EQ(json.Serialize(moved), nlohmann::json::parse(R"({"m": 3})"));
    // The entry for "m" has survived the move along with the type text, so the new node's schema
    // still describes its members.
    EXPECT_EQ(json.SerializeSchema(moved),
              nlohmann::json::parse(R"({"properties": {"m": {"type": "integer"}}, "type": "object"})"));
    EXPECT_EQ(movedArray.Count(), 2u);
    EXPECT_EQ(json.SerializeSchema(movedArray), nlohmann::json::parse(R"({"type": "array"})"));
}
