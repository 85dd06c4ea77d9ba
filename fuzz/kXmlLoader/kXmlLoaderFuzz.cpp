// Loads arbitrary bytes as XML. A document that loads is walked (names, attributes by index and by name, typed
// values), saved, and must load again from what was saved as the same tree (every element, attribute, text, CDATA
// section and processing instruction, in order) that reads the same through the element calls, and a second save
// must write the same bytes as the first; a copy of its root reads as the root does. Anything else must fail
// cleanly.
#include <Basis/Data/kString.h>
#include <Basis/Data/kXml.h>
#include <BasisTest/kXmlTree.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Every element in document order, without recursion: deep documents must not exhaust the stack.
void Walk(kXml xml)
{
    kXmlItem item = kXml_Root(xml);
    kChar text[32];

    while (item)
    {
        k64f number = 0;
        kBool flag = 0;

        kXml_ItemName(xml, item);
        kXml_ItemText(xml, item, text, sizeof(text));
        kXml_Item64f(xml, item, &number);
        kXml_ItemBool(xml, item, &flag);
        for (kSize i = 0; i < kXml_AttrCount(xml, item) && i < 8; ++i)
        {
            k32s value = 0;
            kXml_Attr32s(xml, item, kXml_AttrNameAt(xml, item, i), &value);
            kXml_AttrTextAt(xml, item, i, text, sizeof(text));
        }

        kXmlItem next = kXml_FirstChild(xml, item);
        while (!next && item)
        {
            next = kXml_NextSibling(xml, item);
            if (!next)
                item = kXml_Parent(xml, item);
        }
        item = next;
    }
}

// What the element calls read below the element, every element in document order: its name, its text, and its
// attributes by index.
std::string Reading(kXml xml, kXmlItem top)
{
    std::string reading;
    kString text = kNULL;
    if (kString_Construct(&text, kNULL, kNULL) != kOK)
        abort();
    for (kXmlItem item = top; item;)
    {
        reading.append(kXml_ItemName(xml, item)).append(1, '\0');
        if (kXml_ItemString(xml, item, text) != kOK)
            abort();
        reading.append(kString_Chars(text)).append(1, '\0');
        for (kSize i = 0; i < kXml_AttrCount(xml, item); ++i)
        {
            if (kXml_AttrStringAt(xml, item, i, text) != kOK)
                abort();
            reading.append(kXml_AttrNameAt(xml, item, i)).append(1, '=').append(kString_Chars(text)).append(1, '\0');
        }
        reading.append(1, '\n');

        kXmlItem next = kXml_FirstChild(xml, item);
        while (!next && item && item != top)
        {
            next = kXml_NextSibling(xml, item);
            if (!next)
                item = kXml_Parent(xml, item);
        }
        item = next;
    }
    kObject_Destroy(text);
    return reading;
}

// The document's tree as text; aborts when it cannot be had.
kString Tree(kXml xml)
{
    kString text = kNULL;
    if (kString_Construct(&text, kNULL, kNULL) != kOK || BasisTest_XmlTree(xml, text) != kOK)
        abort();
    return text;
}

// The document's saved text; aborts when it cannot be saved.
kChar* Saved(kXml xml, kSize* size)
{
    kChar* saved = kNULL;
    if (kXml_SaveBytes(xml, &saved, size, kNULL) != kOK)
        abort();
    return saved;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kXml xml = kNULL, again = kNULL;

    if (kXml_LoadBytes(&xml, data, size, kNULL) != kOK)
        return 0;

    Walk(xml);
    kSize savedSize = 0, againSize = 0;
    kChar* saved = Saved(xml, &savedSize);
    if (kXml_LoadBytes(&again, saved, savedSize, kNULL) != kOK)
        abort(); // what was saved must load again

    kString tree = Tree(xml), againTree = Tree(again);
    if (!kString_Equals(tree, kString_Chars(againTree)))
        abort(); // as the same tree
    const std::string reading = Reading(xml, kXml_Root(xml));
    if (Reading(again, kXml_Root(again)) != reading)
        abort(); // that reads the same
    kChar* savedAgain = Saved(again, &againSize);
    if (againSize != savedSize || std::memcmp(saved, savedAgain, savedSize) != 0)
        abort(); // and is saved as the same bytes

    kXml copy = kNULL;
    kXmlItem copied = kNULL;
    if (kXml_Construct(&copy, kNULL) != kOK || kXml_CopyItem(copy, kNULL, kNULL, xml, kXml_Root(xml), &copied) != kOK ||
        Reading(copy, copied) != reading)
        abort(); // a copy reads as its source
    kObject_Destroy(copy);

    kMemFree(savedAgain);
    kObject_Destroy(againTree);
    kObject_Destroy(tree);
    kMemFree(saved);
    kObject_Destroy(again);
    kObject_Destroy(xml);
    return 0;
}
