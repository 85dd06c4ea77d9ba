// Loads arbitrary bytes as XML. A document that loads is walked (names, attributes, typed values),
// saved, and must load again from what was saved; anything else must fail cleanly.
#include <Basis/Data/kXml.h>

#include <cstdint>
#include <cstdlib>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kXml xml = kNULL, again = kNULL;
    kChar* saved = kNULL;
    kSize savedSize = 0;

    if (kXml_LoadBytes(&xml, data, size, kNULL) != kOK)
        return 0;

    Walk(xml);
    if (kXml_SaveBytes(xml, &saved, &savedSize, kNULL) != kOK || kXml_LoadBytes(&again, saved, savedSize, kNULL) != kOK)
        abort(); // what was saved must load again

    kMemFree(saved);
    kObject_Destroy(again);
    kObject_Destroy(xml);
    return 0;
}
