// The delta serializer: the exact lines it writes, how it reads them back, and the lines it refuses.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/DeltaConfigSerializer.h>
#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <functional>

using namespace ConfigurationFixture;

namespace
{
std::string Delta(Tree& tree)
{
    return Text(DeltaConfigSerializer(kNULL).Serialize(tree.root));
}

void Apply(Tree& tree, const std::string& delta)
{
    EXPECT_TRUE(DeltaConfigSerializer(kNULL).DeSerialize(tree.root, Bytes(delta)));
}

// The status of the Ro::Exception that reading the delta raises, kOK when it raises none.
int StatusOfApply(Tree& tree, const std::string& delta)
{
    try
    {
        Apply(tree, delta);
    }
    catch (const Ro::Exception& error)
    {
        return error.Status();
    }
    return kOK;
}

// A tree whose first delta has been written.
struct WrittenTree : Tree
{
    WrittenTree()
    {
        Delta(*this);
    }
};
} // namespace

TEST(DeltaSerializer, FirstDeltaHoldsEverythingAndTheNextNothing)
{
    Tree tree;

    EXPECT_EQ(Delta(tree), "/A/@unit::=\"mm\"\r\n/A/V::=5\r\n");
    EXPECT_EQ(Delta(tree), "");
}

TEST(DeltaSerializer, ParsedValueGivesOneLine)
{
    WrittenTree tree;
    tree.v.Parse("7");

    EXPECT_EQ(Delta(tree), "/A/V::=7\r\n");
}

TEST(DeltaSerializer, AddedChildIsFollowedByItsOwnLines)
{
    WrittenTree tree;
    tree.d.Add(std::make_unique<Setting>("Item", "x"), Key::NoId);

    EXPECT_EQ(Delta(tree), "/D::+Item[@childId=\"0\"]\r\n"
                           "/D/Item[@childId=\"0\"]/@childId::=\"0\"\r\n"
                           "/D/Item[@childId=\"0\"]/@unit::=\"\"\r\n"
                           "/D/Item[@childId=\"0\"]::=x\r\n");
}

// Between two writes a key is reported by what it was at the first and is at the second: a child added and
// removed again was never there (no line), one replaced under its key is removed before it is added.
TEST(DeltaSerializer, ChildrenAddedAndRemovedBetweenWritesGiveOnlyTheirNetChange)
{
    struct Case
    {
        const char* name;
        bool heldAtTheWrite;
        std::function<void(SettingList&)> change;
        const char* delta;
    };
    auto add = [](SettingList& d) { d.Add(std::make_unique<Setting>("Item", "x"), 4); };
    const char* removed = "/D::-Item[@childId=\"4\"]\r\n";
    const char* added = "/D::+Item[@childId=\"4\"]\r\n/D/Item[@childId=\"4\"]/@childId::=\"4\"\r\n"
                        "/D/Item[@childId=\"4\"]/@unit::=\"\"\r\n/D/Item[@childId=\"4\"]::=x\r\n";
    const std::string replaced = std::string(removed) + added;
    const Case table[] = {
        {"added, removed", false, [&](SettingList& d) { add(d), d.Remove(4); }, ""},
        {"added, removed, added", false, [&](SettingList& d) { add(d), d.Remove(4), add(d); }, added},
        {"added, cleared", false, [&](SettingList& d) { add(d), d.Clear(); }, ""},
        {"removed, added", true, [&](SettingList& d) { d.Remove(4), add(d); }, replaced.c_str()},
        {"removed, added, removed", true, [&](SettingList& d) { d.Remove(4), add(d), d.Remove(4); }, removed},
    };

    for (const Case& c : table)
    {
        SCOPED_TRACE(c.name);
        WrittenTree tree;
        if (c.heldAtTheWrite)
        {
            add(tree.d);
            Delta(tree);
        }
        c.change(tree.d);

        EXPECT_EQ(Delta(tree), c.delta);
        EXPECT_EQ(Delta(tree), "");
    }
}

// A replica that follows the deltas holds what the source holds, a child added and removed between two
// writes included (it used to rebuild that child, or fail with kERROR_NOT_FOUND on its removal).
TEST(DeltaSerializer, ReplicaFollowingTheDeltasHoldsTheSourcesTree)
{
    WrittenTree source, replica;
    kXmlConfigurationSerializer xml(kNULL);
    source.d.Add(std::make_unique<Setting>("Item", "kept"), Key::NoId);
    Apply(replica, Delta(source));

    source.d.Add(std::make_unique<Setting>("Item", "gone"), Key::NoId);
    source.d.Remove(1);
    source.d.Remove(0);
    source.d.Add(std::make_unique<Setting>("Item", "back"), Key::NoId);
    source.d.Add(std::make_unique<Setting>("Other", "new"), Key::NoId);
    Apply(replica, Delta(source));

    EXPECT_EQ(Text(xml.Serialize(replica.root)), Text(xml.Serialize(source.root)));
    EXPECT_EQ(replica.d.Count(), 2u);
}

// Texts holding a line break or a carriage return take the escaped form; any other text is written as it is.
TEST(DeltaSerializer, EscapesOnlyTextsWithLineBreaks)
{
    WrittenTree tree;
    tree.v.Parse("a]b\\c");
    EXPECT_EQ(Delta(tree), "/A/V::=a]b\\c\r\n");

    tree.v.Parse("one\r\ntwo\\");
    tree.a.unit = "x\ny";
    EXPECT_EQ(Delta(tree), "/A/@unit::#\"x\\ny\"\r\n/A/V::#one\\r\\ntwo\\\\\r\n");
}

TEST(DeltaSerializer, ReadsAddsRemovesSetsAndAttributes)
{
    WrittenTree tree;

    Apply(tree, "/A/V::=9\r\n/D::+Item[@childId=\"4\"]\r\n/D/Item[@childId=\"4\"]/@unit::=\"cm\"\r\n"
                "/D/Item[@childId=\"4\"]::=a]b\n/A/@unit::#\"x\\ny\"");

    EXPECT_EQ(tree.v.Get(), "9");
    EXPECT_EQ(tree.d.created, (std::vector<Key>{Key("Item", 4, "childId")}));
    EXPECT_EQ(tree.d.createdAttributes[0].size(), 0u);
    EXPECT_EQ(tree.d.Item(0).unit.Get(), "cm");
    EXPECT_EQ(tree.d.Item(0).Get(), "a]b");
    EXPECT_EQ(tree.a.unit.Get(), "x\ny");
    EXPECT_TRUE(tree.v.HasChanged() && tree.v.ValueUpdated()) << "reading leaves the changes recorded";

    Apply(tree, "/D::-Item[@childId=\"4\"]\n");
    EXPECT_EQ(tree.d.Count(), 0u);
}

// Lines that cannot be read fail before anything is applied; changes that cannot be applied fail after the
// lines before them were applied.
TEST(DeltaSerializer, RefusesWhatItCannotReadOrApply)
{
    struct Case
    {
        const char* line;
        std::function<void()> expectError; // rethrows and checks the error
        bool earlierApplied;
    };
    auto status = [](int expected, const char* message = nullptr) {
        return [expected, message] {
            try
            {
                throw;
            }
            catch (const Ro::Exception& error)
            {
                EXPECT_EQ(error.Status(), expected);
                if (message)
                {
                    EXPECT_STREQ(error.what(), message);
                }
            }
        };
    };
    auto outOfRange = [] {
        try
        {
            throw;
        }
        catch (const std::out_of_range&)
        {
        }
    };
    const char* cannotApply = "Can not apply configuration change";
    const std::vector<Case> cases = {
        {"/D::=1", status(kERROR_MALFORMED, cannotApply), true},
        {"/A/V::+Item", status(kERROR_MALFORMED, cannotApply), true},
        {"/A::=1", status(kERROR_MALFORMED, cannotApply), true},
        {"/A/@missing::=\"1\"", status(kERROR_MALFORMED, cannotApply), true},
        {"/D::-Item[@childId=\"3\"]", status(kERROR_NOT_FOUND), true},
        {"/X/V::=1", status(kERROR_NOT_FOUND), true},
        {"/A/V/W::=1", status(kERROR_PARAMETER, "Bad path"), true},
        {"/D::+Item[@childId=\"5000\"]", status(kERROR_PARAMETER), true},
        {"/A/V=1", status(kERROR_MALFORMED, cannotApply), false},
        {"/A/V::?1", status(kERROR_UNIMPLEMENTED), false},
        {"/A/@unit::=cm", status(kERROR_MALFORMED, cannotApply), false},
        {"/A/V::#bad\\escape", status(kERROR_MALFORMED, cannotApply), false},
        {"/D::+Item[@childId=\"99999999999\"]", status(kERROR_MALFORMED, cannotApply), false},
        {"/A/V::", outOfRange, false},
        {"", outOfRange, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        WrittenTree tree;
        try
        {
            Apply(tree, std::string("/A/V::=applied\r\n") + c.line + "\r\n/A/V::=after\r\n");
            ADD_FAILURE() << "nothing refused";
        }
        catch (...)
        {
            c.expectError();
        }
        EXPECT_EQ(tree.v.Get(), c.earlierApplied ? "applied" : "5");
    }
}

// A set line whose text XML cannot hold (NUL, a control character other than tab, line feed and carriage
// return, bytes that are not UTF-8) is refused with kERROR_PARAMETER while the text is read, before anything is
// applied; the XML writer used to write such a value where no conforming reader takes it, or cut it at NUL.
TEST(DeltaSerializer, RefusesTextsXmlCannotHoldBeforeApplyingAnything)
{
    const std::string refused[] = {
        "/A/V::=a\x01" "b",
        std::string("/A/V::=a\0b", 10),
        "/A/V::=\x1f",
        "/A/V::#a\\n\x0b",
        "/A/@unit::=\"m\x0cm\"",
        "/A/V::=caf\xe9",
        "/D::+Item[@childId=\"0\"]\r\n/D/Item[@childId=\"0\"]::=\x02",
        "/D::+Item\x01[@childId=\"0\"]",
    };
    for (const std::string& line : refused)
    {
        SCOPED_TRACE(line);
        WrittenTree tree;
        EXPECT_EQ(StatusOfApply(tree, "/A/V::=applied\r\n" + line + "\r\n"), kERROR_PARAMETER);
        EXPECT_EQ(tree.v.Get(), "5");
        EXPECT_EQ(tree.a.unit.Get(), "mm");
        EXPECT_EQ(tree.d.Count(), 0u);
    }

    WrittenTree tree;
    Apply(tree, "/A/V::=tab\there \xc3\xa9\r\n/A/V::#a\\r\\nb");
    EXPECT_EQ(tree.v.Get(), "a\r\nb");
}

// Paths are read segment by segment from the first "/" on (the text before it is dropped), a path of a
// million parts (2 MB) as any other: its look-up fails at the third part, which a value does not hold.
TEST(DeltaSerializer, ReadsPathsOfAnyLength)
{
    std::string million = "/A";
    for (int part = 1; part < 1000000; ++part)
        million += "/V";
    const std::vector<std::pair<std::string, int>> cases = {
        {million + "::=x", kERROR_PARAMETER},
        {"A/V::=x", kERROR_NOT_FOUND},
        {"//A/V::=x", kERROR_NOT_FOUND},
        {"/A/V/::=x", kERROR_PARAMETER},
        {"x/A/V::=applied", kOK},
    };
    for (const auto& [line, status] : cases)
    {
        SCOPED_TRACE(line.substr(0, 40));
        WrittenTree tree;
        EXPECT_EQ(StatusOfApply(tree, line), status);
        EXPECT_EQ(tree.v.Get(), status == kOK ? "applied" : "5");
    }
}

// A child's id may be written again, never changed: the container's pool holds it.
TEST(DeltaSerializer, RefusesToChangeAChildsId)
{
    WrittenTree tree;
    tree.d.Add(std::make_unique<Setting>("Item", "x"), 2);

    EXPECT_THROW(Apply(tree, "/D/Item[@childId=\"2\"]/@childId::=\"3\""), Ro::Exception);
    EXPECT_EQ(tree.d.Item(0).GetChildId(), 2);
    Apply(tree, "/D/Item[@childId=\"2\"]/@childId::=\"2\"");
}

TEST(DeltaSerializer, LineFeedAloneEndsALine)
{
    WrittenTree crlf, lf;

    Apply(crlf, "/A/V::=1\r\n/D::+Item[@childId=\"1\"]\r\n");
    Apply(lf, "/A/V::=1\n/D::+Item[@childId=\"1\"]\n");

    EXPECT_EQ(crlf.v.Get(), lf.v.Get());
    EXPECT_EQ(crlf.d.created, lf.d.created);
}

// Everything the writer writes reads back: a second tree of the same shape ends up writing the same XML, after
// the first delta and after a later one that removes and adds children.
TEST(DeltaSerializer, RoundTripGivesTheSameTree)
{
    Tree source, copy;
    kXmlConfigurationSerializer xml(kNULL);
    source.v.Parse("closing ] and [@x=\"1\"] inside");
    source.a.unit = "two\nlines\r\nand \\ slash";
    source.d.Add(std::make_unique<Setting>("Item", "first"), Key::NoId);
    source.d.Add(std::make_unique<Setting>("Item", "line\nbreak"), 5);
    source.d.Add(std::make_unique<Setting>("Other", "]"), Key::NoId);
    source.d.Item(1).unit = "m]m";

    Apply(copy, Delta(source));
    EXPECT_EQ(Text(xml.Serialize(copy.root)), Text(xml.Serialize(source.root)));
    EXPECT_EQ(copy.d.Count(), 3u);

    source.d.Remove(0);
    source.d.Add(std::make_unique<Setting>("Item", "again"), Key::NoId);
    source.d.Item(0).Parse("changed");
    Apply(copy, Delta(source));
    EXPECT_EQ(Text(xml.Serialize(copy.root)), Text(xml.Serialize(source.root)));
}

// The most children a container holds (ids 0 to Key::MaxId) read back from a delta.
TEST(DeltaSerializer, FullContainerRoundTrips)
{
    WrittenTree source, copy;
    for (int id = 0; id <= Key::MaxId; ++id)
        source.d.Add(std::make_unique<Setting>("Item", std::to_string(id)), Key::NoId);
    EXPECT_THROW(source.d.Add(std::make_unique<Setting>("Item"), Key::NoId), Ro::Exception);

    Apply(copy, Delta(source));

    kXmlConfigurationSerializer xml(kNULL);
    EXPECT_EQ(copy.d.Count(), size_t(Key::MaxId + 1));
    EXPECT_EQ(Text(xml.Serialize(copy.root)), Text(xml.Serialize(source.root)));
}

// An added child's name must be an XML name: the line is refused while reading, before anything is applied.
// An empty path names a child without a name, which no container has.
TEST(DeltaSerializer, RefusesChildNamesThatAreNotXmlNames)
{
    for (const std::string name : {"a<b", "a b", "1abc", "a&b", "x\"y", "a>b", "", "-a"})
    {
        SCOPED_TRACE(name);
        WrittenTree tree;
        EXPECT_EQ(StatusOfApply(tree, "/A/V::=applied\r\n/D::+" + name + "[@childId=\"0\"]\r\n"), kERROR_PARAMETER);
        EXPECT_EQ(tree.v.Get(), "5");
        EXPECT_EQ(tree.d.Count(), 0u);
    }

    WrittenTree tree;
    EXPECT_EQ(StatusOfApply(tree, "/A/V::=applied\r\n::=x\r\n"), kERROR_NOT_FOUND);
    EXPECT_EQ(tree.v.Get(), "applied");
}

namespace
{
// A root holding a fixed value and a dynamic list under names given by the test.
struct NamedTree
{
    RootContainer root;
    Value<std::string> value;
    SettingList list;

    NamedTree(const std::string& valueName, const std::string& listName) : value(valueName, "1"), list(listName)
    {
        root.Register(value);
        root.Register(list);
    }
};
} // namespace

// Names with colons read back, a colon at the end of a name included ("/a:" and "::=" give "/a:::="). A name
// holding "::" cannot be told from the separator: the write fails and marks nothing written.
TEST(DeltaSerializer, NamesWithColonsReadBackAndNamesWithTheSeparatorFailTheWrite)
{
    for (const std::string name : {"ns:v", "v:", ":", "a:b:"})
    {
        SCOPED_TRACE(name);
        NamedTree source(name, name + "list"), copy(name, name + "list");
        DeltaConfigSerializer delta(kNULL);
        delta.Serialize(copy.root);
        source.value.Parse("two");
        source.list.Add(std::make_unique<Setting>(name, "x"), Key::NoId);
        source.list.Item(0).unit = "u";

        ASSERT_TRUE(delta.DeSerialize(copy.root, delta.Serialize(source.root)));
        EXPECT_EQ(copy.value.Get(), "two");
        ASSERT_EQ(copy.list.Count(), 1u);
        EXPECT_EQ(copy.list.Item(0).Name(), name);
        EXPECT_EQ(copy.list.Item(0).Get(), "x");
        EXPECT_EQ(copy.list.Item(0).unit.Get(), "u");
    }

    NamedTree tree("a::b", "list");
    EXPECT_THROW(DeltaConfigSerializer(kNULL).Serialize(tree.root), Ro::Exception);
    EXPECT_TRUE(tree.value.RequiresSerialization() && tree.list.RequiresSerialization());
    NamedTree other("v", "list");
    other.list.Add(std::make_unique<Setting>("a::-b", "x"), Key::NoId);
    EXPECT_THROW(DeltaConfigSerializer(kNULL).Serialize(other.root), Ro::Exception);
    EXPECT_TRUE(other.list.ChildrenUpdated());
}
