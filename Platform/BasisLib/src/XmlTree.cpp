// The whole tree of a document as text (BasisTest/kXmlTree.h).
#include "Xml.h"

#include <BasisTest/kXmlTree.h>

#include <new>
#include <string>

using namespace BasisLib;

namespace
{
// Keeps printable ASCII as it is and writes other bytes, and the backslash itself, as \x with two
// hex digits: a newline becomes \x0A, so a value cannot break the one-line-per-entry layout.
// Escaping the backslash keeps literal text apart from an escape.
void Append(std::string& out, const kChar* text)
{
    static const char digits[] = "0123456789ABCDEF";
    // Read as unsigned, since a negative char would give a negative index into digits.
    for (const unsigned char* at = (const unsigned char*)text; *at; ++at)
    {
        if (*at < 0x20 || *at >= 0x7F || *at == '\\')
            out.append("\\x").append(1, digits[*at >> 4]).append(1, digits[*at & 0xF]);
        else
            out += (char)*at;
    }
}

void Line(std::string& out, unsigned depth, const char* kind)
{
    out.append(2 * (size_t)depth, ' ').append(kind);
}

void Node(std::string& out, pugi::xml_node node, unsigned depth)
{
    switch (node.type())
    {
    case pugi::node_element:
        Line(out, depth, "element ");
        Append(out, node.name());
        for (pugi::xml_attribute attr = node.first_attribute(); Exists(attr); attr = attr.next_attribute())
        {
            out += '\n';
            Line(out, depth + 1, "@");
            Append(out, attr.name());
            out += '=';
            Append(out, attr.value());
        }
        // pugixml can store an element's first text in the element itself. It is printed one level
        // deeper, just as a separate text child would be.
        if (*node.value())
        {
            out += '\n';
            Line(out, depth + 1, "text ");
            Append(out, node.value());
        }
        break;
    case pugi::node_pcdata:
        Line(out, depth, "text ");
        Append(out, node.value());
        break;
    case pugi::node_cdata:
        Line(out, depth, "cdata ");
        Append(out, node.value());
        break;
    case pugi::node_pi:
        Line(out, depth, "pi ");
        Append(out, node.name());
        out += ' ';
        Append(out, node.value());
        break;
    // Only the presence of a comment is shown, not its text.
    case pugi::node_comment: Line(out, depth, "comment"); break;
    default: Line(out, depth, "other"); break;
    }
    out += '\n';
}
} // namespace

kStatus BasisTest_XmlTree(kXml xml, kString text)
{
    std::string out;
    unsigned depth = 0;
    const pugi::xml_node document = Document(xml);

    try
    {
        // Document order, without recursion: deep documents must not exhaust the stack.
        for (pugi::xml_node node = document.first_child(); node;)
        {
            Node(out, node, depth);
            pugi::xml_node next = node.first_child();
            if (next)
                ++depth;
            // Without a child, climb until some ancestor has a next sibling. For <a><b/></a>, b at
            // depth 1 has none, so the walk returns to a at depth 0, then reaches the document and
            // ends with next empty. Breaking before the decrement keeps the unsigned depth from
            // wrapping.
            while (!next && node)
            {
                next = node.next_sibling();
                if (!next)
                {
                    node = node.parent();
                    if (node == document)
                        break;
                    --depth;
                }
            }
            node = next;
        }
    }
    catch (const std::bad_alloc&)
    {
        // Growing the string may throw; the caller gets a status instead and text is not set.
        return kERROR_MEMORY;
    }
    return kString_Set(text, out.c_str());
}
