// Reading a document's text into the tree. The encoding is the document's own: a byte order mark, UTF-16 or
// UTF-32 without one, or a declared ISO-8859-1 ("latin1"), else UTF-8; the tree holds UTF-8 whatever it was.
// Bytes that are not valid UTF-8 in a UTF-8 document are kept as they are, so that they are written back as
// they came. What the parser would lose or change without a word is refused instead, as a malformed document: a
// reference to character 0, which would cut its text or attribute there, and a UTF-16 or UTF-32 unit that is no
// character.
#include "Xml.h"
#include "XmlObserver.h"

#include <cstring>

using namespace BasisLib;

namespace
{
// Comments and processing instructions are kept where they stand, so that a document written back keeps them and
// its texts around them; DOCTYPE is skipped and only the predefined entities and character references are
// expanded, so nothing outside the text is read. XML declarations are read so that one inside an element is
// refused as the parser refuses it (skipped, it would leave the texts around it apart, which a write joins); those
// outside the root are let go, since the document is written under a declaration of its own. An element's text that comes first is kept in the element itself
// rather than in a text node of its own (half the nodes of a sensor's document, every value read one node nearer):
// the writers and the printer treat it as that node.
constexpr unsigned parseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration | pugi::parse_embed_pcdata;

// Whether the characters at `at` (just past a "&#") complete a character reference that the parser reads as
// character 0: "x" and hexadecimal digits, or decimal digits, then ";", the number taken modulo 2^32 as the parser
// takes it ("&#0;", "&#x00;", "&#4294967296;"). Anything else ("&#;", "&#X0;", no ";") it leaves as it is.
bool IsZeroReference(const char* at, const char* end)
{
    const bool hex = at < end && *at == 'x';
    at += hex ? 1 : 0;
    if (at == end || *at == ';')
        return false;
    k32u value = 0;
    for (; at < end; ++at)
    {
        const unsigned char c = (unsigned char)*at;
        if (c == ';')
            return value == 0;
        if (c >= '0' && c <= '9')
            value = value * (hex ? 16 : 10) + (c - '0');
        else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f')
            value = value * 16 + ((c | ' ') - 'a' + 10);
        else
            return false;
    }
    return false;
}

bool HoldsZeroReference(const char* text, const char* end)
{
    for (const char* at = text; (at = (const char*)std::memchr(at, '&', (size_t)(end - at))) != nullptr; ++at)
    {
        if (end - at > 2 && at[1] == '#' && IsZeroReference(at + 2, end))
            return true;
    }
    return false;
}

bool HoldsZeroReference(const char* text)
{
    return HoldsZeroReference(text, text + std::strlen(text));
}

// Whether a text or an attribute of the document, read with its references as they stand, refers to character 0.
bool RefersToZero(const void* data, kSize size)
{
    pugi::xml_document raw;
    if (!raw.load_buffer(data, size, parseOptions & ~pugi::parse_escapes, pugi::encoding_auto))
        return false;
    for (pugi::xml_node node = raw.first_child(); node;)
    {
        if (node.type() == pugi::node_pcdata && HoldsZeroReference(node.value()))
            return true;
        if (IsElement(node))
        {
            if (HoldsZeroReference(node.value()))
                return true;
            for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
            {
                if (HoldsZeroReference(attr.value()))
                    return true;
            }
        }
        // Document order, without recursion.
        pugi::xml_node next = node.first_child();
        while (!next && node)
        {
            next = node.next_sibling();
            if (!next)
                node = node.parent();
        }
        node = next;
    }
    return false;
}

// Whether UTF-16 or UTF-32 text (units of that size, in that byte order) holds a unit that is no character: half
// of a surrogate pair without its other half, or in UTF-32 a surrogate or a value past U+10FFFF. The reader would
// drop the first and change the others.
bool HoldsNonCharacterUnit(const unsigned char* data, kSize size, unsigned unitSize, bool bigEndian)
{
    bool highBefore = false;
    for (kSize at = 0; at + unitSize <= size; at += unitSize)
    {
        k32u unit = 0;
        for (unsigned i = 0; i < unitSize; ++i)
            unit |= (k32u)data[at + i] << 8 * (bigEndian ? unitSize - 1 - i : i);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (unitSize == 4 ? high || low || unit > 0x10FFFF : low != highBefore)
            return true;
        highBefore = high;
    }
    return highBefore;
}
} // namespace

namespace BasisLib
{
kStatus ParseDocument(pugi::xml_document& document, const void* data, kSize size)
{
    ObserveXml(false, data, size);
    const pugi::xml_parse_result result = document.load_buffer(data, size, parseOptions, pugi::encoding_auto);

    // A document has exactly one root element.
    const pugi::xml_node root = FirstElement(document);
    bool sound = result && root && !NextElement(root);

    const pugi::xml_encoding encoding = result.encoding;
    const unsigned unitSize = encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be   ? 2
                              : encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be ? 4
                                                                                                           : 1;
    if (sound && unitSize > 1)
        sound = !HoldsNonCharacterUnit((const unsigned char*)data, size, unitSize,
                                       encoding == pugi::encoding_utf16_be || encoding == pugi::encoding_utf32_be);
    // The text itself is looked at first: a reference to 0 in it is rare, and then the texts are looked at.
    if (sound && (unitSize > 1 || HoldsZeroReference((const char*)data, (const char*)data + size)))
        sound = !RefersToZero(data, size);

    // A document that failed is left empty.
    if (!sound)
    {
        document.reset();
        return result.status == pugi::status_out_of_memory ? kERROR_MEMORY : kERROR_FORMAT;
    }
    for (pugi::xml_node node = document.first_child(); node;)
    {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_declaration)
            document.remove_child(node);
        node = next;
    }
    return kOK;
}
} // namespace BasisLib
