/*
 * Parses the input up to its first zero byte, tries one to three random edits on the tree and
 * saves it into the caller's buffer. The choices come from one generator, so the same input and
 * seed repeat the same edits. If no edit applies, or the saved text is empty or exceeds maxSize,
 * libFuzzer mutates the still unchanged data instead.
 */
#include "RoXmlMutator.h"

#include <Basis/Basis.h>
#include <Basis/Data/kXml.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

// libFuzzer's own mutation; the replay program (no libFuzzer) never calls the mutator.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) __attribute__((weak));

namespace
{
const std::vector<std::string>& BoundaryTexts()
{
    static const std::vector<std::string> texts = {
        "", "-1", "0", "1", "2147483648", "4294967295", "4294967296", "18446744073709551616",
        "-9223372036854775809", "1e309", "-1e309", "nan", "inf", "-0", "0x10", " 7 ", "1,,2", ",", "true",
        std::string(65536, '9'), std::string(65536, 'a')};
    return texts;
}

// Every element in document order, without recursion (inputs may nest deeply).
std::vector<kXmlItem> Collect(kXml xml)
{
    std::vector<kXmlItem> items;
    std::vector<kXmlItem> pending = {kXml_Root(xml)};
    while (!pending.empty())
    {
        kXmlItem item = pending.back();
        pending.pop_back();
        items.push_back(item);
        std::vector<kXmlItem> children;
        for (kXmlItem child = kXml_FirstChild(xml, item); child; child = kXml_NextSibling(xml, child))
            children.push_back(child);
        // Pushed in reverse so that the first child is popped first: children a, b go on as b, a.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return items;
}

kXmlItem PreviousSibling(kXml xml, kXmlItem item)
{
    // Stays kNULL when item is the first child, which makes the move in Change refuse.
    kXmlItem previous = kNULL;
    for (kXmlItem at = kXml_FirstChild(xml, kXml_Parent(xml, item)); at && at != item; at = kXml_NextSibling(xml, at))
        previous = at;
    return previous;
}

// One structural change of the document; false when the chosen change does not apply.
bool Change(kXml xml, std::mt19937& random)
{
    // Collected anew for each change, since an earlier one may have deleted items. The modulo
    // below needs a non-empty list, which the caller's root check provides.
    const std::vector<kXmlItem> items = Collect(xml);
    kXmlItem item = items[random() % items.size()];
    kXmlItem parent = kXml_Parent(xml, item);
    const std::string& boundary = BoundaryTexts()[random() % BoundaryTexts().size()];
    const kSize attrCount = kXml_AttrCount(xml, item);
    const kChar* attr = attrCount ? kXml_AttrNameAt(xml, item, random() % attrCount) : kNULL;

    switch (random() % 6)
    {
    case 0:
        // An item without a parent is never dropped.
        return parent && kXml_DeleteItem(xml, item) == kOK;
    case 1:
        return parent && kXml_CopyItem(xml, parent, kXml_NextSibling(xml, item), xml, item, kNULL) == kOK;
    case 2:
    {
        kXmlItem previous = parent ? PreviousSibling(xml, item) : kNULL;
        // Moving is copying, then deleting the original: a, b becomes b, a, b and then b, a. A
        // failed copy leaves the original in place.
        return previous && kXml_CopyItem(xml, parent, previous, xml, item, kNULL) == kOK &&
               kXml_DeleteItem(xml, item) == kOK;
    }
    case 3:
        return kXml_ChildCount(xml, item) == 0 && kXml_SetItemText(xml, item, boundary.c_str()) == kOK;
    case 4:
        // The name is copied first because attr comes from the document being edited.
        return attr && kXml_SetAttrText(xml, item, std::string(attr).c_str(), boundary.c_str()) == kOK;
    default:
        return attr && kXml_DeleteAttr(xml, item, std::string(attr).c_str()) == kOK;
    }
}
} // namespace

size_t RoXmlMutate(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::mt19937 random(seed);
    // The input need not end in a zero byte, so strnlen bounds the search by size.
    std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    kXml xml = kNULL;

    if (random() % 4 == 0 || kXml_FromText(&xml, text.c_str(), kNULL) != kOK || !kXml_Root(xml))
    {
        kObject_Destroy(xml);
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    bool changed = false;
    for (unsigned count = 1 + random() % 3, i = 0; i < count; ++i)
        changed |= Change(xml, random);

    void* bytes = kNULL;
    kSize written = 0;
    size_t result = 0;
    if (changed && kXml_SaveBytes(xml, &bytes, &written, kNULL) == kOK && written <= maxSize)
    {
        memcpy(data, bytes, written);
        result = written;
    }
    kAlloc_Free(kAlloc_App(), bytes);
    kObject_Destroy(xml);
    return result ? result : LLVMFuzzerMutate(data, size, maxSize);
}
