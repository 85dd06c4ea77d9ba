// Re-decoration of written configuration documents with the attributes the sensor owns.
#include <RoFakeSensor/RoConfigSimulator.h>
#include <Basis/Utils/kMemory.h>

#include <SensorEmulator/ConfigDecoration.h>

#include <cstring>
#include <memory>

namespace
{
struct XmlDeleter
{
    void operator()(void* xml) const { kObject_Destroy((kXml)xml); }
};
typedef std::unique_ptr<void, XmlDeleter> XmlHandle;

std::string AttrText(kXml xml, kXmlItem item, const char* name)
{
    kString text = kNULL;
    std::string result;

    if (kSuccess(kString_Construct(&text, kNULL, kNULL)) && kSuccess(kXml_AttrString(xml, item, name, text)))
        result = kString_Chars(text);
    kObject_Destroy(text);
    return result;
}

// Siblings of one kind: the same name and the same "type" (a parameter's class), so that a writer that puts
// its typed parameters before the unclassed elements it carries still meets each at its own counterpart.
bool SameKind(kXml xml, kXmlItem item, const char* name, const std::string& type)
{
    if (strcmp(kXml_ItemName(xml, item), name) != 0)
        return false;
    if (!kXml_AttrExists(xml, item, "type"))
        return type.empty();
    kChar text[64];
    const kStatus status = kXml_AttrText(xml, item, "type", text, sizeof(text));
    return status == kERROR_INCOMPLETE ? AttrText(xml, item, "type") == type : kSuccess(status) && type == text;
}

// The child of master's item that stands where `child` stands among written's children of its kind, else of its
// name; for an element the master has fewer of (one the model added), the master's first of that name.
kXmlItem Counterpart(kXml written, kXmlItem writtenParent, kXmlItem child, kXml master, kXmlItem masterParent)
{
    const char* name = kXml_ItemName(written, child);
    const std::string type =
        kXml_AttrExists(written, child, "type") ? AttrText(written, child, "type") : std::string();
    kSize ofKind = 0, ofName = 0;

    for (kXmlItem it = kXml_FirstChild(written, writtenParent); it != child; it = kXml_NextSibling(written, it))
    {
        ofKind += SameKind(written, it, name, type) ? 1 : 0;
        ofName += strcmp(kXml_ItemName(written, it), name) == 0 ? 1 : 0;
    }

    kXmlItem first = kNULL, byName = kNULL;
    for (kXmlItem it = kXml_FirstChild(master, masterParent); it; it = kXml_NextSibling(master, it))
    {
        if (strcmp(kXml_ItemName(master, it), name) != 0)
            continue;
        first = first ? first : it;
        if (SameKind(master, it, name, type) && ofKind-- == 0)
            return it;
        if (ofName-- == 0)
            byName = it;
    }
    return byName ? byName : first;
}

kStatus Decorate(kXml written, kXmlItem item, kXml master, kXmlItem masterItem)
{
    for (const std::string& name : RoConfigSimulator::SensorAttributes())
    {
        if (kXml_AttrExists(master, masterItem, name.c_str()) && !kXml_AttrExists(written, item, name.c_str()))
            kCheck(kXml_SetAttrText(written, item, name.c_str(), AttrText(master, masterItem, name.c_str()).c_str()));
    }
    for (kXmlItem child = kXml_FirstChild(written, item); child; child = kXml_NextSibling(written, child))
    {
        kXmlItem counterpart = Counterpart(written, item, child, master, masterItem);

        if (counterpart)
            kCheck(Decorate(written, child, master, counterpart));
    }
    for (const std::string& name : SensorEmulator::SensorOwnedElements())
    {
        kXmlItem owned = kXml_Child(master, masterItem, name.c_str());

        if (owned && !kXml_ChildExists(written, item, name.c_str()))
            kCheck(kXml_CopyItem(written, item, kNULL, master, owned, kNULL));
    }
    return kOK;
}
} // namespace

// The emulated sensor's list: the simulator and the emulator play the same sensor.
const std::vector<std::string>& RoConfigSimulator::SensorAttributes()
{
    return SensorEmulator::SensorOwnedAttributes();
}

kStatus RoConfigSimulator::Accept(kXml written)
{
    kXml master = kNULL;

    if (!text_.empty() && kSuccess(kXml_FromText(&master, text_.c_str(), kNULL)))
    {
        XmlHandle owner(master);
        kXmlItem root = kXml_Root(written);
        kXmlItem masterRoot = kXml_Root(master);

        if (root && masterRoot && strcmp(kXml_ItemName(written, root), kXml_ItemName(master, masterRoot)) == 0)
            kCheck(Decorate(written, root, master, masterRoot));
    }
    return ToText(written, text_);
}

// Saved as a sensor's file is (kXml_SaveBytes, as the SDK sends it).
kStatus RoConfigSimulator::ToText(kXml xml, std::string& text)
{
    kChar* bytes = kNULL;
    kSize size = 0;

    kCheck(kXml_SaveBytes(xml, &bytes, &size, kNULL));
    text.assign(bytes, size);
    kMemFree(bytes);
    return kOK;
}
