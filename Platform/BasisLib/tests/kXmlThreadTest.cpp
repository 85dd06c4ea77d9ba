// kXml lookups from several threads: readers of one document at once each find the right elements, and a
// thread that looked before another changed the document finds the elements as they stand afterwards.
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
