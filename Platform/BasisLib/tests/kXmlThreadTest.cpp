// kXml lookups and index walks from several threads: readers of one document at once each find the right elements
// and attributes, and a thread that looked before another changed the document finds them as they stand
// afterwards.
#include <Basis/Data/kXml.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// The "id" of the element at the path; -1 when there is none.
k32s IdAt(kXml xml, kXmlItem item, const char* path)
{
    const kXmlItem found = kXml_Child(xml, item, path);
    k32s id = -1;
    if (found)
        kXml_Attr32s(xml, found, "id", &id);
    return id;
}

std::string Document(int offset)
{
    std::string text = "<r>";
    for (int i = 0; i < 30; ++i)
        text += "<p><x id=\"" + std::to_string(offset + i) + "\"/><y id=\"" + std::to_string(offset + 100 + i) +
                "\"/></p>";
    return text + "</r>";
}
} // namespace

TEST(kXmlThreads, ReadersOfOneDocumentFindTheirElements)
{
    kXml xml = kNULL;
    ASSERT_EQ(kXml_FromText(&xml, Document(0).c_str(), kNULL), kOK);
    std::vector<kXmlItem> parents;
    for (kXmlItem p = kXml_FirstChild(xml, kXml_Root(xml)); p; p = kXml_NextSibling(xml, p))
        parents.push_back(p);

    std::vector<int> wrong(4, 0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            for (int pass = 0; pass < 200; ++pass)
                for (size_t i = 0; i < parents.size(); ++i)
                {
                    const size_t at = (i * (t + 1) + pass) % parents.size();
                    wrong[t] += IdAt(xml, parents[at], "y") != (k32s)(100 + at);
                    wrong[t] += IdAt(xml, parents[at], "x") != (k32s)at;
                }
        });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    kObject_Destroy(xml);
}

TEST(kXmlThreads, LookupsAfterAnotherThreadsChangeSeeIt)
{
    kXml xml = kNULL;
    ASSERT_EQ(kXml_FromText(&xml, Document(0).c_str(), kNULL), kOK);
    kXmlItem first = kXml_FirstChild(xml, kXml_Root(xml));
    EXPECT_EQ(IdAt(xml, first, "x"), 0);

    std::thread([&] { EXPECT_EQ(kXml_DeleteItem(xml, kXml_Child(xml, first, "x")), kOK); }).join();
    EXPECT_EQ(IdAt(xml, first, "x"), -1);
    EXPECT_EQ(IdAt(xml, first, "y"), 100);

    kObject_Destroy(xml);
    std::thread([&] { ASSERT_EQ(kXml_FromText(&xml, Document(1000).c_str(), kNULL), kOK); }).join();
    EXPECT_EQ(IdAt(xml, kXml_FirstChild(xml, kXml_Root(xml)), "x"), 1000);
    kObject_Destroy(xml);
}

namespace
{
// One element of 200 children and 200 attributes, child i named "c<i>", attribute i "a<i>" with value i.
std::string WideDocument()
{
    std::string text = "<r";
    for (int i = 0; i < 200; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += ">";
    for (int i = 0; i < 200; ++i)
        text += "<c" + std::to_string(i) + "/>";
    return text + "</r>";
}
} // namespace

// Threads that walk one element's children and attributes by index at once, each in its own order, and look its
// attributes up by name, each get the items at their indexes.
TEST(kXmlThreads, IndexWalksOfOneElementGiveEachThreadItsItems)
{
    kXml xml = kNULL;
    ASSERT_EQ(kXml_FromText(&xml, WideDocument().c_str(), kNULL), kOK);
    const kXmlItem root = kXml_Root(xml);

    std::vector<int> wrong(4, 0);
    std::vector<std::thread> walkers;
    for (int t = 0; t < 4; ++t)
        walkers.emplace_back([&, t] {
            for (int pass = 0; pass < 20; ++pass)
                for (kSize i = 0; i < kXml_ChildCount(xml, root); ++i)
                {
                    const kSize at = t % 2 ? i : 199 - i;
                    const std::string child = "c" + std::to_string(at), attr = "a" + std::to_string(at);
                    wrong[t] += child != kXml_ItemName(xml, kXml_ChildAt(xml, root, at));
                    wrong[t] += attr != kXml_AttrNameAt(xml, root, at);
                    k32s value = -1;
                    wrong[t] += kXml_Attr32s(xml, root, attr.c_str(), &value) != kOK || value != (k32s)at;
                }
        });
    for (std::thread& walker : walkers)
        walker.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    kObject_Destroy(xml);
}

// A thread in the middle of an index walk sees the children and attributes as another thread left them.
TEST(kXmlThreads, IndexWalksAfterAnotherThreadsChangeSeeIt)
{
    kXml xml = kNULL;
    ASSERT_EQ(kXml_FromText(&xml, WideDocument().c_str(), kNULL), kOK);
    const kXmlItem root = kXml_Root(xml);
    k32s value = -1;
    for (kSize i = 0; i <= 100; ++i)
    {
        kXml_ChildAt(xml, root, i);
        kXml_AttrNameAt(xml, root, i);
        kXml_Attr32s(xml, root, ("a" + std::to_string(i)).c_str(), &value);
    }

    std::thread([&] {
        EXPECT_EQ(kXml_DeleteItem(xml, kXml_ChildAt(xml, root, 50)), kOK);
        EXPECT_EQ(kXml_DeleteAttr(xml, root, "a50"), kOK);
        EXPECT_EQ(kXml_AddItem(xml, root, "added", kNULL), kOK);
        EXPECT_EQ(kXml_SetAttrText(xml, root, "added", "7"), kOK);
    }).join();
    EXPECT_STREQ(kXml_ItemName(xml, kXml_ChildAt(xml, root, 100)), "c101");
    EXPECT_STREQ(kXml_AttrNameAt(xml, root, 100), "a101");
    EXPECT_EQ(kXml_ChildCount(xml, root), 200u);
    EXPECT_EQ(kXml_AttrCount(xml, root), 200u);
    EXPECT_STREQ(kXml_ItemName(xml, kXml_ChildAt(xml, root, 199)), "added");
    EXPECT_FALSE(kXml_AttrExists(xml, root, "a50"));
    EXPECT_EQ(kXml_Attr32s(xml, root, "added", &value), kOK);
    EXPECT_EQ(value, 7);
    kObject_Destroy(xml);
}
