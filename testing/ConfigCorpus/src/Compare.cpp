#include <ConfigCorpus/Compare.h>

#include <Basis/Data/kString.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ConfigCorpus
{
namespace
{
std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t comma = text.find(',', start);
        pieces.push_back(Trim(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            return pieces;
        start = comma + 1;
    }
}

// A decimal number and nothing else: no hexadecimal, infinity or NaN spellings.
bool ParseNumber(const std::string& piece, double& value)
{
    if (piece.empty() || piece.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(piece.c_str(), &end);
    return *end == '\0';
}

bool SameNumbers(const std::string& a, const std::string& b)
{
    std::vector<std::string> left = Split(a), right = Split(b);
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        double x = 0, y = 0;
        if (!ParseNumber(left[i], x) || !ParseNumber(right[i], y) || x != y)
            return false;
    }
    return true;
}

std::string Quoted(const std::string& text)
{
    return "\"" + (text.size() > 60 ? text.substr(0, 57) + "..." : text) + "\"";
}

std::string ItemString(kXml xml, kXmlItem item, kStatus (*get)(kXml, kXmlItem, kString))
{
    kString text = kNULL;
    std::string result;
    if (kString_Construct(&text, "", kNULL) == kOK && get(xml, item, text) == kOK)
        result = kString_Chars(text);
    kObject_Destroy(text);
    return result;
}

std::string CompareAt(const std::string& path, const Node& expected, const Node& actual)
{
    if (expected.name != actual.name)
        return path + ": element " + Quoted(actual.name) + " where " + Quoted(expected.name) + " was expected";
    std::string here = path + "/" + expected.name;
    for (const auto& [name, value] : expected.attributes)
    {
        const std::string* other = Attribute(actual, name);
        if (!other)
            return here + ": attribute " + Quoted(name) + " is missing";
        if (!SameValue(value, *other))
            return here + ": attribute " + Quoted(name) + " is " + Quoted(*other) + ", expected " + Quoted(value);
    }
    for (const auto& [name, value] : actual.attributes)
        if (!Attribute(expected, name))
            return here + ": unexpected attribute " + Quoted(name);
    if (!SameValue(expected.text, actual.text))
        return here + ": text " + Quoted(actual.text) + ", expected " + Quoted(expected.text);
    std::size_t common = std::min(expected.children.size(), actual.children.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        std::string difference = CompareAt(here, expected.children[i], actual.children[i]);
        if (!difference.empty())
            return difference;
    }
    if (expected.children.size() > common)
        return here + ": child " + Quoted(expected.children[common].name) + " is missing";
    if (actual.children.size() > common)
        return here + ": unexpected child " + Quoted(actual.children[common].name);
    return "";
}
} // namespace

Node ToNode(kXml xml, kXmlItem item)
{
    Node node;
    node.name = kXml_ItemName(xml, item);
    for (kSize i = 0; i < kXml_AttrCount(xml, item); ++i)
    {
        const kChar* name = kXml_AttrNameAt(xml, item, i);
        kString value = kNULL;
        std::string text;
        if (kString_Construct(&value, "", kNULL) == kOK && kXml_AttrString(xml, item, name, value) == kOK)
            text = kString_Chars(value);
        kObject_Destroy(value);
        node.attributes.emplace_back(name, text);
    }
    node.text = ItemString(xml, item, kXml_ItemString);
    for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
        node.children.push_back(ToNode(xml, child));
    return node;
}

Node Parse(const std::string& text)
{
    kXml xml = kNULL;
    Node node;
    if (kXml_FromText(&xml, text.c_str(), kNULL) == kOK)
        node = ToNode(xml, kXml_Root(xml));
    else
        ADD_FAILURE() << "not XML: " << text;
    kObject_Destroy(xml);
    return node;
}

bool SameValue(const std::string& a, const std::string& b)
{
    std::string left = Trim(a), right = Trim(b);
    return left == right || SameNumbers(left, right);
}

std::string Compare(const Node& expected, const Node& actual)
{
    return CompareAt("", expected, actual);
}

std::string Compare(kXml expectedXml, kXmlItem expected, kXml actualXml, kXmlItem actual)
{
    if (!expected || !actual)
        return expected ? "the element is missing" : "an element is present where none was expected";
    return Compare(ToNode(expectedXml, expected), ToNode(actualXml, actual));
}

const std::string* Attribute(const Node& node, const std::string& name)
{
    for (const auto& attribute : node.attributes)
        if (attribute.first == name)
            return &attribute.second;
    return nullptr;
}
} // namespace ConfigCorpus
