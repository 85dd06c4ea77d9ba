#include <ConfigCorpus/Compare.h>

#include <Basis/Data/kString.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// The elements' names down to a pair being compared, made into a path ("/A/B") only for a difference.
std::string PathOf(const std::vector<const std::string*>& names)
{
    std::string path;
    for (const std::string* name : names)
        path += "/" + *name;
    return path;
}

// The first attribute of each name of a node: looked up in place among a few, by hash among many.
class Attributes
{
public:
    explicit Attributes(const Node& node) : node_(node)
    {
        if (node.attributes.size() > inPlace)
        {
            for (const auto& [name, value] : node.attributes)
                byName_.emplace(name, &value);
        }
    }

    const std::string* Find(const std::string& name) const
    {
        if (node_.attributes.size() <= inPlace)
            return Attribute(node_, name);
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : found->second;
    }

private:
    static constexpr std::size_t inPlace = 16;
    const Node& node_;
    std::unordered_map<std::string_view, const std::string*> byName_;
};

// What differs in a pair, and whether it is told at the parent's path (an element of another name) or at the
// pair's own; nothing differs when `what` is empty.
struct Difference
{
    bool atParent = false;
    std::string what;
};

// What differs of a pair itself: name, attributes, text.
Difference CompareOwn(const Node& expected, const Node& actual)
{
    if (expected.name != actual.name)
        return {true, "element " + Quoted(actual.name) + " where " + Quoted(expected.name) + " was expected"};
    const Attributes expectedAttributes(expected), actualAttributes(actual);
    for (const auto& attribute : expected.attributes)
    {
        const std::string& name = attribute.first;
        const std::string* other = actualAttributes.Find(name);
        if (!other)
            return {false, "attribute " + Quoted(name) + " is missing"};
        // A name the element repeats is compared by its first value, as it is looked up.
        const std::string& value = *expectedAttributes.Find(name);
        if (!SameValue(value, *other))
            return {false, "attribute " + Quoted(name) + " is " + Quoted(*other) + ", expected " + Quoted(value)};
    }
    for (const auto& attribute : actual.attributes)
        if (!expectedAttributes.Find(attribute.first))
            return {false, "unexpected attribute " + Quoted(attribute.first)};
    if (!SameValue(expected.text, actual.text))
        return {false, "text " + Quoted(actual.text) + ", expected " + Quoted(expected.text)};
    return {};
}

// A child one of the two has beyond those they both have.
Difference CompareChildCounts(const Node& expected, const Node& actual)
{
    const std::size_t common = std::min(expected.children.size(), actual.children.size());
    if (expected.children.size() > common)
        return {false, "child " + Quoted(expected.children[common].name) + " is missing"};
    if (actual.children.size() > common)
        return {false, "unexpected child " + Quoted(actual.children[common].name)};
    return {};
}

// The element's name, attributes and text, read through `text` (a string the caller made).
void ReadElement(kXml xml, kXmlItem item, kString text, Node& node)
{
    const auto read = [&](kStatus status) { return status == kOK ? std::string(kString_Chars(text)) : std::string(); };

    node.name = kXml_ItemName(xml, item);
    const kSize count = kXml_AttrCount(xml, item);
    for (kSize i = 0; i < count; ++i)
    {
        node.attributes.emplace_back(kXml_AttrNameAt(xml, item, i), read(kXml_AttrStringAt(xml, item, i, text)));
    }
    node.text = read(kXml_ItemString(xml, item, text));
}
} // namespace

Node::~Node()
{
    // Descendants are released from a list, one level after another, rather than by nested destructors, so that
    // a deep tree does not exhaust the stack.
    std::vector<Node> pending;
    for (Node& child : children)
        pending.push_back(std::move(child));
    children.clear();
    while (!pending.empty())
    {
        Node last = std::move(pending.back());
        pending.pop_back();
        for (Node& child : last.children)
            pending.push_back(std::move(child));
        last.children.clear();
    }
}

Node ToNode(kXml xml, kXmlItem item)
{
    // Walked from a list, not the call stack, so that a deep document is read too.
    Node root;
    std::vector<std::pair<kXmlItem, Node*>> pending{{item, &root}};
    kString text = kNULL;

    if (kString_Construct(&text, "", kNULL) != kOK)
    {
        ADD_FAILURE() << "no string to read the texts into";
        return root;
    }
    while (!pending.empty())
    {
        const auto [element, node] = pending.back();
        pending.pop_back();
        ReadElement(xml, element, text, *node);

        // Every child is in place before any is pointed at, so the pointers stay valid.
        std::size_t count = 0;
        for (kXmlItem child = kXml_FirstChild(xml, element); child; child = kXml_NextSibling(xml, child))
            ++count;
        node->children.resize(count);
        std::size_t i = 0;
        for (kXmlItem child = kXml_FirstChild(xml, element); child; child = kXml_NextSibling(xml, child))
            pending.emplace_back(child, &node->children[i++]);
    }
    kObject_Destroy(text);
    return root;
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
    // Pairs in document order, each before its children, and after them the check of the children's counts (a
    // difference inside a common child comes first). Taken from a list rather than the call stack, so that deep
    // trees compare too; the names down to each pair are kept as a list and made into a path for a difference.
    struct Pending
    {
        const Node* expected;
        const Node* actual;
        std::size_t depth; // of the pair's parent
        bool counts;       // the check of the pair's children's counts
    };
    std::vector<Pending> pending{{&expected, &actual, 0, false}};
    std::vector<const std::string*> names;

    while (!pending.empty())
    {
        const Pending next = pending.back();
        pending.pop_back();
        names.resize(next.depth);
        const Difference difference = next.counts ? CompareChildCounts(*next.expected, *next.actual)
                                                  : CompareOwn(*next.expected, *next.actual);
        if (!difference.what.empty())
        {
            const std::string path = PathOf(names);
            return (difference.atParent ? path : path + "/" + next.expected->name) + ": " + difference.what;
        }
        if (next.counts)
            continue;

        pending.push_back({next.expected, next.actual, next.depth, true});
        const std::size_t common = std::min(next.expected->children.size(), next.actual->children.size());
        for (std::size_t i = common; i-- > 0;)
            pending.push_back({&next.expected->children[i], &next.actual->children[i], next.depth + 1, false});
        names.push_back(&next.expected->name);
    }
    return "";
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
