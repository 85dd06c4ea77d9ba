// The XML serializer: the documents it writes, read again with another XML library, and how it reads
// documents back into a tree.
#include "ConfigurationFixture.h"

#include <RoApi/Configuration/XmlConfigurationSerializer.h>
#include <RoApi/Exceptions/Exception.h>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>

using namespace ConfigurationFixture;

namespace
{
std::string Write(Tree& tree)
{
    return Text(kXmlConfigurationSerializer(kNULL).Serialize(tree.root));
}

void Read(Tree& tree, const std::string& document)
{
    EXPECT_TRUE(kXmlConfigurationSerializer(kNULL).DeSerialize(tree.root, Bytes(document)));
}

// Every attribute name anywhere in the document.
void CollectAttributeNames(const tinyxml2::XMLElement* element, std::vector<std::string>& names)
{
    for (; element; element = element->NextSiblingElement())
    {
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            names.push_back(attribute->Name());
        CollectAttributeNames(element->FirstChildElement(), names);
    }
}

std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\"?><Configuration>" + body + "</Configuration>";
}
} // namespace

TEST(XmlSerializer, WritesOneElementPerNodeWithoutFixedIds)
{
    Tree tree;
    tinyxml2::XMLDocument document;

    ASSERT_EQ(document.Parse(Write(tree).c_str()), tinyxml2::XML_SUCCESS);

    const tinyxml2::XMLElement* root = document.RootElement();
    ASSERT_STREQ(root->Name(), "Configuration");
    const tinyxml2::XMLElement* a = root->FirstChildElement("A");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->Attribute("unit"), "mm");
    EXPECT_STREQ(a->FirstChildElement("V")->GetText(), "5");
    std::vector<std::string> names;
    CollectAttributeNames(root, names);
    EXPECT_EQ(names, (std::vector<std::string>{"unit"}));
    EXPECT_FALSE(tree.root.RequiresSerialization() || tree.v.RequiresSerialization());
}

TEST(XmlSerializer, WritesTheIdOfEveryDynamicChild)
{
    Tree tree;
    tree.d.Add(std::make_unique<Setting>("Item", "x"), Key::NoId);
    tree.d.Add(std::make_unique<Setting>("Item", "y"), 3);
    tinyxml2::XMLDocument document;

    ASSERT_EQ(document.Parse(Write(tree).c_str()), tinyxml2::XML_SUCCESS);

    std::vector<std::pair<int, std::string>> items;
    for (auto* item = document.RootElement()->FirstChildElement("D")->FirstChildElement(); item;
         item = item->NextSiblingElement())
        items.push_back({item->IntAttribute("childId", -9), item->GetText()});
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{{0, "x"}, {3, "y"}}));
}

// Children 0 and 3 meet elements 3 and 7: 3 is read, 0 removed, 7 created once and read.
TEST(XmlSerializer, MatchesDynamicChildrenByIdRemovesAndCreates)
{
    Tree tree;
    tree.d.Add(std::make_unique<Setting>("Item", "zero"), Key::NoId);
    tree.d.Add(std::make_unique<Setting>("Item", "three"), 3);
    Setting& three = tree.d.Item(1);

    Read(tree, Document("<D><Item childId=\"3\" unit=\"cm\">new three</Item>"
                        "<Item childId=\"7\" unit=\"m\" note=\"n\">seven</Item></D>"));

    ASSERT_EQ(tree.d.Count(), 2u);
    EXPECT_EQ(&tree.d.Item(0), &three);
    EXPECT_EQ(three.Get(), "new three");
    EXPECT_EQ(three.unit.Get(), "cm");
    EXPECT_EQ(tree.d.created, (std::vector<Key>{Key("Item", 7, "childId")}));
    EXPECT_EQ(tree.d.createdAttributes[0], (std::map<std::string, std::string>{{"note", "n"}, {"unit", "m"}}));
    EXPECT_EQ(tree.d.Item(1).GetKey(), Key("Item", 7, "childId"));
    EXPECT_EQ(tree.d.Item(1).Get(), "seven");
    EXPECT_TRUE(tree.d.Item(1).IsRead());
    EXPECT_FALSE(tree.d.RequiresSerialization()) << "reading leaves no pending serialization";
}

TEST(XmlSerializer, ElementsWithoutChildIdAreAlwaysCreated)
{
    Tree tree;
    tree.d.Add(std::make_unique<Setting>("Item", "old"), Key::NoId);

    Read(tree, Document("<D><Item>a</Item><Item>b</Item></D>"));

    EXPECT_EQ(tree.d.created, (std::vector<Key>{Key("Item", Key::NoId, "childId"), Key("Item", Key::NoId, "childId")}));
    ASSERT_EQ(tree.d.Count(), 2u);
    EXPECT_EQ(tree.d.Item(0).Get(), "a");
    EXPECT_EQ(tree.d.Item(1).Get(), "b");
}

// Ids from the document meet the pool's rules; a child id that is no number fails the read.
TEST(XmlSerializer, RefusesBadChildIds)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"<D><Item childId=\"x\"/></D>", kERROR_FORMAT},
        {"<D><Item childId=\"2000000000\"/></D>", kERROR_PARAMETER},
        {"<D><Item childId=\"2\"/><Item childId=\"2\"/></D>", kERROR_ALREADY_EXISTS},
    };
    for (const auto& [body, status] : cases)
    {
        SCOPED_TRACE(body);
        Tree tree;
        try
        {
            Read(tree, Document(body));
            ADD_FAILURE() << "read without error";
        }
        catch (const Ro::Exception& error)
        {
            EXPECT_EQ(error.Status(), status);
        }
        EXPECT_EQ(tree.d.Count(), 0u) << "the container is checked before it changes";
    }
}

TEST(XmlSerializer, ReadsAttributesOnlyWhenTheyAreNotWriteOnly)
{
    Tree tree;
    const std::string document = Document("<A unit=\"cm\"><V>6</V></A>");

    Read(tree, document);
    EXPECT_EQ(tree.a.unit.Get(), "mm");
    EXPECT_FALSE(tree.a.unit.IsRead());
    EXPECT_EQ(tree.v.Get(), "6");

    tree.a.unit.SetWriteOnly(false);
    Read(tree, document);
    EXPECT_EQ(tree.a.unit.Get(), "cm");
    EXPECT_TRUE(tree.a.unit.IsRead());
}

TEST(XmlSerializer, LeavesChildrenMissingFromTheDocumentUnchanged)
{
    Tree tree;

    Read(tree, Document("<D/>"));

    EXPECT_TRUE(tree.d.IsRead());
    EXPECT_FALSE(tree.a.IsRead());
    EXPECT_FALSE(tree.v.IsRead());
    EXPECT_EQ(tree.v.Get(), "5");
    EXPECT_EQ(tree.a.unit.Get(), "mm");
}

TEST(XmlSerializer, RawNodeKeepsItsElementAndWritesItBack)
{
    Tree tree;

    Read(tree, Document("<R a=\"1\"><X>y</X><!-- kept --></R>"));

    auto* data = dynamic_cast<XmlNodeData*>(tree.r.Data());
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(kXml_ItemName(data->GetXml().Get(), data->GetItem()), "R");

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(Write(tree).c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* raw = document.RootElement()->FirstChildElement("R");
    ASSERT_NE(raw, nullptr);
    EXPECT_STREQ(raw->Attribute("a"), "1");
    EXPECT_STREQ(raw->FirstChildElement("X")->GetText(), "y");
}

TEST(XmlSerializer, CallsTheHandlersOfEveryNode)
{
    Tree tree;
    std::vector<std::string> calls;
    for (Node* node : tree.root)
    {
        node->SetPreWriteHandler([&calls, node] { calls.push_back("write " + node->Name()); });
        node->SetPostReadHandler([&calls, node] { calls.push_back("read " + node->Name()); });
    }

    Read(tree, Write(tree));

    EXPECT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls.front(), "write Configuration");
    EXPECT_EQ(calls[5], "read Configuration");
}

// Outside documents: no external entity is read, and broken text fails cleanly.
TEST(XmlSerializer, UnsafeAndBrokenDocumentsFailOrReadNothingFromOutside)
{
    const std::vector<std::string> documents = {
        "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
        "<Configuration><A><V>&e;</V></A></Configuration>",
        "<Configuration><A>",
        "",
        "<a/><b/>",
    };
    for (const std::string& document : documents)
    {
        SCOPED_TRACE(document);
        Tree tree;
        try
        {
            Read(tree, document);
        }
        catch (const Ro::Exception&)
        {
        }
        EXPECT_EQ(tree.v.Get().find("root:"), std::string::npos);
    }
}

namespace
{
int StatusOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Ro::Exception& error)
    {
        return error.Status();
    }
    return kOK;
}

std::vector<int> Ids(SettingList& list)
{
    std::vector<int> ids;
    for (size_t index = 0; index < list.Count(); ++index)
        ids.push_back(list.At(index).GetChildId());
    return ids;
}
} // namespace

// The most children a container holds (ids 0 to Key::MaxId) write and read back; a document asking for more,
// or for ids out of range or twice, or for a child name that is not an XML name, or handing Create an attribute
// text XML cannot hold, fails before the container changes: its children stay, none is created.
TEST(XmlSerializer, WhatIsWrittenReadsBackAndAFailedReadLeavesTheContainer)
{
    Tree full;
    for (int id = 0; id <= Key::MaxId; ++id)
        full.d.Add(std::make_unique<Setting>("Item", std::to_string(id)), Key::NoId);
    EXPECT_EQ(StatusOf([&] { full.d.Add(std::make_unique<Setting>("Item"), Key::NoId); }), kERROR_PARAMETER);
    const std::string written = Write(full);
    Tree copy;
    Read(copy, written);
    EXPECT_EQ(copy.d.Count(), size_t(Key::MaxId + 1));
    EXPECT_EQ(Write(copy), written);

    std::string tooMany;
    for (int n = 0; n <= Key::MaxId + 1; ++n)
        tooMany += "<Item>x</Item>";
    const std::vector<std::pair<std::string, int>> cases = {
        {"<Item childId=\"3\"/><Item childId=\"7\"/><Item childId=\"5000\"/>", kERROR_PARAMETER},
        {"<Item childId=\"3\"/><Item childId=\"7\"/><Item childId=\"7\"/>", kERROR_ALREADY_EXISTS},
        {"<Item childId=\"3\"/><Item childId=\"-4\"/>", kERROR_ALREADY_EXISTS},
        {"<Item childId=\"3\"/><It\xFF" "em childId=\"7\"/>", kERROR_PARAMETER},
        {"<Item childId=\"3\"/><Item childId=\"7\" other=\"a&#1;b\"/>", kERROR_PARAMETER},
        {"<Item childId=\"3\"/><Item childId=\"7\" other=\"caf\xE9\"/>", kERROR_PARAMETER},
        {tooMany, kERROR_PARAMETER},
    };
    for (const auto& entry : cases)
    {
        // Named copies: clang does not let a lambda capture a structured binding.
        const std::string& body = entry.first;
        SCOPED_TRACE(body.substr(0, 120));
        Tree tree;
        tree.d.Add(std::make_unique<Setting>("Item", "zero"), 0);
        tree.d.Add(std::make_unique<Setting>("Item", "three"), 3);

        EXPECT_EQ(StatusOf([&] { Read(tree, Document("<D>" + body + "</D>")); }), entry.second);

        EXPECT_EQ(Ids(tree.d), (std::vector<int>{0, 3}));
        EXPECT_EQ(tree.d.Item(0).Get(), "zero");
        EXPECT_TRUE(tree.d.created.empty());
    }
}

// A name that is not an XML name, the root's included, fails the write: never a document that does not read.
// The writer checks the names itself: the platform's writer also takes names that only it reads back (x×y,
// Gain², bytes that are not UTF-8).
TEST(XmlSerializer, NamesThatAreNotXmlNamesFailTheWrite)
{
    for (const std::string name :
         {"a<b", "a b", "1abc", "a&b", "x\"y", "a>b", "x\xC3\x97y", "Gain\xC2\xB2", "a\xFF" "b"})
    {
        SCOPED_TRACE(name);
        Tree tree;
        RootContainer root(name);
        EXPECT_EQ(StatusOf([&] { kXmlConfigurationSerializer(kNULL).Serialize(root); }), kERROR_PARAMETER);

        Value<std::string> fixed(name, "1");
        tree.a.Register(fixed);
        EXPECT_EQ(StatusOf([&] { Write(tree); }), kERROR_PARAMETER);
        tree.a.Deregister(name);

        ValueAttribute<std::string> attribute;
        Value<std::string> holder("H", "1");
        holder.RegisterAttribute(attribute, name);
        tree.a.Register(holder);
        EXPECT_EQ(StatusOf([&] { Write(tree); }), kERROR_PARAMETER);
        tree.a.Deregister("H");

        EXPECT_EQ(StatusOf([&] { tree.d.Add(std::make_unique<Setting>(name), Key::NoId); }), kERROR_PARAMETER);
    }
}

// Values and attributes holding line breaks, carriage returns or blanks only read back as they were written.
TEST(XmlSerializer, TextsReadBackAsWritten)
{
    for (const std::string text : {"a\r\nb", "a\rb", "\r", "\n", "\r\n", " ", "   ", "\t", " \r\n ", "x\n", "  y  "})
    {
        SCOPED_TRACE(testing::PrintToString(text));
        Tree tree;
        tree.v.Parse(text);
        tree.d.Add(std::make_unique<Setting>("Item", text), Key::NoId);
        tree.d.Item(0).unit = text;

        const std::string written = Write(tree);
        Tree copy;
        Read(copy, written);
        EXPECT_EQ(copy.v.Get(), text);
        ASSERT_EQ(copy.d.Count(), 1u);
        EXPECT_EQ(copy.d.Item(0).Get(), text);
        EXPECT_EQ(copy.d.Item(0).unit.Get(), text);
        EXPECT_EQ(Write(copy), written);
    }
}

// A value text XML cannot hold (a control character other than tab, line feed and carriage return, as a
// reference or as it is, or bytes that are not UTF-8) fails the read with kERROR_PARAMETER, the value as it
// was: it used to be taken and written back where no conforming reader takes it.
TEST(XmlSerializer, RefusesValueTextsXmlCannotHold)
{
    for (const std::string text : {"a&#1;b", "&#x1F;", "a\x02", "caf\xE9", "&#xFFFE;"})
    {
        SCOPED_TRACE(testing::PrintToString(text));
        Tree tree;
        EXPECT_EQ(StatusOf([&] { Read(tree, Document("<A><V>" + text + "</V></A>")); }), kERROR_PARAMETER);
        EXPECT_EQ(tree.v.Get(), "5");
    }
}
