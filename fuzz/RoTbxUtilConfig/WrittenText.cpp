/*
 * Judges a tool's texts as they come out in saved bytes, not as they stand in the manifest's tree.
 * The entries are copied under one root, saved, and parsed again by a second library, whose walk
 * passes each string through iconv and a range check. The tool's name is not in that copy and is
 * checked by itself. Bad text gives false, while a failure to build, save or parse the copy
 * aborts.
 */
#include "WrittenText.h"

#include <RoApi/Object.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <vector>

namespace RoTbxUtilFuzz
{
namespace
{
bool IsXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

bool IsXmlText(const std::string& text)
{
    static iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
    // UTF-8 spends at least one byte on each character, so the output cannot run out of room; the
    // extra element keeps the buffer non-empty for an empty text.
    std::vector<char32_t> codes(text.size() + 1);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = (char*)codes.data();
    size_t outLeft = codes.size() * sizeof(char32_t);

    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder, &in, &inLeft, &out, &outLeft) == (size_t)-1 || inLeft != 0)
        return false;
    // Counts the characters by the room used up: a two-byte "\xC3\xA9" gets 12 bytes of room,
    // leaves 8, and so counts as 1.
    const size_t count = (codes.size() * sizeof(char32_t) - outLeft) / sizeof(char32_t);
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsXmlCharacter(codes[i]))
            return false;
    }
    return true;
}

// Every name, value and attribute of the nodes below the document, walked by pugixml without recursion.
struct TextWalker : pugi::xml_tree_walker
{
    bool for_each(pugi::xml_node& node) override
    {
        allText = allText && IsXmlText(node.name()) && IsXmlText(node.value());
        for (pugi::xml_attribute attribute : node.attributes())
            allText = allText && IsXmlText(attribute.name()) && IsXmlText(attribute.value());
        // Returning false ends the traversal at the first bad text.
        return allText;
    }

    bool allText = true;
};
} // namespace

bool WritesXmlText(kXml manifest, kXmlItem app, const std::string& name)
{
    Ro::Object<kObject> entries;
    kXmlItem copies = kNULL;
    kByte* saved = kNULL;
    kSize size = 0;

    if (kXml_Construct(&entries, kNULL) != kOK || kXml_AddItem(entries.Get(), kNULL, "Entries", &copies) != kOK)
        abort();
    for (kXmlItem platform = kXml_FirstChild(manifest, app); platform; platform = kXml_NextSibling(manifest, platform))
    {
        for (kXmlItem entry = kXml_FirstChild(manifest, platform); entry; entry = kXml_NextSibling(manifest, entry))
        {
            if (kXml_CopyItem(entries.Get(), copies, kNULL, manifest, entry, kNULL) != kOK)
                abort();
        }
    }
    if (kXml_SaveBytes(entries.Get(), &saved, &size, kAlloc_App()) != kOK)
        abort();

    pugi::xml_document document;
    // parse_full keeps the comments and processing instructions that pugixml drops by default, so
    // the walker sees them too. load_buffer copies the bytes, which is why they can be freed
    // straight after.
    const bool read = document.load_buffer(saved, size, pugi::parse_full, pugi::encoding_utf8);
    kAlloc_Free(kAlloc_App(), saved);
    if (!read)
    {
        fprintf(stderr, "RoTbxUtilConfig: a tool's file entries, saved, do not read again\n");
        abort();
    }
    TextWalker walker;
    document.traverse(walker);
    return IsXmlText(name) && walker.allText;
}
} // namespace RoTbxUtilFuzz
