// Nodes, attributes, values, keys and paths of the configuration tree.
#include "CountedObject.h"
#include "ModelTestSupport.h"

#include <Basis/Data/kXml.h>
#include <RoApi/Configuration/Container.h>
#include <RoApi/Configuration/RawNode.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace Ro::Configuration;

// The library leaves reading doubles to its clients.
template <>
void Value<double>::Parse(const std::string& text)
{
    // std::stod throws std::invalid_argument, not Ro::Exception, for a text that holds no number,
    // and it stops at the first character it can't use, so "2.5mm" gives 2.5.
    value = std::stod(text);
}

namespace
{
using TextAttribute = ValueAttribute<std::string>;
using NumberAttribute = ValueAttribute<int>;

// A node with one registered attribute "unit".
struct UnitNode : Node
{
    UnitNode() : Node("A")
    {
        RegisterAttribute(unit, "unit");
    }

    NumberAttribute unit;
};

// ADD_FAILURE doesn't throw, so a call that returns normally is reported from inside the try. An
// exception of another type isn't caught here and fails the whole test.
void ExpectFailure(const std::function<void()>& call, int status, const char* message)
{
    try
    {
        call();
        ADD_FAILURE() << "nothing thrown";
    }
    catch (const Ro::Exception& error)
    {
        EXPECT_EQ(error.Status(), status);
        EXPECT_STREQ(error.what(), message);
    }
}
} // namespace

TEST(ConfigurationNode, FreshNodeHoldsItsIdAttribute)
{
    Node node("A");

    ASSERT_EQ(node.Attributes().size(), 1u);
    const Attribute& id = *node.Attributes()[0];
    EXPECT_EQ(id.Name(), "id");
    EXPECT_EQ(id.Format(), "0");
    EXPECT_TRUE(id.WriteOnly());
    EXPECT_TRUE(id.RequiresSerialization());
    EXPECT_EQ(id.Parent(), &node);
    EXPECT_EQ(node.GetKey(), Key("A", 0, "id"));
    EXPECT_TRUE(node.RequiresSerialization());
    EXPECT_TRUE(node.HasChanged());
    EXPECT_FALSE(node.WriteOnly());
}

TEST(ConfigurationNode, RegisteringANamelessAttributeIsRefused)
{
    Node node("A");
    NumberAttribute nameless;

    ExpectFailure([&] { node.RegisterAttribute(nameless); }, kERROR_PARAMETER,
                  "Shouldn't register an attribute without a name!");
    EXPECT_EQ(node.Attributes().size(), 1u);

    node.RegisterAttribute(nameless, "unit");
    EXPECT_EQ(node.Attributes().back(), &nameless);
    EXPECT_EQ(nameless.Parent(), &node);
    EXPECT_EQ(nameless.GetKey(), Key("unit", Key::NoId, "id"));
}

TEST(ConfigurationPath, FormatsNamesAndIds)
{
    // An id is put in brackets unless it is Key::NoId; 0 counts as an id, so "B" with 0 gives
    // "/B[0]". The id name doesn't show in the text, and a path without keys is a lone slash.
    const std::vector<std::pair<std::vector<Key>, std::string>> cases = {
        {{}, "/"},
        {{Key("A", Key::NoId, "id")}, "/A"},
        {{Key("A", Key::NoId, "id"), Key("B", 3, "childId")}, "/A/B[3]"},
        {{Key("B", 0, "childId")}, "/B[0]"},
    };
    for (const auto& [keys, text] : cases)
    {
        Path path;
        for (const Key& key : keys)
            path.PushBack(key);
        EXPECT_EQ(path.Format(), text);
    }
}

TEST(ConfigurationPath, PopsAndIndexesWithinItsKeys)
{
    Path path;
    path.PushBack(Key("A", Key::NoId, "id"));

    EXPECT_THROW(path[1], std::out_of_range);
    EXPECT_EQ(path.PopBack(), Key("A", Key::NoId, "id"));
    EXPECT_EQ(path.Length(), 0u);
    EXPECT_THROW(path.PopBack(), std::out_of_range);
}

TEST(ConfigurationNode, PathClimbsToTheTopmostHolder)
{
    RootContainer root;
    UnitNode child;
    root.Register(child);

    // The topmost node adds no key of its own, so child gets one key here and its attribute two:
    // A, then unit.
    EXPECT_EQ(root.GetPath().Length(), 0u);
    EXPECT_EQ(child.GetPath().Format(), "/A");
    const Path attributePath = child.unit.GetPath();
    ASSERT_EQ(attributePath.Length(), 2u);
    EXPECT_EQ(attributePath[1], Key("unit", Key::NoId, "id"));
    EXPECT_EQ(UnitNode().unit.GetPath().Length(), 1u); // the owner is the topmost node
}

// Keys order by name byte by byte, then by id; the id name takes no part in the order.
TEST(ConfigurationKey, OrdersByNameThenId)
{
    // Each pair isolates one rule: "B" (0x42) comes before "a" (0x61) although its id 9 is larger,
    // a prefix comes before the longer name, "\xff" counts as 255 and not as a negative char, and
    // id -1 comes before 0.
    const std::vector<std::pair<Key, Key>> ascending = {
        {Key("B", 9, "id"), Key("a", 0, "id")},
        {Key("a", 5, "id"), Key("ab", 0, "id")},
        {Key("a", 0, "id"), Key("\xff", 0, "id")},
        {Key("a", -1, "id"), Key("a", 0, "id")},
    };
    for (const auto& [lower, higher] : ascending)
    {
        EXPECT_TRUE(lower < higher) << lower.name << " " << higher.name;
        EXPECT_FALSE(higher < lower) << lower.name << " " << higher.name;
    }

    // Equality does compare the id name, so the two keys differ under == while neither is less
    // than the other. std::set goes by the order alone and therefore keeps just one of them.
    const Key plain("Item", 4, "id"), child("Item", 4, "childId");
    EXPECT_FALSE(plain == child);
    EXPECT_EQ((std::set<Key>{plain, child}).size(), 1u);
}

// Parsing an attribute stores the value and marks the dependents, but marks neither the attribute nor its
// owner for writing and calls no callback.
TEST(ConfigurationAttribute, ParseStoresAndMarksOnlyTheDependents)
{
    struct Case
    {
        std::string start, text, stored;
        bool marks;
    };
    // A number attribute takes "x" as 0 without throwing, and marks its dependents even when 12 is
    // parsed over 12. A text attribute differs: "mm" over "mm" leaves them unmarked.
    const std::vector<Case> numbers = {{"5", "12", "12", true}, {"5", "x", "0", true}, {"12", "12", "12", true}};
    const std::vector<Case> texts = {{"mm", "cm", "cm", true}, {"mm", "mm", "mm", false}};

    auto check = [](Attribute& attribute, Ro::Model::PropertyBase& value, const Case& c) {
        SCOPED_TRACE(c.start + " <- " + c.text);
        Node owner("A");
        EventLog log;
        RecordingReactive dependent("R", log);
        int callbacks = 0;
        owner.RegisterAttribute(attribute, "unit");
        attribute.BindUpdateCallback([&] { ++callbacks; });
        // The start value goes in before the dependent is attached and the flags are cleared, so
        // the marks seen afterwards come from the second Parse alone. The callback is already
        // bound, so its count covers both parses.
        attribute.Parse(c.start);
        dependent.AddSource(&value);
        owner.SetSerialized();
        dependent.SetDirty(false);

        attribute.Parse(c.text);

        EXPECT_EQ(attribute.Format(), c.stored);
        EXPECT_EQ(dependent.Dirty(), c.marks);
        EXPECT_FALSE(attribute.RequiresSerialization());
        EXPECT_FALSE(owner.RequiresSerialization());
        EXPECT_EQ(callbacks, 0);
    };
    for (const Case& c : numbers)
    {
        NumberAttribute attribute;
        check(attribute, attribute, c);
    }
    for (const Case& c : texts)
    {
        TextAttribute attribute;
        check(attribute, attribute, c);
    }
}

TEST(ConfigurationAttribute, AssignmentMarksItsOwnerAndCallsTheCallbackOnce)
{
    UnitNode owner;
    EventLog log;
    RecordingReactive dependent("R", log);
    int callbacks = 0;
    owner.unit.BindUpdateCallback([&] { ++callbacks; });
    dependent.AddSource(&owner.unit);
    // The flags are cleared first, so the marks below can come from the assignment alone. Unlike
    // Parse, it marks the attribute and its owner for writing.
    owner.SetSerialized();
    dependent.SetDirty(false);

    owner.unit = 7;

    EXPECT_EQ(owner.unit.Get(), 7);
    EXPECT_TRUE(owner.unit.RequiresSerialization());
    EXPECT_TRUE(owner.RequiresSerialization());
    EXPECT_TRUE(dependent.Dirty());
    EXPECT_EQ(callbacks, 1);
}

TEST(ConfigurationValue, ParsingANewTextMarksTheValueChanged)
{
    Value<std::string> value("V", "5");
    // Two separate calls are needed: SetSerialized clears ValueUpdated and RequiresSerialization,
    // but HasChanged stays set until SetNotChanged, as the end of this test shows.
    value.SetSerialized();
    value.SetNotChanged();

    value.Parse("5");
    EXPECT_FALSE(value.HasChanged() || value.ValueUpdated() || value.RequiresSerialization());

    value.Parse("7");
    EXPECT_EQ(value.Format(), "7");
    EXPECT_TRUE(value.HasChanged() && value.ValueUpdated() && value.RequiresSerialization());

    value.SetSerialized();
    EXPECT_FALSE(value.ValueUpdated() || value.RequiresSerialization());
    EXPECT_TRUE(value.HasChanged());
}

// Every way a caller gives a text value or a text attribute refuses one XML cannot hold (NUL, a control
// character other than tab, line feed and carriage return, U+FFFE, U+FFFF, bytes that are not UTF-8) with
// kERROR_PARAMETER, leaving it as it was and unmarked; every other text is taken.
TEST(ConfigurationValue, TextsXmlCannotHoldAreRefusedWhereTheyEnter)
{
    // The literal "a\x01" "b" is split because a hex escape swallows every hex digit after it, b
    // included. The text with NUL needs its length 3, or it would end at the NUL. The last four
    // break UTF-8 in different ways: an overlong form, a surrogate, a code point above U+10FFFF
    // and a sequence cut short.
    const std::string refused[] = {
        "a\x01" "b", std::string("a\0b", 3), "\x08", "\x0b", "\x0c", "\x1f", "\xef\xbf\xbe", "\xef\xbf\xbf",
        "caf\xe9", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82",
    };
    const std::string taken[] = {"", "\t\n\r", "caf\xc3\xa9", "\xef\xbf\xbd", "\xf0\x9f\x98\x80", "\x7f"};
    // Each gives the text one way and returns what was stored.
    using TextValue = Value<std::string>;
    using Give = std::function<std::string(TextValue&, TextAttribute&, const std::string&)>;
    // The two constructor entries build a new object and ignore the ones passed in. For them the
    // later checks on "old" hold by themselves, and the thrown exception is the real test.
    const std::pair<const char*, Give> entries[] = {
        {"value constructor", [](TextValue&, TextAttribute&, const std::string& t) { return TextValue("W", t).Get(); }},
        {"value Parse", [](TextValue& v, TextAttribute&, const std::string& t) { v.Parse(t); return v.Get(); }},
        {"value assignment", [](TextValue& v, TextAttribute&, const std::string& t) { v = t; return v.Get(); }},
        {"value Set", [](TextValue& v, TextAttribute&, const std::string& t) { v.Set(t); return v.Get(); }},
        {"attribute constructor",
         [](TextValue&, TextAttribute&, const std::string& t) { return TextAttribute("u", t).Get(); }},
        {"attribute Parse", [](TextValue&, TextAttribute& a, const std::string& t) { a.Parse(t); return a.Get(); }},
        {"attribute assignment", [](TextValue&, TextAttribute& a, const std::string& t) { a = t; return a.Get(); }},
        {"attribute Set", [](TextValue&, TextAttribute& a, const std::string& t) { a.Set(t); return a.Get(); }},
    };

    for (const auto& [entry, giveText] : entries)
    {
        const Give& give = giveText; // a lambda may not capture a structured binding (C++17)
        for (const std::string& text : refused)
        {
            SCOPED_TRACE(std::string(entry) + " of a text of " + std::to_string(text.size()) + " bytes");
            TextValue value("V", "old");
            TextAttribute attribute("unit", "old");
            value.RegisterAttribute(attribute);
            value.SetSerialized();
            value.SetNotChanged();

            ExpectFailure([&] { give(value, attribute, text); }, kERROR_PARAMETER,
                          "A text must be UTF-8 without NUL or control characters but tab, LF, CR");
            EXPECT_EQ(value.Get(), "old");
            EXPECT_EQ(attribute.Get(), "old");
            EXPECT_FALSE(value.RequiresSerialization() || value.HasChanged() || attribute.RequiresSerialization());
        }
        for (const std::string& text : taken)
        {
            TextValue value("V", "old");
            TextAttribute attribute("unit", "old");
            EXPECT_EQ(give(value, attribute, text), text) << entry;
        }
    }
}

TEST(ConfigurationValue, DoubleFormatsTenSignificantDigits)
{
    // Ten digits can lose precision: 1.0 / 3 is cut to 0.3333333333. The exponent form starts when
    // the whole part needs more than ten digits, as with 123456789012 (exponent 11), or when the
    // exponent is below -4, as with 1e-5; trailing zeros are dropped.
    const std::vector<std::pair<double, std::string>> cases = {
        {5, "5"}, {-2.5, "-2.5"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333"}, {123456789012.0, "1.23456789e+11"},
        {1e-5, "1e-05"}, {0, "0"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(Value<double>("V", number).Format(), text);
}

// Copies share the document, assignments give back what they held, moves pass the reference on.
TEST(XmlNodeData, KeepsTheDocumentReferenceCountRight)
{
    auto document = [] {
        // The holder takes over the reference that kXml_Construct gives, adding none, so each
        // document starts at a count of 1.
        kXml xml = kNULL;
        EXPECT_EQ(kXml_Construct(&xml, kNULL), kOK);
        return Ro::Object<kXml>(xml);
    };
    Ro::Object<kXml> first = document(), second = document();
    auto refs = [](const Ro::Object<kXml>& holder) { return CountedClass::RefCount(holder.Get()); };
    {
        XmlNodeData data(first, kNULL);
        EXPECT_EQ(refs(first), 2);

        XmlNodeData copy(data);
        EXPECT_EQ(refs(first), 3);

        // moved takes the reference out of copy, so the count stays at 3 and copy has none left to
        // give back.
        XmlNodeData moved(std::move(copy));
        EXPECT_EQ(refs(first), 3);
        EXPECT_EQ(moved.GetXml().Get(), first.Get());

        XmlNodeData other(second, kNULL);
        // Assignment gives up the reference to second (2 to 1) and adds one to first (3 to 4).
        other = data;
        EXPECT_EQ(refs(first), 4);
        EXPECT_EQ(refs(second), 1);

        // The temporary raises second to 2 and hands that reference over, while other lets go of
        // first (4 to 3).
        other = XmlNodeData(second, kNULL);
        EXPECT_EQ(refs(first), 3);
        EXPECT_EQ(refs(second), 2);
    }
    // data, moved and other have gone with the block: first drops from 3 to 1 and second from 2 to
    // 1, which leaves the two holders.
    EXPECT_EQ(refs(first), 1);
    EXPECT_EQ(refs(second), 1);
}

TEST(RawNode, OwnsItsData)
{
    RawNode raw("R");
    EXPECT_EQ(raw.Data(), nullptr);

    kXml xml = kNULL;
    ASSERT_EQ(kXml_Construct(&xml, kNULL), kOK);
    Ro::Object<kXml> holder(xml);
    // The node takes ownership of the data, and the data shares the document with holder, which
    // makes 2 references. Setting null later destroys the data and so releases its share.
    raw.SetData(std::make_unique<XmlNodeData>(holder, kNULL));
    EXPECT_EQ(CountedClass::RefCount(xml), 2);

    raw.SetData(nullptr);
    EXPECT_EQ(CountedClass::RefCount(xml), 1);
}
