// kXml: documents kept whole through load and save, element navigation and paths, typed readers and
// writers with their text forms, attributes, copies between documents, bad and hostile documents.
#include <Basis/Data/kXml.h>
#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kFile.h>
#include <Basis/Io/kMemory.h>

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// Owns one document for the length of a scope: the constructor makes it, the destructor destroys
// it, and the conversion lets the object stand wherever a call takes a kXml. The checks inside are
// EXPECT, because gtest's ASSERT macros return from the function and do not compile in a
// constructor or in a function that returns a value.
struct Xml
{
    kXml handle = kNULL;

    // A null text makes an empty document, which has no root until an element is added. An empty
    // string is not null: it goes to the parser, which refuses it as malformed.
    explicit Xml(const char* text = kNULL)
    {
        if (text)
            EXPECT_EQ(kXml_FromText(&handle, text, kNULL), kOK) << text;
        else
            EXPECT_EQ(kXml_Construct(&handle, kNULL), kOK);
    }
    ~Xml()
    {
        kObject_Destroy(handle);
    }
    // Implicit on purpose, so that tests can write kXml_Root(xml) without naming the handle. The
    // wrapper keeps ownership, so the converted handle must not outlive it.
    operator kXml() const
    {
        return handle;
    }
    kXmlItem Root() const
    {
        return kXml_Root(handle);
    }
    // The document as it would be saved. The library allocates the buffer and the caller frees it
    // with kMemFree; the string is built from pointer and size before that, so it does not depend
    // on a terminator.
    std::string Text() const
    {
        kChar* data = kNULL;
        kSize size = 0;
        EXPECT_EQ(kXml_SaveBytes(handle, &data, &size, kNULL), kOK);
        std::string text(data, size);
        kMemFree(data);
        return text;
    }
};

// Names of the element children in document order, gathered by the first-child and next-sibling
// walk. Text, comments and CDATA between the elements do not show up, so tests can compare the
// result with a plain list of names.
std::vector<std::string> ChildNames(kXml xml, kXmlItem item)
{
    std::vector<std::string> names;
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
        names.push_back(kXml_ItemName(xml, child));
    return names;
}

// Attribute names by index, in the order the element holds them, so a test can see whether a
// change moved an attribute.
std::vector<std::string> AttrNames(kXml xml, kXmlItem item)
{
    std::vector<std::string> names;
    for (kSize i = 0; i < kXml_AttrCount(xml, item); ++i)
        names.push_back(kXml_AttrNameAt(xml, item, i));
    return names;
}

// Holds one of each thing that a load and a save could drop: an attribute and an element no reader
// knows, a comment, an escaped ampersand, a CDATA section with characters that would otherwise
// need escaping, and two siblings of one name. Several tests rely on its exact names and order.
const char* const sensorConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration version="101" vendorExtra="keep me">
  <!-- written by a newer sensor -->
  <Setup>
    <Trigger><Source>2</Source><FrameRate min="1" max="5000" maxSource="0">300.5</FrameRate></Trigger>
    <FutureElement mode="fast"><Deep a="1">text &amp; more</Deep></FutureElement>
    <Script><![CDATA[if (a < b) { run(); }]]></Script>
  </Setup>
  <Tools><Tool id="1"/><Tool id="2"/></Tools>
</Configuration>
)";
} // namespace

TEST(kXml, LoadAndSaveKeepUnknownElementsAttributesAndComments)
{
    Xml xml(sensorConfig);
    std::string saved = xml.Text();

    // Each fragment is searched for in its written form, so escapes and CDATA markers must come
    // back as such and not merely as equivalent text.
    for (const char* kept : {"vendorExtra=\"keep me\"", "<!-- written by a newer sensor -->", "<FutureElement mode=\"fast\">",
                             "<Deep a=\"1\">text &amp; more</Deep>", "<![CDATA[if (a < b) { run(); }]]>",
                             "maxSource=\"0\""})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    // rfind with start position 0 can match only at the very beginning, so the result is 0 when
    // the declaration is the prefix and npos otherwise.
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);

    // The first save may lay the text out differently from the input, so the saved text is
    // compared with its own second save: from there on, loading and saving must change nothing.
    Xml again(saved.c_str());
    EXPECT_EQ(again.Text(), saved);
    // The reader gives the content of the CDATA section without its markers, so the "<" inside
    // comes back as a plain character.
    kChar script[64] = {};
    ASSERT_EQ(kXml_ChildText(again, again.Root(), "Setup/Script", script, sizeof(script)), kOK);
    EXPECT_STREQ(script, "if (a < b) { run(); }");
}

TEST(kXml, NavigatesElementsOnlyAndFollowsPaths)
{
    Xml xml(sensorConfig);
    kXmlItem root = xml.Root();
    kXmlItem setup = kXml_Child(xml, root, "Setup");

    EXPECT_STREQ(kXml_ItemName(xml, root), "Configuration");
    EXPECT_EQ(ChildNames(xml, setup), (std::vector<std::string>{"Trigger", "FutureElement", "Script"}));
    EXPECT_EQ(kXml_ChildCount(xml, setup), 3u);
    EXPECT_STREQ(kXml_ItemName(xml, kXml_ChildAt(xml, setup, 2)), "Script");
    // Setup has three element children, so index 3 is one past the end and gives null instead of
    // an error.
    EXPECT_EQ(kXml_ChildAt(xml, setup, 3), nullptr);
    EXPECT_EQ(kXml_Parent(xml, setup), root);
    EXPECT_EQ(kXml_Parent(xml, root), nullptr);

    // Paths take "/" or "\\" between parts. With an element as the start, the first part names one
    // of its children; with kNULL it names the root itself, which is why
    // "Configuration/Tools/Tool" is found from there and "Tools" is not.
    const struct
    {
        kXmlItem from;
        const char* path;
        bool found;
    } table[] = {
        {root, "Setup/Trigger/Source", true}, {root, "Setup\\Trigger\\FrameRate", true},
        {root, "Setup/Nothing", false},       {root, "Setup//Trigger", false},
        {root, "", false},                    {kNULL, "Configuration/Tools/Tool", true},
        {kNULL, "Tools", false},              {setup, "Trigger", true},
        // A name is matched whole, never as a prefix either way; an empty part finds nothing.
        {setup, "Trig", false},               {setup, "TriggerX", false},
        {root, "Setup/", false},              {root, "/Setup", false},
    };
    for (const auto& row : table)
    {
        // The existence test, the status and the item handed out are three answers to one question
        // and must agree. The item starts as null, so a failed search that wrote something to it
        // would show.
        kXmlItem found = kNULL;
        EXPECT_EQ(kXml_ChildExists(xml, row.from, row.path), row.found) << row.path;
        EXPECT_EQ(kXml_FindChild(xml, row.from, row.path, &found), row.found ? kOK : kERROR_NOT_FOUND) << row.path;
        EXPECT_EQ(found != kNULL, row.found) << row.path;
    }
    // Two Tool elements match the path, with ids 1 and 2.
    k32u id = 0;
    ASSERT_EQ(kXml_Attr32u(xml, kXml_Child(xml, root, "Tools/Tool"), "id", &id), kOK);
    EXPECT_EQ(id, 1u); // each part takes the first element of its name
}

namespace
{
// The "id" attribute of the element at the path below item: 0 when there is none, -1 when it has no id.
k32s IdAt(kXml xml, kXmlItem item, const char* path)
{
    const kXmlItem found = kXml_Child(xml, item, path);
    // The status of the read below is dropped, so this starting value is what reports an element
    // without an id. It works because the reader leaves its output alone when the attribute is not
    // there.
    k32s id = -1;
    if (!found)
        return 0;
    kXml_Attr32s(xml, found, "id", &id);
    return id;
}
} // namespace

// Lookups by name give the first element of the name as the children stand, after every kind of change, and
// tell names apart that share their first characters.
TEST(kXml, LookupsFollowEveryChangeOfTheChildren)
{
    // The ids tell apart elements of one name. The comment holds the letter c, yet a lookup of "c"
    // must find nothing, and the a inside q must not be taken for a child of r.
    Xml xml("<r><a id=\"1\"/><b id=\"1\"/><a id=\"2\"/><DecisionMin id=\"1\"/><DecisionMax id=\"2\"/>"
            "<Decision id=\"3\"/><!-- c --><q><a id=\"9\"/></q><SixteenCharacter id=\"4\"/>"
            "<SixteenCharacters id=\"5\"/><SixteenCharactersB id=\"6\"/></r>");
    kXmlItem root = xml.Root();
    kXmlItem added = kNULL;

    // The Decision names agree in their first 8 characters and the Sixteen names in their first
    // 16, so a comparison that stopped at either length would return a wrong id. "Decisio" and
    // "DecisionMinimum" try a shorter and a longer name, and "A" shows that case counts.
    const struct
    {
        const char* path;
        k32s id;
    } names[] = {{"a", 1}, {"b", 1}, {"c", 0}, {"DecisionMin", 1}, {"DecisionMax", 2}, {"Decision", 3},
                 {"Decisio", 0}, {"DecisionMinimum", 0}, {"q/a", 9}, {"A", 0}, {"SixteenCharacter", 4},
                 {"SixteenCharacters", 5}, {"SixteenCharactersB", 6}, {"SixteenCharactersC", 0}};
    for (const auto& name : names)
        EXPECT_EQ(IdAt(xml, root, name.path), name.id) << name.path;

    // With the first a gone, the second one, id 2, becomes the first of its name. A lookup that
    // remembered the old answer would fail here.
    ASSERT_EQ(kXml_DeleteItem(xml, kXml_Child(xml, root, "a")), kOK);
    EXPECT_EQ(IdAt(xml, root, "a"), 2);
    ASSERT_EQ(kXml_AddItem(xml, root, "c", &added), kOK);
    ASSERT_EQ(kXml_SetAttr32s(xml, added, "id", 4), kOK);
    EXPECT_EQ(IdAt(xml, root, "c"), 4);
    // Neither d nor e exists yet, so the writer creates both, and the path must be found at once.
    ASSERT_EQ(kXml_SetChildText(xml, root, "d/e", "x"), kOK);
    EXPECT_TRUE(kXml_ChildExists(xml, root, "d/e"));

    // The copy goes in before the existing b, so the lookup changes from id 1 to id 5. Renaming
    // that copy to z then uncovers the old b again, and z must be found under its new name.
    Xml other("<b id=\"5\"/>");
    ASSERT_EQ(kXml_CopyItem(xml, root, kXml_Child(xml, root, "b"), other, other.Root(), &added), kOK);
    EXPECT_EQ(IdAt(xml, root, "b"), 5);
    ASSERT_EQ(kXml_SetItemName(xml, added, "z"), kOK);
    EXPECT_EQ(IdAt(xml, root, "b"), 1);
    EXPECT_EQ(IdAt(xml, root, "z"), 5);
    // Overwriting takes the source's name as well, so q turns into a second b with id 5. Both q
    // lookups therefore find nothing, while "b" still gives 1 because the older b stands before
    // it.
    ASSERT_EQ(kXml_OverwriteItem(xml, kXml_Child(xml, root, "q"), other, other.Root()), kOK);
    EXPECT_EQ(IdAt(xml, root, "q/a"), 0);
    EXPECT_EQ(IdAt(xml, root, "q"), 0);
    EXPECT_EQ(IdAt(xml, root, "b"), 1);

    ASSERT_EQ(kXml_ClearItem(xml, root), kOK);
    EXPECT_EQ(IdAt(xml, root, "b"), 0);
    kString text = kNULL;
    ASSERT_EQ(kString_Construct(&text, "<r><b id=\"7\"/></r>", kNULL), kOK);
    // Reading into an existing handle replaces the whole document, so items taken earlier, such as
    // root, no longer belong to it. The lookups that follow fetch the root anew or start from
    // kNULL.
    ASSERT_EQ(kXml_FromString(xml, text), kOK);
    kObject_Destroy(text);
    EXPECT_EQ(IdAt(xml, xml.Root(), "b"), 7);
    EXPECT_EQ(IdAt(xml, kNULL, "r/b"), 7);
}

// Names of every length up to nine, each beside the names that differ from it in one byte at any place, are
// told apart: each lookup finds its own, and a name that differs from them all in one byte finds none.
TEST(kXml, LookupsTellApartNamesThatDifferInOneByteAnywhere)
{
    // For each length n there is the plain name and n variants with one letter replaced by Z: for
    // 3 these are abc, Zbc, aZc and abZ. Lengths 1 to 9 give 54 distinct names.
    std::vector<std::string> names;
    for (size_t length = 1; length <= 9; ++length)
    {
        const std::string base = std::string("abcdefghi").substr(0, length);
        names.push_back(base);
        for (size_t at = 0; at < length; ++at)
            names.push_back(base.substr(0, at) + "Z" + base.substr(at + 1));
    }
    std::string text = "<r>";
    // Ids start at 1 because IdAt returns 0 for an element that is not there.
    for (size_t i = 0; i < names.size(); ++i)
        text += "<" + names[i] + " id=\"" + std::to_string(i + 1) + "\"/>";
    Xml xml((text + "</r>").c_str());

    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(IdAt(xml, xml.Root(), names[i].c_str()), (k32s)(i + 1)) << names[i];
        std::string absent = names[i];
        // No name in the document contains a Y, so putting one in the middle makes a name that is
        // certainly absent while its length and its other bytes still match.
        absent[absent.size() / 2] = 'Y';
        EXPECT_EQ(IdAt(xml, xml.Root(), absent.c_str()), 0) << absent;
    }
}

// Lookups in many elements in turn, in a wide element, and in a document made where a destroyed one was, each
// find their own.
TEST(kXml, LookupsInManyElementsFindTheirOwn)
{
    // 200 children share 100 names: c5 occurs with id 5 and again with id 105. The first must win,
    // so the expected id equals the number in the name.
    std::string wide = "<r>";
    for (int i = 0; i < 200; ++i)
        wide += "<c" + std::to_string(i % 100) + " id=\"" + std::to_string(i) + "\"/>";
    Xml wideXml((wide + "</r>").c_str());
    // The lookups run from the last name to the first, against document order, and the second pass
    // asks the same again to show that earlier lookups do not alter later answers.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 99; i >= 0; --i)
            EXPECT_EQ(IdAt(wideXml, wideXml.Root(), ("c" + std::to_string(i)).c_str()), i);
    // c10 is there, but c100 is not, although the ids go beyond 100.
    EXPECT_EQ(IdAt(wideXml, wideXml.Root(), "c100"), 0);

    std::string text = "<r>";
    for (int i = 1; i <= 40; ++i)
        text += "<p><x id=\"" + std::to_string(i) + "\"/><y id=\"" + std::to_string(100 + i) + "\"/></p>";
    text += "</r>";

    // The document is destroyed at the end of each round, so the next one may be given the same
    // memory. Anything remembered about the old elements would then give ids from the wrong round.
    for (int round = 0; round < 3; ++round)
    {
        Xml xml(text.c_str());
        std::vector<kXmlItem> parents;
        for (kXmlItem p = kXml_FirstChild(xml, xml.Root()); p; p = kXml_NextSibling(xml, p))
            parents.push_back(p);
        for (int pass = 0; pass < 2; ++pass)
        {
            for (size_t i = 0; i < parents.size(); ++i)
            {
                // The first pass goes in order. The second jumps by 7, and as 7 and 40 have no
                // common factor it still visits each of the 40 parents once: 0, 7, 14 and so on up
                // to 35, then 2.
                const size_t at = pass == 0 ? i : (i * 7) % parents.size();
                // Parents are counted from 0 and ids from 1. For at = 3 in round 1 the element was
                // written with i = 4, so y holds 1000 + 100 + 4 = 1104, which is 101 + 3 + 1000.
                EXPECT_EQ(IdAt(xml, parents[at], "y"), (k32s)(101 + at + 1000 * round));
                EXPECT_EQ(IdAt(xml, parents[at], "x"), (k32s)(at + 1 + 1000 * round));
            }
        }
        // The next document holds other ids at the same places.
        text = std::string("<r>");
        for (int i = 1; i <= 40; ++i)
            text += "<p><x id=\"" + std::to_string(1000 * (round + 1) + i) + "\"/><y id=\"" +
                    std::to_string(1000 * (round + 1) + 100 + i) + "\"/></p>";
        text += "</r>";
    }
}

namespace
{
// Two elements of a document and what they should hold: their element children's names, and their attributes in
// order (several of one name only as read), beside what index access and lookups by name give.
class IndexModel
{
public:
    // The seed decides the starting document and every step after it, so a failing seed can be run
    // again with the same build and take the same course.
    explicit IndexModel(unsigned seed) : random(seed)
    {
        Load();
    }
    ~IndexModel()
    {
        kObject_Destroy(xml);
    }

    // A random change or read, then every place checked.
    void Step()
    {
        // One of the two elements is picked, and each case makes the same change to the document
        // and to the lists that model it. The lists are references to the members, so the changes
        // last beyond this call.
        const size_t which = Pick(2);
        const kXmlItem item = items[which];
        std::vector<std::string>& children = childNames[which];
        std::vector<std::pair<std::string, std::string>>& attrs = attributes[which];
        // Of the twelve equally likely numbers, 0 to 8 have a case of their own and 9 to 11 fall
        // to the default. Some cases also do nothing, such as removing from an empty element, and
        // the checks at the end still run.
        switch (Pick(12))
        {
        case 0: { // an element appended
            const std::string name = "n" + std::to_string(Pick(40));
            ASSERT_EQ(kXml_AddItem(xml, item, name.c_str(), kNULL), kOK);
            children.push_back(name);
            break;
        }
        case 1: { // an element removed
            if (children.empty())
                break;
            // The child is chosen by index, so among several of one name exactly this one must go.
            // The model erases the same position.
            const size_t at = Pick(children.size());
            ASSERT_EQ(kXml_DeleteItem(xml, kXml_ChildAt(xml, item, at)), kOK);
            children.erase(children.begin() + (long)at);
            break;
        }
        case 2: { // a copy inserted before another element
            if (children.empty())
                break;
            // With children c1, c2, c3, place 1 and source 2 the result is c1, c3, c2, c3. Place
            // and source may be the same element. The source is a handle and not an index, so its
            // name can still be read after the insertion has moved the positions.
            const size_t at = Pick(children.size());
            const kXmlItem source = kXml_ChildAt(xml, item, Pick(children.size()));
            ASSERT_EQ(kXml_CopyItem(xml, item, kXml_ChildAt(xml, item, at), xml, source, kNULL), kOK);
            children.insert(children.begin() + (long)at, kXml_ItemName(xml, source));
            break;
        }
        case 3: { // an element renamed
            if (children.empty())
                break;
            // Renaming keeps the position, so only the name at this index changes in the model.
            // The new name may equal that of a sibling.
            const size_t at = Pick(children.size());
            const std::string name = "r" + std::to_string(Pick(40));
            ASSERT_EQ(kXml_SetItemName(xml, kXml_ChildAt(xml, item, at), name.c_str()), kOK);
            children[at] = name;
            break;
        }
        case 4: { // an attribute set: replaced in place or appended
            // The numbers run to 59 while the first element is loaded with a0 to a39, so both
            // outcomes occur: a known name gets a new value in its place, and a new one goes to
            // the end. Where a name repeats, only its first occurrence changes.
            const std::string name = "a" + std::to_string(Pick(60)), value = std::to_string(Pick(1000));
            ASSERT_EQ(kXml_SetAttrText(xml, item, name.c_str(), value.c_str()), kOK);
            const auto first = Find(attrs, name);
            if (first != attrs.end())
                first->second = value;
            else
                attrs.emplace_back(name, value);
            break;
        }
        case 5: { // an attribute removed
            if (attrs.empty())
                break;
            // The picked index only supplies a name; deletion goes by name and removes the first
            // match. With a3, a5, a3 and the last one picked, it is the a3 in front that goes, and
            // the model uses Find to do the same.
            const std::string name = attrs[Pick(attrs.size())].first;
            ASSERT_EQ(kXml_DeleteAttr(xml, item, name.c_str()), kOK);
            attrs.erase(Find(attrs, name));
            break;
        }
        case 6: // the text set, which adds a text node before the first element
            // Text is no element, so the model stays as it is. The checks then show that the index
            // of each element is unchanged, for an empty text as well.
            ASSERT_EQ(kXml_SetItemText(xml, item, Pick(2) ? "t" : ""), kOK);
            break;
        case 7: // the whole document read again
            // Done once in eight times only, so that changes can pile up between loads. Load
            // replaces both items, which leaves the local item stale; nothing after this case uses
            // it, and Check takes the items from the array.
            if (Pick(8) == 0)
                Load();
            break;
        case 8: // the other element's content copied over this one
            if (Pick(6) == 0)
            {
                // Source and target are in one document here. The copied attributes may include
                // repeated names, so the first element can have them too from now on.
                ASSERT_EQ(kXml_OverwriteItem(xml, item, xml, items[1 - which]), kOK);
                children = childNames[1 - which];
                attrs = attributes[1 - which];
                // The other element's name too: it stays in its place.
                ASSERT_EQ(kXml_SetItemName(xml, item, which ? "q" : "p"), kOK);
            }
            break;
        default: // reads only
            break;
        }
        // Both elements are checked although at most one was changed by itself, because a change
        // to one must not disturb what index access gives for the other.
        Check(0);
        Check(1);
    }

private:
    using Attrs = std::vector<std::pair<std::string, std::string>>;

    // A number from 0 to count - 1. The count must be at least 1, since 0 - 1 would wrap to the
    // largest size_t; callers test for empty lists first or pick inside loops that do not run for
    // them.
    size_t Pick(size_t count)
    {
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    }

    // The first pair of that name, or end when there is none. Being first matters, because access
    // by name in the library also stops at the first match.
    static Attrs::iterator Find(Attrs& attrs, const std::string& name)
    {
        return std::find_if(attrs.begin(), attrs.end(), [&](const auto& attr) { return attr.first == name; });
    }

    // Two wide elements, one with attributes of one name several times, amid other content.
    void Load()
    {
        kObject_Destroy(xml);
        // Cleared at once, so the destroyed handle cannot be destroyed a second time by the
        // destructor or by a later load if the read below fails.
        xml = kNULL;
        for (size_t which = 0; which < 2; ++which)
        {
            childNames[which].clear();
            attributes[which].clear();
            // Thirty draws from forty names, so repeats among the children are likely and index
            // access cannot be mistaken for access by name.
            for (size_t i = 0; i < 30; ++i)
                childNames[which].push_back("c" + std::to_string(Pick(40)));
            for (size_t i = 0; i < 40; ++i)
            {
                // The first element's attributes are all named apart; the second's repeat names (only a document that
                // was read may).
                const std::string name = "a" + std::to_string(which == 0 ? i : Pick(30));
                // The value is the attribute's position, so two attributes of one name can still
                // be told apart.
                attributes[which].emplace_back(name, std::to_string(i));
            }
        }
        // Text and comments are placed before, between and after the elements. Indexes count
        // elements only, so an access that counted other nodes would be off from the first child
        // on.
        std::string text = "<r>x<!--c-->";
        for (size_t which = 0; which < 2; ++which)
        {
            const char* name = which ? "q" : "p";
            text += std::string("<") + name;
            for (const auto& attr : attributes[which])
                text += " " + attr.first + "=\"" + attr.second + "\"";
            text += ">t";
            for (const std::string& child : childNames[which])
                text += "<" + child + "/><!--" + child + "-->";
            text += std::string("</") + name + ">";
        }
        text += "</r>";
        ASSERT_EQ(kXml_FromText(&xml, text.c_str(), kNULL), kOK);
        // The handles belong to the document just read, so they must be fetched again after each
        // load.
        items[0] = kXml_Child(xml, kXml_Root(xml), "p");
        items[1] = kXml_Child(xml, kXml_Root(xml), "q");
    }

    // Index access in every order a caller walks (forwards, backwards, at random, from the count), and every
    // attribute by name (the first of its name).
    void Check(size_t which)
    {
        const kXmlItem item = items[which];
        const std::vector<std::string>& children = childNames[which];
        const Attrs& attrs = attributes[which];
        // The counts come first and are fatal on failure, so the loops below can index the lists
        // and the document over the same range.
        ASSERT_EQ(kXml_ChildCount(xml, item), children.size());
        ASSERT_EQ(kXml_AttrCount(xml, item), attrs.size());
        std::vector<size_t> order(children.size());
        // Each place is random one time in three, and otherwise either the place itself or its
        // mirror image. For 30 children, i = 4 gives 4, 25 or any index from 0 to 29, so steps
        // forwards, backwards and far jumps all follow one another.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = Pick(3) == 0 ? Pick(order.size()) : Pick(2) ? i : order.size() - 1 - i;
        for (size_t at : order)
            ASSERT_STREQ(kXml_ItemName(xml, kXml_ChildAt(xml, item, at)), children[at].c_str()) << at;
        // The index equal to the count is the first one out of range.
        ASSERT_EQ(kXml_ChildAt(xml, item, children.size()), kNULL);

        for (size_t i = 0; i < attrs.size(); ++i)
        {
            // Mostly in order, with a random jump one time in three. Name and value by index must
            // belong to this very place, even if the name occurs elsewhere too.
            const size_t at = Pick(3) == 0 ? Pick(attrs.size()) : i;
            const kChar* name = kXml_AttrNameAt(xml, item, at);
            ASSERT_STREQ(name, attrs[at].first.c_str()) << at;
            kChar value[16] = {};
            ASSERT_EQ(kXml_AttrTextAt(xml, item, at, value, sizeof(value)), kOK);
            ASSERT_STREQ(value, attrs[at].second.c_str()) << at;
            ASSERT_EQ(kXml_AttrText(xml, item, name, value, sizeof(value)), kOK);
            // Access by name gives the first of that name, not the one at this index: with a7 at 3
            // and at 12, reading by name from 12 must give the value at 3. The cast is there
            // because Find hands out a writable iterator; nothing is written through it.
            const auto first = Find(const_cast<Attrs&>(attrs), name);
            ASSERT_STREQ(value, first->second.c_str()) << name;
        }
        ASSERT_EQ(kXml_AttrNameAt(xml, item, attrs.size()), nullptr);
        kChar value[16] = {};
        ASSERT_EQ(kXml_AttrTextAt(xml, item, attrs.size(), value, sizeof(value)), kERROR_NOT_FOUND);
        // Names in the document end at a59, so a60 to a69 cannot occur.
        const std::string absent = "a" + std::to_string(60 + Pick(10));
        ASSERT_FALSE(kXml_AttrExists(xml, item, absent.c_str()));
    }

    // The constructor calls Load in its body, after the members have been initialised, so the
    // generator is seeded and the handle is null before the first pick and the first destroy.
    std::mt19937 random;
    kXml xml = kNULL;
    kXmlItem items[2] = {};
    std::vector<std::string> childNames[2];
    Attrs attributes[2];
};
} // namespace

// Children and attributes by index, and attributes by name, as they stand after every kind of change in between:
// elements appended, removed, inserted before others, renamed, overwritten, attributes set, appended and removed,
// texts set, the document read again; walked forwards, backwards and at random.
TEST(kXml, IndexAccessFollowsEveryChange)
{
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        SCOPED_TRACE(seed);
        IndexModel model(seed);
        // A failed ASSERT only returns from Step or from the function it stands in. Without this
        // test the loop would go on with a model that no longer matches its document, or with one
        // whose load failed.
        for (int step = 0; step < 400 && !testing::Test::HasFatalFailure(); ++step)
            model.Step();
    }
}

// Index access in one element after another, in several documents in turn, and in a document made where a
// destroyed one was: each gives its own items.
TEST(kXml, IndexAccessInManyElementsAndDocumentsGivesTheirOwn)
{
    for (int round = 0; round < 3; ++round)
    {
        // Each round's documents hold other names at the same places.
        const std::string prefix = "c" + std::to_string(round) + "_";
        std::string text = "<r>";
        for (int p = 0; p < 50; ++p)
        {
            // Within one parent the 20 attributes hold the same value, the parent's number.
            // Reading any of them therefore tells which parent the answer came from.
            text += "<p";
            for (int a = 0; a < 20; ++a)
                text += " a" + std::to_string(a) + "=\"" + std::to_string(p) + "\"";
            text += ">";
            for (int c = 0; c < 20; ++c)
                text += "<" + prefix + std::to_string(p) + "_" + std::to_string(c) + "/>";
            text += "</p>";
        }
        text += "</r>";

        // Both documents come from the same text, so parent 53 in the joint list is the fourth of
        // the second document and is expected to hold what parent 3 holds. That is the reason for
        // p % 50 below.
        Xml first(text.c_str()), second(text.c_str());
        std::vector<kXmlItem> parents;
        for (kSize i = 0; i < kXml_ChildCount(first, first.Root()); ++i)
            parents.push_back(kXml_ChildAt(first, first.Root(), i));
        for (kSize i = 0; i < kXml_ChildCount(second, second.Root()); ++i)
            parents.push_back(kXml_ChildAt(second, second.Root(), i));
        ASSERT_EQ(parents.size(), 100u);
        // Interleaved: one index of each parent in turn, as nested loops and loops over two documents do.
        for (int index = 0; index < 20; ++index)
        {
            // The parent changes with each access while the index stays, so whatever is kept from
            // one element is of no use for the next and must not leak into it.
            for (size_t p = 0; p < parents.size(); ++p)
            {
                const kXml xml = p < 50 ? first.handle : second.handle;
                const std::string child = prefix + std::to_string(p % 50) + "_" + std::to_string(index);
                EXPECT_STREQ(kXml_ItemName(xml, kXml_ChildAt(xml, parents[p], (kSize)index)), child.c_str());
                EXPECT_STREQ(kXml_AttrNameAt(xml, parents[p], (kSize)index), ("a" + std::to_string(index)).c_str());
                k32s value = -1;
                // The name asked for runs against the index: at index 0 it is a19, at index 19 it
                // is a0. Access by name and by index thus reach for different attributes of the
                // same element in turn.
                EXPECT_EQ(kXml_Attr32s(xml, parents[p], ("a" + std::to_string(19 - index)).c_str(), &value), kOK);
                EXPECT_EQ(value, (k32s)(p % 50));
            }
        }
    }
}

// Doubles are written in the shortest text that reads back as the same double, exactly as std::to_chars writes
// it: edge values, short decimals of every magnitude and their neighbours, whole numbers that are shorter in
// exponent form, and random doubles.
TEST(kXml, DoublesAreWrittenAsTheShortestTextThatReadsBack)
{
    // The list includes both zeros, whole numbers around 1e15, the largest and smallest doubles,
    // the infinities and NaN. 9007199254740993 is 2^53 + 1, which no double can hold, so the
    // compiler already rounds it to a neighbour.
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.5, 0.1, 0.2, 0.3, 0.1 + 0.2, 2.675, 1.005, 0.0001, 0.001,
                                  -0.0001, 0.00015, 1e-5, 5e9, 1e15, 1e15 - 1, -(1e15 - 1), 1e15 + 2,
                                  999999999999999.9, 99999999999999.99, 9999999999999.999, 999999999999.9999,
                                  123456789012345.0, 1234567890123.456, 4503599627370495.5, 9007199254740993.0,
                                  100, 1e5, 1e6, 123000, 1230000, 12300000, 1e21, 1e22, 1e23, 0.25, -5.5, 12.5,
                                  DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_EPSILON,
                                  HUGE_VAL, -HUGE_VAL, std::nan("")};
    const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    // The seed is fixed and the standard defines the output of this generator exactly, so the same
    // values are tested in each run.
    std::mt19937_64 random(118);
    for (int i = 0; i < 300000; ++i)
    {
        // One to 17 digits; the limit of at most 10^17 fits 64 bits. With 5 digits, 12345 divided
        // by 100 gives 123.45. Long numbers may be rounded by the conversion, which does no harm
        // because the expected text is made from the resulting double.
        const k64u digits = 1 + random() % 17;
        k64u limit = 1;
        for (k64u d = 0; d < digits; ++d)
            limit *= 10;
        const double value = (double)(random() % limit) / powers[random() % 7];
        values.push_back(random() % 2 ? value : -value);
        // For every eighth i the neighbouring double is added as well: the next one up when i
        // leaves 8 on division by 16, the next one towards zero when it leaves 0. Neighbours of
        // short decimals need many digits.
        if (i % 8 == 0)
            values.push_back(std::nextafter(value, i % 16 ? HUGE_VAL : 0.0));
    }
    for (int i = 0; i < 100000; ++i)
    {
        // Random bits reach all exponents, and with them subnormal numbers, infinities and NaNs.
        // The bits are copied, because a cast would convert the number instead.
        const k64u bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        values.push_back(value);
    }

    Xml xml("<r/>");
    // True only if writing and reading succeed and the text is equal. Without a precision argument
    // std::to_chars gives the shortest text that reads back as the value; it writes no terminator,
    // hence the string built from two pointers.
    const auto check = [&](double value) {
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof(expected), value).ptr;
        kChar text[64] = {};
        return kXml_SetItem64f(xml, xml.Root(), value) == kOK &&
               kXml_ItemText(xml, xml.Root(), text, sizeof(text)) == kOK && std::string(text) == std::string(expected, end);
    };
    // Stops at the first failure. The value is shown in hexadecimal, which gives the exact double
    // where a decimal print would round it.
    for (const double value : values)
        ASSERT_TRUE(check(value)) << std::hexfloat << value;
    // While the processor rounds upwards, as while it rounds to nearest.
    std::fesetround(FE_UPWARD);
    // EXPECT and not ASSERT: an ASSERT would leave the test before the rounding mode is set back.
    // The first 20000 values are the edge cases and part of the short decimals.
    for (size_t i = 0; i < 20000; ++i)
        EXPECT_TRUE(check(values[i])) << std::hexfloat << values[i];
    // The rounding mode belongs to the thread and outlives the test, so it has to be restored for
    // the tests that run after this one.
    std::fesetround(FE_TONEAREST);
}

TEST(kXml, ReadsWholeNumbersOfTheirTypeOnly)
{
    // Surrounding white space and a plus sign are accepted; trailing letters and hexadecimal are
    // not. 40000 exceeds 32767 and so fails for 16 bits only, 4294967296 is one above the largest
    // 32-bit unsigned value, and 1e400 is refused as a double instead of becoming infinity. The
    // bool reader takes whole numbers and the words.
    const struct
    {
        const char* text;
        kStatus as32s, as32u, as16s, as64f, asBool;
    } table[] = {
        {"42", kOK, kOK, kOK, kOK, kOK},
        {" 42\n", kOK, kOK, kOK, kOK, kOK},
        {"+42", kOK, kOK, kOK, kOK, kOK},
        {"-1", kOK, kERROR_FORMAT, kOK, kOK, kOK},
        {"40000", kOK, kOK, kERROR_FORMAT, kOK, kOK},
        {"4294967296", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kOK, kOK},
        {"1.5", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kOK, kERROR_FORMAT},
        {"12abc", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT},
        {"0x10", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT},
        {"", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT},
        {"1e400", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT},
        {"true", kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kERROR_FORMAT, kOK},
    };
    Xml xml("<V/>");
    for (const auto& row : table)
    {
        ASSERT_EQ(kXml_SetItemText(xml, xml.Root(), row.text), kOK);
        // 7 is the value of no row, so an output that still holds it was not written.
        k32s s32 = 7;
        k32u u32 = 7;
        k16s s16 = 7;
        k64f f64 = 7;
        kBool flag = 7;
        EXPECT_EQ(kXml_Item32s(xml, xml.Root(), &s32), row.as32s) << row.text;
        EXPECT_EQ(kXml_Item32u(xml, xml.Root(), &u32), row.as32u) << row.text;
        EXPECT_EQ(kXml_Item16s(xml, xml.Root(), &s16), row.as16s) << row.text;
        EXPECT_EQ(kXml_Item64f(xml, xml.Root(), &f64), row.as64f) << row.text;
        EXPECT_EQ(kXml_ItemBool(xml, xml.Root(), &flag), row.asBool) << row.text;
        if (row.as32s != kOK)
        {
            EXPECT_EQ(s32, 7) << row.text; // untouched on failure
        }
    }
    kBool flag = 0;
    // Zero in any spelling and "false" in any case are false, with or without white space around
    // them.
    for (const char* text : {"0", "00", "0 ", "FALSE", " false "})
    {
        ASSERT_EQ(kXml_SetItemText(xml, xml.Root(), text), kOK);
        ASSERT_EQ(kXml_ItemBool(xml, xml.Root(), &flag), kOK);
        EXPECT_EQ(flag, kFALSE) << text;
    }
    for (const char* text : {"1", "7", "10", "01", " 1"})
    {
        // Reset each time, so that a true left from the previous text cannot pass for a result. A
        // number other than 0 must come out as kTRUE itself: "7" gives kTRUE, not 7.
        flag = kFALSE;
        ASSERT_EQ(kXml_SetItemText(xml, xml.Root(), text), kOK);
        ASSERT_EQ(kXml_ItemBool(xml, xml.Root(), &flag), kOK);
        EXPECT_EQ(flag, kTRUE) << text;
    }
}

TEST(kXml, WritesValuesThatReadBackExactly)
{
    Xml xml("<V/>");
    kChar text[64] = {};
    const struct
    {
        double value;
        const char* text;
    } doubles[] = {{1.0, "1"}, {0.1, "0.1"}, {-DBL_MAX, "-1.7976931348623157e+308"}, {DBL_MIN, "2.2250738585072014e-308"},
                   {-0.0, "-0"}, {INFINITY, "inf"}};
    for (const auto& row : doubles)
    {
        k64f read = 0;
        ASSERT_EQ(kXml_SetItem64f(xml, xml.Root(), row.value), kOK);
        ASSERT_EQ(kXml_ItemText(xml, xml.Root(), text, sizeof(text)), kOK);
        EXPECT_STREQ(text, row.text);
        ASSERT_EQ(kXml_Item64f(xml, xml.Root(), &read), kOK);
        // Compares the bytes because -0.0 == 0.0 holds, so an ordinary comparison would miss a
        // lost sign.
        EXPECT_EQ(memcmp(&read, &row.value, sizeof(read)), 0) << row.text;
    }
    k64f nan = 0;
    ASSERT_EQ(kXml_SetItem64f(xml, xml.Root(), NAN), kOK);
    ASSERT_EQ(kXml_Item64f(xml, xml.Root(), &nan), kOK);
    // NaN is not equal to itself, so it cannot go through the table and is tested by its kind
    // alone.
    EXPECT_TRUE(std::isnan(nan));

    // Any value other than 0 is written as "1", so the number 5 does not reach the document.
    ASSERT_EQ(kXml_SetItemBool(xml, xml.Root(), 5), kOK);
    ASSERT_EQ(kXml_ItemText(xml, xml.Root(), text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "1");
    ASSERT_EQ(kXml_SetAttrBool(xml, xml.Root(), "on", kFALSE), kOK);
    // The largest 64-bit unsigned and the smallest 16-bit signed value: a detour through a signed
    // or narrower type, or through a double, would change the first.
    ASSERT_EQ(kXml_SetAttr64u(xml, xml.Root(), "big", 18446744073709551615ull), kOK);
    ASSERT_EQ(kXml_SetAttr16s(xml, xml.Root(), "id", -32768), kOK);
    ASSERT_EQ(kXml_SetAttr32f(xml, xml.Root(), "f", 0.1f), kOK);
    ASSERT_EQ(kXml_AttrText(xml, xml.Root(), "on", text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "0");
    k64u big = 0;
    k16s id = 0;
    k32f f = 0;
    ASSERT_EQ(kXml_Attr64u(xml, xml.Root(), "big", &big), kOK);
    ASSERT_EQ(kXml_Attr16s(xml, xml.Root(), "id", &id), kOK);
    ASSERT_EQ(kXml_Attr32f(xml, xml.Root(), "f", &f), kOK);
    EXPECT_EQ(big, 18446744073709551615ull);
    EXPECT_EQ(id, -32768);
    // Exact equality is right here, because the written text must read back as the same float.
    EXPECT_EQ(f, 0.1f);
}

TEST(kXml, ChildWritersReuseOrCreateEveryElementOfThePath)
{
    Xml xml("<Tool/>");
    kXmlItem root = xml.Root();

    // Creates three elements, Filters, XGapFilling and Enabled. The next call finds the first two
    // and adds only Window, so the list of names shows Filters once.
    ASSERT_EQ(kXml_SetChildBool(xml, root, "Filters/XGapFilling/Enabled", kTRUE), kOK);
    ASSERT_EQ(kXml_SetChild32u(xml, root, "Filters/XGapFilling/Window", 5), kOK);
    ASSERT_EQ(kXml_SetChildText(xml, root, "Name", "first"), kOK);
    // The second write replaces the text of the Name that is there; a second Name element would
    // show in the list below.
    ASSERT_EQ(kXml_SetChildText(xml, root, "Name", "second"), kOK);
    ASSERT_EQ(kXml_SetChild64f(xml, root, "Value", 2.5), kOK);

    EXPECT_EQ(ChildNames(xml, root), (std::vector<std::string>{"Filters", "Name", "Value"}));
    EXPECT_EQ(ChildNames(xml, kXml_Child(xml, root, "Filters/XGapFilling")),
              (std::vector<std::string>{"Enabled", "Window"}));
    kChar name[16] = {};
    ASSERT_EQ(kXml_ChildText(xml, root, "Name", name, sizeof(name)), kOK);
    EXPECT_STREQ(name, "second");
    k32u window = 0;
    ASSERT_EQ(kXml_Child32u(xml, root, "Filters\\XGapFilling\\Window", &window), kOK);
    EXPECT_EQ(window, 5u);
    // A reader does not create what it fails to find, in contrast to the writers above.
    EXPECT_EQ(kXml_Child32u(xml, root, "Filters/Missing", &window), kERROR_NOT_FOUND);
}

TEST(kXml, TextReadersFailWhenTheTextDoesNotFit)
{
    Xml xml("<Tool name=\"abcdefgh\"><Name>0123456789</Name></Tool>");
    kChar small[8] = {};
    kString text = kNULL;

    // The size counts the terminator, so 8 characters of room hold 7 of the 10 digits. The reader
    // fills in what fits, terminates it and reports the cut through its status.
    EXPECT_EQ(kXml_ChildText(xml, xml.Root(), "Name", small, sizeof(small)), kERROR_INCOMPLETE);
    EXPECT_STREQ(small, "0123456");
    EXPECT_EQ(kXml_AttrText(xml, xml.Root(), "name", small, sizeof(small)), kERROR_INCOMPLETE);
    // Eight characters and the terminator need exactly 9, the smallest size that succeeds.
    kChar exact[9] = {};
    EXPECT_EQ(kXml_AttrText(xml, xml.Root(), "name", exact, sizeof(exact)), kOK);
    EXPECT_EQ(kXml_AttrText(xml, xml.Root(), "other", small, sizeof(small)), kERROR_NOT_FOUND);
    EXPECT_EQ(kXml_ChildText(xml, xml.Root(), "Missing", small, sizeof(small)), kERROR_NOT_FOUND);

    ASSERT_EQ(kString_Construct(&text, kNULL, kNULL), kOK);
    // A kString has no fixed size, so the whole text fits. The second read replaces what the first
    // one left in it.
    ASSERT_EQ(kXml_ChildString(xml, xml.Root(), "Name", text), kOK);
    EXPECT_STREQ(kString_Chars(text), "0123456789");
    ASSERT_EQ(kXml_AttrString(xml, xml.Root(), "name", text), kOK);
    EXPECT_STREQ(kString_Chars(text), "abcdefgh");
    kObject_Destroy(text);
}

TEST(kXml, AttributesKeepTheirPlaceWhenReplaced)
{
    Xml xml("<E b=\"1\" a=\"2\"/>");
    kXmlItem e = xml.Root();

    ASSERT_EQ(kXml_SetAttrText(xml, e, "c", "3"), kOK);
    // b exists and keeps its first place with the new value, while c was new and went to the end.
    ASSERT_EQ(kXml_SetAttr32s(xml, e, "b", -5), kOK);
    EXPECT_EQ(AttrNames(xml, e), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(kXml_AttrNameAt(xml, e, 3), nullptr);
    kString value = kNULL;
    ASSERT_EQ(kString_Construct(&value, kNULL, kNULL), kOK);
    ASSERT_EQ(kXml_AttrStringAt(xml, e, 0, value), kOK);
    EXPECT_STREQ(kString_Chars(value), "-5");
    EXPECT_EQ(kXml_AttrStringAt(xml, e, 3, value), kERROR_NOT_FOUND);
    // A null item is answered like a missing attribute, so callers can pass on the result of a
    // failed lookup.
    EXPECT_EQ(kXml_AttrStringAt(xml, kNULL, 0, value), kERROR_NOT_FOUND);
    kObject_Destroy(value);
    EXPECT_TRUE(kXml_AttrExists(xml, e, "a"));

    k32s b = 0;
    ASSERT_EQ(kXml_Attr32s(xml, e, "b", &b), kOK);
    EXPECT_EQ(b, -5);
    EXPECT_EQ(kXml_DeleteAttr(xml, e, "a"), kOK);
    EXPECT_EQ(kXml_DeleteAttr(xml, e, "a"), kERROR_NOT_FOUND);
    EXPECT_EQ(kXml_Attr32s(xml, e, "a", &b), kERROR_NOT_FOUND);
}

TEST(kXml, BuildsAndEditsDocuments)
{
    Xml xml;
    kXmlItem root = kNULL, item = kNULL;

    EXPECT_EQ(kXml_Root(xml), nullptr);
    ASSERT_EQ(kXml_AddItem(xml, kNULL, "Root", &root), kOK);
    // A document has one root. The parent kNULL stands for the document, so the second call is
    // refused.
    EXPECT_EQ(kXml_AddItem(xml, kNULL, "Second", &item), kERROR_ALREADY_EXISTS);
    // The loop leaves item on the last element added, Other, and the edits below apply to that
    // one.
    for (const char* name : {"Measurement", "Measurement", "Other"})
        ASSERT_EQ(kXml_AddItem(xml, root, name, &item), kOK);
    ASSERT_EQ(kXml_SetChild32u(xml, item, "ID", 3), kOK);
    ASSERT_EQ(kXml_SetItemName(xml, item, "Renamed"), kOK);
    ASSERT_EQ(kXml_SetAttrText(xml, item, "x", "1"), kOK);

    // The written form is fixed to the character: two spaces for each level, a space before "/>"
    // in an empty element, text on the line of its element, and a line break at the end.
    EXPECT_EQ(xml.Text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <Measurement />\n  <Measurement />\n"
                          "  <Renamed x=\"1\">\n    <ID>3</ID>\n  </Renamed>\n</Root>\n");

    // Clearing takes away children and attributes, but the element keeps its name and place, as
    // the list of names after the deletion shows.
    ASSERT_EQ(kXml_ClearItem(xml, item), kOK);
    EXPECT_EQ(kXml_ChildCount(xml, item), 0u);
    EXPECT_EQ(kXml_AttrCount(xml, item), 0u);
    ASSERT_EQ(kXml_DeleteItem(xml, kXml_FirstChild(xml, root)), kOK);
    EXPECT_EQ(ChildNames(xml, root), (std::vector<std::string>{"Measurement", "Renamed"}));
    EXPECT_EQ(kXml_AddItem(xml, root, "", &item), kERROR_PARAMETER);
}

TEST(kXml, CopiesElementsBetweenDocuments)
{
    Xml source(sensorConfig), target("<Configuration><Tools/></Configuration>");
    kXmlItem future = kXml_Child(source, source.Root(), "Setup/FutureElement");
    kXmlItem tools = kXml_Child(target, target.Root(), "Tools");
    kXmlItem copy = kNULL;

    // The second item argument is the one to insert before, which puts FutureElement in front of
    // Tools. The copy handed out belongs to target.
    ASSERT_EQ(kXml_CopyItem(target, target.Root(), tools, source, future, &copy), kOK);
    EXPECT_EQ(ChildNames(target, target.Root()), (std::vector<std::string>{"FutureElement", "Tools"}));
    kChar text[32] = {};
    ASSERT_EQ(kXml_ChildText(target, copy, "Deep", text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "text & more");
    // A null parent means copying to the top of the document, and target has a root already.
    EXPECT_EQ(kXml_CopyItem(target, kNULL, kNULL, source, future, kNULL), kERROR_ALREADY_EXISTS);
    EXPECT_EQ(kXml_CopyItem(target, tools, future, source, future, kNULL), kERROR_PARAMETER); // not a child of tools

    // Overwriting keeps the element in place and takes the source's name, attributes and content.
    ASSERT_EQ(kXml_OverwriteItem(target, tools, source, kXml_Child(source, source.Root(), "Tools")), kOK);
    EXPECT_EQ(kXml_ChildCount(target, tools), 2u);
    // The source lies inside the element it replaces, so its content must not be lost when the old
    // content is removed. The root then holds the two Tool elements itself, and the handle tools
    // is not used any more.
    ASSERT_EQ(kXml_OverwriteItem(target, target.Root(), target, tools), kOK); // a part of itself
    EXPECT_STREQ(kXml_ItemName(target, target.Root()), "Tools");
    EXPECT_EQ(ChildNames(target, target.Root()), (std::vector<std::string>{"Tool", "Tool"}));

    // Without a root, the same call with null parent succeeds and the copy becomes the root.
    Xml empty;
    ASSERT_EQ(kXml_CopyItem(empty, kNULL, kNULL, source, future, &copy), kOK);
    EXPECT_EQ(kXml_Root(empty), copy);
}

TEST(kXml, RefusesBrokenDocuments)
{
    // Nothing at all, unclosed and crossed tags, plain text, two roots, and stray text after the
    // root. All of them must give the same status.
    for (const char* text : {"", "   ", "<a>", "<a></b>", "not xml", "<a/><b/>", "<a>&#xD800;</a>x<",
                             // an XML declaration inside an element
                             "<a>x<?xml version=\"1.0\"?>y</a>", "<a><b/><?XML?></a>"})
    {
        kXml xml = kNULL;
        EXPECT_EQ(kXml_FromText(&xml, text, kNULL), kERROR_FORMAT) << text;
        EXPECT_EQ(xml, nullptr);
    }
    Xml xml("<ok/>");
    kString text = kNULL;
    ASSERT_EQ(kString_Construct(&text, "<broken", kNULL), kOK);
    // A failed read into an existing document does not bring back the old one: <ok/> is gone and
    // the document is left without a root.
    EXPECT_EQ(kXml_FromString(xml, text), kERROR_FORMAT);
    EXPECT_EQ(kXml_Root(xml), nullptr);
    kObject_Destroy(text);
}

namespace
{
// The text of an element as a std::string, empty when it has none. The characters are copied
// before the kString that holds them is destroyed.
std::string ItemString(kXml xml, kXmlItem item)
{
    kString text = kNULL;
    EXPECT_EQ(kString_Construct(&text, "", kNULL), kOK);
    EXPECT_EQ(kXml_ItemString(xml, item, text), kOK);
    std::string value = kString_Chars(text);
    kObject_Destroy(text);
    return value;
}
} // namespace

// A reference to character 0 would cut its text or attribute there: the document is refused as malformed. Only
// what the reader takes as a reference counts; the same characters where they are no reference, or a reference
// the reader leaves as it stands, read as they are.
TEST(kXml, RefusesReferencesToCharacterZero)
{
    // Zero in decimal and hexadecimal, with leading zeros, and as 4294967296 or 0x100000000, both
    // 2^32, which become 0 when only 32 bits are kept.
    for (const char* reference : {"&#0;", "&#x0;", "&#00;", "&#x000;", "&#xa0000000;&#4294967296;", "&#4294967296;",
                                  "&#x100000000;"})
    {
        SCOPED_TRACE(reference);
        // The same reference in text, in an attribute, after a child element, and in a document
        // declared in another encoding, since each could be read by a different route.
        for (const std::string& text : {"<a>a" + std::string(reference) + "b</a>",
                                        "<a k=\"a" + std::string(reference) + "b\"/>",
                                        "<a><b/>x" + std::string(reference) + "</a>",
                                        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>" + std::string(reference) + "</a>"})
        {
            kXml xml = kNULL;
            EXPECT_EQ(kXml_FromText(&xml, text.c_str(), kNULL), kERROR_FORMAT) << text;
            EXPECT_EQ(xml, nullptr);
        }
    }
    // Missing digits, a capital X, a missing semicolon or a letter among decimal digits make it no
    // reference, so the characters stay. "&amp;#0;" is expanded once to "&#0;" and not looked at
    // again. &#x30; and &#48; are both the digit 0, an ordinary character.
    const struct
    {
        const char* text;
        const char* value; // of the root
    } kept[] = {
        {"<a>&#;</a>", "&#;"}, {"<a>&#x;</a>", "&#x;"}, {"<a>&#X0;</a>", "&#X0;"}, {"<a>&#0 </a>", "&#0 "},
        {"<a>&#0x;</a>", "&#0x;"}, {"<a>&#1;</a>", "\x01"}, {"<a>&#x30;&#48;</a>", "00"},
        {"<a><![CDATA[&#0;]]></a>", "&#0;"}, {"<a><!--&#0;-->x</a>", "x"}, {"<a><?p &#0;?>x</a>", "x"},
        {"<!--&#0;--><a>&amp;#0;</a>", "&#0;"},
    };
    for (const auto& row : kept)
    {
        Xml xml(row.text);
        EXPECT_EQ(ItemString(xml, xml.Root()), row.value) << row.text;
    }
}

// Processing instructions stay where they stand, so the text read before a write is the text read after it, and
// the element's first text stays its text.
TEST(kXml, KeepsProcessingInstructionsWhereTheyStand)
{
    // The value is the first text of the element, so "x" in the first row does not include the y
    // behind the instruction. A target that merely begins with xml, such as xml-stylesheet, is an
    // ordinary instruction and is kept.
    const struct
    {
        const char* text;
        const char* value; // of the root
        const char* written;
    } rows[] = {
        {"<a>x<?p?>y</a>", "x", "<a>x<?p?>y</a>\n"},
        {"<a><?p data?>y</a>", "y", "<a>\n  <?p data?>y</a>\n"},
        {"<?top?><a>x<?p a b ?></a><?end?>", "x", "<?top?>\n<a>x<?p a b ?>\n</a>\n<?end?>\n"},
        {"<a><b/><?xml-stylesheet href=\"s\"?></a>", "", "<a>\n  <b />\n  <?xml-stylesheet href=\"s\"?>\n</a>\n"},
        // XML declarations outside the root are let go: the document is written under its own
        {"<!--c--><?xml version=\"1.0\" encoding=\"UTF-8\"?><a>x</a><?xml version=\"1.0\"?>", "x", "<!--c-->\n<a>x</a>\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        Xml xml(row.text);
        EXPECT_EQ(ItemString(xml, xml.Root()), row.value);
        const std::string written = xml.Text();
        EXPECT_EQ(written, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + row.written);
        // Reading the written text must give the same value, and writing it again the same
        // characters, so repeated saves do not move anything.
        Xml again(written.c_str());
        EXPECT_EQ(ItemString(again, again.Root()), row.value);
        EXPECT_EQ(again.Text(), written);
    }
}

// A copy reads as its source: an element whose first text is an empty CDATA section reads "" in either, and
// keeps reading so after a write.
TEST(kXml, CopiesReadAsTheirSource)
{
    // In three of the rows an empty CDATA section is the first text, so the value is "" although x
    // follows. In the third, x comes first and is the value.
    for (const char* text : {"<D><![CDATA[]]>x</D>", "<D><![CDATA[]]><![CDATA[y]]>x</D>", "<D>x<![CDATA[]]></D>",
                             "<D><!--c--><![CDATA[]]>x<e/></D>"})
    {
        SCOPED_TRACE(text);
        Xml source(text), copied, overwritten("<O/>");
        kXmlItem copy = kNULL;
        // Copying to an empty document and overwriting an existing root are tested side by side,
        // as both have to carry over the empty section and not only the text that can be seen.
        ASSERT_EQ(kXml_CopyItem(copied, kNULL, kNULL, source, source.Root(), &copy), kOK);
        ASSERT_EQ(kXml_OverwriteItem(overwritten, overwritten.Root(), source, source.Root()), kOK);

        const std::string value = ItemString(source, source.Root());
        EXPECT_EQ(ItemString(copied, copy), value);
        EXPECT_EQ(ItemString(overwritten, overwritten.Root()), value);
        Xml again(copied.Text().c_str());
        EXPECT_EQ(ItemString(again, again.Root()), value);
    }
}

TEST(kXml, ReadsNoExternalEntities)
{
    TempFolder folder;
    std::string secret = folder / "secret.txt";
    // The file really exists and can be read, so a reader that followed the entity would find its
    // content.
    ASSERT_EQ(kFile_Save(secret.c_str(), "TOP-SECRET", 10), kOK);
    // Two kinds of entity: one names a file, the other is built from ten copies of a ten-letter
    // one and would expand to 100 characters.
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + secret +
                       "\"><!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                       "<r><v>&xxe;</v><w>&b;</w></r>";
    Xml xml(text.c_str()); // the declarations are skipped; unknown references stay as they are
    // The 64 characters hold the unexpanded references with ease, while the expanded b would not
    // fit and would fail the read.
    kChar value[64] = {};

    ASSERT_EQ(kXml_ChildText(xml, xml.Root(), "v", value, sizeof(value)), kOK);
    EXPECT_STREQ(value, "&xxe;");
    ASSERT_EQ(kXml_ChildText(xml, xml.Root(), "w", value, sizeof(value)), kOK);
    EXPECT_STREQ(value, "&b;");
    EXPECT_EQ(xml.Text().find("TOP-SECRET"), std::string::npos);
}

TEST(kXml, GoesToFilesBytesStringsAndStreams)
{
    TempFolder folder;
    Xml xml(sensorConfig);
    kXml read = kNULL;

    ASSERT_EQ(kDirectory_Create("C:/Config"), kOK);
    ASSERT_EQ(kXml_Save(xml, "C:/Config/_live.cfg"), kOK);
    ASSERT_EQ(kXml_Load(&read, "C:/Config/_live.cfg", kNULL), kOK);
    EXPECT_TRUE(kXml_ChildExists(read, kXml_Root(read), "Setup/FutureElement/Deep"));
    kObject_Destroy(read);
    // read was destroyed just before and serves again as the output. A missing file has its own
    // status, distinct from that of a malformed document.
    EXPECT_EQ(kXml_Load(&read, "C:/Config/missing.cfg", kNULL), kERROR_NOT_FOUND);

    kMemory memory = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    ASSERT_EQ(kXml_Write(xml, memory), kOK);
    // Reads from the start of the memory over its full length, so it does not depend on where the
    // write left the stream.
    ASSERT_EQ(kXml_LoadBytes(&read, kMemory_At(memory, 0), kMemory_Length(memory), kNULL), kOK);
    EXPECT_STREQ(kXml_ItemName(read, kXml_Root(read)), "Configuration");

    kString text = kNULL;
    ASSERT_EQ(kString_Construct(&text, kNULL, kNULL), kOK);
    ASSERT_EQ(kXml_ToString(read, text), kOK);
    // The document has been through the stream and a load by now, and still writes the same
    // characters as the one it came from.
    EXPECT_EQ(std::string(kString_Chars(text)), xml.Text());
    kXml clone = kNULL;
    // The clone is independent: Setup is removed from the document it was made from and must still
    // be found in the clone.
    ASSERT_EQ(kObject_Clone(&clone, read, kNULL), kOK);
    ASSERT_EQ(kXml_DeleteItem(read, kXml_Child(read, kXml_Root(read), "Setup")), kOK);
    EXPECT_TRUE(kXml_ChildExists(clone, kXml_Root(clone), "Setup"));

    kObject_Destroy(clone);
    kObject_Destroy(text);
    kObject_Destroy(read);
    kObject_Destroy(memory);
}
