/*
 * Pins down what Compare treats as equal and how it words the first difference it meets. A table
 * of text pairs is parsed into Node trees and compared case by case; separate tests cover elements
 * taken from kXml documents, a missing element, and very deep or wide input. An empty result means
 * equal, and any other result is matched letter for letter, so a changed message breaks these
 * tests.
 */
#include <ConfigCorpus/Compare.h>

#include <gtest/gtest.h>

using ConfigCorpus::Compare;
using ConfigCorpus::Parse;

namespace
{
struct Case
{
    const char* what;
    const char* expected;
    const char* actual;
    const char* difference; // empty: the two are equal
};

// Numbers are expected to match by value, also inside comma-separated lists, so 5000000000 equals
// 5e+09 and "2,5.50,7" equals "2,5.5,7". Words and hexadecimal stay plain text: "true" is not 1
// and "0x10" is not 16. Attribute order is free, child order is not. Paths carry no rank, so a
// difference below the second B still reads /A/B/C/D.
const Case cases[] = {
    {"the same element", "<A x='1'><B>2</B><C/></A>", "<A x='1'><B>2</B><C/></A>", ""},
    {"attribute order", "<A x='1' y='2'/>", "<A y='2' x='1'/>", ""},
    {"a number and its decimal form", "<A x='1'>1</A>", "<A x='1.0'>1.000000</A>", ""},
    {"exponent and plain forms", "<A>5000000000</A>", "<A>5e+09</A>", ""},
    {"lists of numbers", "<A options='2,5.50,7'>1,3</A>", "<A options='2,5.5,7'>1.0,3</A>", ""},
    {"blanks around a text", "<A>  text </A>", "<A>text</A>", ""},
    {"an empty and an absent text", "<A></A>", "<A/>", ""},
    {"a reordered child", "<A><B/><C/></A>", "<A><C/><B/></A>", "/A: element \"C\" where \"B\" was expected"},
    {"a changed attribute", "<A><B used='1'/></A>", "<A><B used='0'/></A>",
     "/A/B: attribute \"used\" is \"0\", expected \"1\""},
    {"a missing attribute", "<A x='1'/>", "<A/>", "/A: attribute \"x\" is missing"},
    {"an extra attribute", "<A/>", "<A x='1'/>", "/A: unexpected attribute \"x\""},
    {"a changed text", "<A><B>2</B></A>", "<A><B>2.5</B></A>", "/A/B: text \"2.5\", expected \"2\""},
    {"a missing child", "<A><B/><C/></A>", "<A><B/></A>", "/A: child \"C\" is missing"},
    {"an extra child", "<A><B/></A>", "<A><B/><C/></A>", "/A: unexpected child \"C\""},
    {"a list of another length", "<A>1,2</A>", "<A>1,2,3</A>", "/A: text \"1,2,3\", expected \"1,2\""},
    {"a boolean spelled out", "<A>1</A>", "<A>true</A>", "/A: text \"true\", expected \"1\""},
    {"a hexadecimal number", "<A>16</A>", "<A>0x10</A>", "/A: text \"0x10\", expected \"16\""},
    {"texts that are not numbers", "<A>abc</A>", "<A>abd</A>", "/A: text \"abd\", expected \"abc\""},
    {"a difference deep down", "<A><B><C><D>1</D></C></B><B><C><D>1</D></C></B></A>",
     "<A><B><C><D>1</D></C></B><B><C><D>2</D></C></B></A>", "/A/B/C/D: text \"2\", expected \"1\""},
};

class CompareCase : public ::testing::TestWithParam<Case>
{
};

TEST_P(CompareCase, FindsTheFirstDifferenceOrNone)
{
    const Case& c = GetParam();
    EXPECT_EQ(Compare(Parse(c.expected), Parse(c.actual)), c.difference) << c.what;
}

// Makes each row a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Documents, CompareCase, ::testing::ValuesIn(cases));

TEST(Compare, ReportsAMissingElementOfADocument)
{
    kXml xml = kNULL;
    ASSERT_EQ(kXml_FromText(&xml, "<A><B/></A>", kNULL), kOK);
    kXmlItem root = kXml_Root(xml);
    // The root has no child C, so the lookup yields no element, which Compare must report rather
    // than take for equal.
    EXPECT_EQ(Compare(xml, kXml_Child(xml, root, "B"), xml, kXml_Child(xml, root, "C")), "the element is missing");
    EXPECT_EQ(Compare(xml, kXml_Child(xml, root, "B"), xml, kXml_Child(xml, root, "B")), "");
    kObject_Destroy(xml);
}

// Documents far deeper and wider than a sensor's, as the fuzz targets make them: compared whole, with the
// difference found at its path, from texts and from documents alike.
TEST(Compare, ComparesDocumentsTwoHundredThousandLevelsDeepAndOfManyAttributes)
{
    // Deep enough that a walk recursing once per level would risk running out of stack.
    constexpr int levels = 200000;
    std::string deep, deepOther, deepPath;
    for (int i = 0; i < levels; ++i)
        deep += "<n>";
    // Added between the opening and the closing tags, so the extra element sits inside the
    // innermost n.
    deepOther = deep + "<m/>";
    for (int i = 0; i < levels; ++i)
    {
        deep += "</n>";
        deepOther += "</n>";
    }
    // One step short of the full depth, because the expected messages below add the last "/n"
    // themselves.
    for (int i = 0; i < levels - 1; ++i)
        deepPath += "/n";

    std::string wide = "<A", wideOther = "<A";
    for (int i = 0; i < 3000; ++i)
    {
        wide += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
        // Counts down from a2999 to a0, so both elements hold the same attributes in opposite
        // order.
        wideOther += " a" + std::to_string(2999 - i) + "='" + std::to_string(2999 - i) + "'";
    }
    // Copied before the closing "/>" is appended, while the tag is still open for one more
    // attribute.
    const std::string wideChanged = wideOther + " extra='1'/>";
    wide += "/>";
    wideOther += "/>";

    EXPECT_EQ(Compare(Parse(deep), Parse(deep)), "");
    EXPECT_EQ(Compare(Parse(deep), Parse(deepOther)), deepPath + "/n: unexpected child \"m\"");
    EXPECT_EQ(Compare(Parse(wide), Parse(wideOther)), "") << "attribute order";
    EXPECT_EQ(Compare(Parse(wide), Parse(wideChanged)), "/A: unexpected attribute \"extra\"");

    kXml first = kNULL, second = kNULL;
    ASSERT_EQ(kXml_FromText(&first, deep.c_str(), kNULL), kOK);
    ASSERT_EQ(kXml_FromText(&second, deepOther.c_str(), kNULL), kOK);
    EXPECT_EQ(Compare(first, kXml_Root(first), first, kXml_Root(first)), "");
    EXPECT_EQ(Compare(first, kXml_Root(first), second, kXml_Root(second)), deepPath + "/n: unexpected child \"m\"");
    kObject_Destroy(first);
    kObject_Destroy(second);
}
} // namespace
