// Re-decoration of written configuration documents with the attributes the sensor owns.
#include <RoFakeSensor/RoConfigSimulator.h>
#include <Basis/Utils/kMemory.h>

#include <SensorEmulator/ConfigDecoration.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

// The "type" of an element (a parameter's class), empty when it has none.
std::string TypeOf(kXml xml, kXmlItem item)
{
    return kXml_AttrExists(xml, item, "type") ? AttrText(xml, item, "type") : std::string();
}

// Elements of one kind have the same name and the same "type", so that a writer that puts its typed parameters
// before the unclassed elements it carries still meets each at its own counterpart.
bool SameKind(kXml xml, kXmlItem item, kXml otherXml, kXmlItem other)
{
    return strcmp(kXml_ItemName(xml, item), kXml_ItemName(otherXml, other)) == 0 &&
           TypeOf(xml, item) == TypeOf(otherXml, other);
}

// A kind's key: its name and its type, apart (no name holds a zero).
std::string KindKey(const char* name, const std::string& type)
{
    return std::string(name) + '\0' + type;
}

// The master's children of one element, by name and by kind, each list in document order: listed once, so that
// finding the counterpart of every written child costs as much as the children do.
class MasterChildren
{
public:
    MasterChildren(kXml master, kXmlItem parent)
    {
        for (kXmlItem it = kXml_FirstChild(master, parent); it; it = kXml_NextSibling(master, it))
        {
            const char* name = kXml_ItemName(master, it);
            byName_[name].push_back(it);
            byKind_[KindKey(name, TypeOf(master, it))].push_back(it);
        }
    }

    // The child that stands where the written child stands among written's children of its kind (ofKind before
    // it), else of its name (ofName before it); for an element the master has fewer of (one the model added),
    // the master's first of that name.
    kXmlItem Counterpart(const std::string& kind, const char* name, kSize ofKind, kSize ofName) const
    {
        const auto sameKind = byKind_.find(kind);
        if (sameKind != byKind_.end() && ofKind < sameKind->second.size())
            return sameKind->second[ofKind];
        const auto sameName = byName_.find(name);
        if (sameName == byName_.end())
            return kNULL;
        return ofName < sameName->second.size() ? sameName->second[ofName] : sameName->second.front();
    }

private:
    std::unordered_map<std::string, std::vector<kXmlItem>> byName_;
    std::unordered_map<std::string, std::vector<kXmlItem>> byKind_;
};

// A written element and the master's element it takes the sensor's attributes from.
struct Pair
{
    kXmlItem written;
    kXmlItem master;
};

// Gives item what it lacks of masterItem's sensor-owned attributes and elements (the elements after its own
// children), and adds to `pending` each child of item with its counterpart, in document order.
kStatus DecorateOne(kXml written, kXmlItem item, kXml master, kXmlItem masterItem, std::vector<Pair>& pending)
{
    for (const std::string& name : RoConfigSimulator::SensorAttributes())
    {
        if (kXml_AttrExists(master, masterItem, name.c_str()) && !kXml_AttrExists(written, item, name.c_str()))
            kCheck(kXml_SetAttrText(written, item, name.c_str(), AttrText(master, masterItem, name.c_str()).c_str()));
    }

    // The children as they are before the sensor-owned elements join them (those come from the master whole).
    // While they stand as the master's do, of the same kinds in the same order, each pairs with the master's child
    // at its place; from the first that does not, the rest pair by kind and position among all of them.
    kXmlItem child = kXml_FirstChild(written, item);
    for (kXmlItem twin = kXml_FirstChild(master, masterItem); child && twin && SameKind(written, child, master, twin);
         child = kXml_NextSibling(written, child), twin = kXml_NextSibling(master, twin))
        pending.push_back(Pair{child, twin});
    if (child)
    {
        const MasterChildren counterparts(master, masterItem);
        std::unordered_map<std::string, kSize> kindsBefore, namesBefore;
        bool reached = false;

        for (kXmlItem it = kXml_FirstChild(written, item); it; it = kXml_NextSibling(written, it))
        {
            const char* name = kXml_ItemName(written, it);
            const std::string kind = KindKey(name, TypeOf(written, it));
            const kSize ofKind = kindsBefore[kind]++, ofName = namesBefore[name]++;
            kXmlItem counterpart = kNULL;

            reached = reached || it == child;
            if (reached && (counterpart = counterparts.Counterpart(kind, name, ofKind, ofName)) != kNULL)
                pending.push_back(Pair{it, counterpart});
        }
    }

    for (const std::string& name : SensorEmulator::SensorOwnedElements())
    {
        kXmlItem owned = kXml_Child(master, masterItem, name.c_str());

        if (owned && !kXml_ChildExists(written, item, name.c_str()))
            kCheck(kXml_CopyItem(written, item, kNULL, master, owned, kNULL));
    }
    return kOK;
}

// Every element of written that the master has at its place, from the root down, each before its children and
// those in document order; kept on a list rather than the call stack, so that a deep document is decorated too.
kStatus Decorate(kXml written, kXmlItem item, kXml master, kXmlItem masterItem)
{
    std::vector<Pair> pending{Pair{item, masterItem}};

    while (!pending.empty())
    {
        const Pair next = pending.back();
        pending.pop_back();

        const kSize childrenFrom = pending.size();
        kCheck(DecorateOne(written, next.written, master, next.master, pending));
        std::reverse(pending.begin() + childrenFrom, pending.end());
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
