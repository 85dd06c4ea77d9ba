// The structural comparison of configuration documents: element names and child order are checked,
// attribute order is ignored, and texts (element texts and attribute values) are compared as numbers when
// both are numbers or comma-separated lists of numbers ("1" equals "1.0" and "2,5.50" equals "2,5.5"),
// otherwise as text with surrounding blanks ignored.
#ifndef CONFIG_CORPUS_COMPARE_H
#define CONFIG_CORPUS_COMPARE_H

#include <Basis/Basis.h>
#include <Basis/Data/kXml.h>

#include <string>
#include <utility>
#include <vector>

namespace ConfigCorpus
{
// One element of a document, as the comparison sees it. Released without nesting, so a deep tree is too.
struct Node
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes; // in document order
    std::string text;
    std::vector<Node> children; // elements only

    Node() = default;
    Node(const Node&) = default;
    Node(Node&&) = default;
    Node& operator=(const Node&) = default;
    Node& operator=(Node&&) = default;
    ~Node();
};

// The element and everything below it. Documents of any depth are read, compared and released.
Node ToNode(kXml xml, kXmlItem item);
// The root of an XML text; a text that does not parse fails the calling test and gives an empty node.
Node Parse(const std::string& text);

// True when the two texts hold the same value: equal once trimmed, or the same numbers.
bool SameValue(const std::string& a, const std::string& b);

// Empty when the two elements are equal; otherwise the path of the first difference and what differs
// ("/Configuration/Output/Ethernet: attribute "used" is missing").
std::string Compare(const Node& expected, const Node& actual);
std::string Compare(kXml expectedXml, kXmlItem expected, kXml actualXml, kXmlItem actual);

// The attribute's value, or null when the node has none of that name.
const std::string* Attribute(const Node& node, const std::string& name);
} // namespace ConfigCorpus

#endif
