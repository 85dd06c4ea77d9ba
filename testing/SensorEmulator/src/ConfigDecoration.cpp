// The sensor's own attributes given back to a written configuration.
#include <SensorEmulator/ConfigDecoration.h>

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace SensorEmulator
{
namespace
{
bool Parse(pugi::xml_document& document, const Bytes& bytes)
{
    return document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration);
}

// Siblings of one kind: the same name and the same "type" (a parameter's class), so that a writer that puts
// its typed parameters before the unclassed elements it carries still meets each at its own counterpart.
bool SameKind(pugi::xml_node a, pugi::xml_node b)
{
    return std::strcmp(a.name(), b.name()) == 0 &&
           std::strcmp(a.attribute("type").value(), b.attribute("type").value()) == 0;
}

// The element of master's parent that stands where `child` stands among its own siblings of its kind, else
// among its siblings of its name.
pugi::xml_node Counterpart(pugi::xml_node child, pugi::xml_node masterParent)
{
    size_t ofKind = 0, ofName = 0;
    for (pugi::xml_node it = child.parent().child(child.name()); it != child; it = it.next_sibling(child.name()))
    {
        ofKind += SameKind(it, child) ? 1 : 0;
        ++ofName;
    }

    pugi::xml_node first = masterParent.child(child.name());
    pugi::xml_node byName;
    for (pugi::xml_node it = first; it; it = it.next_sibling(child.name()))
    {
        if (SameKind(it, child) && ofKind-- == 0)
            return it;
        if (ofName-- == 0)
            byName = it;
    }
    return byName ? byName : first;
}

// Adds what item lacks of master's sensor-owned attributes and elements, down the tree; true when anything
// was added.
bool Decorate(pugi::xml_node item, pugi::xml_node master)
{
    bool added = false;

    for (const std::string& name : SensorOwnedAttributes())
    {
        pugi::xml_attribute owned = master.attribute(name.c_str());
        if (owned && !item.attribute(name.c_str()))
        {
            item.append_attribute(name.c_str()) = owned.value();
            added = true;
        }
    }
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        if (pugi::xml_node counterpart = Counterpart(child, master))
            added = Decorate(child, counterpart) || added;
    }
    for (const std::string& name : SensorOwnedElements())
    {
        pugi::xml_node owned = master.child(name.c_str());
        if (owned && !item.child(name.c_str()))
        {
            item.append_copy(owned);
            added = true;
        }
    }
    return added;
}
} // namespace

const std::vector<std::string>& SensorOwnedAttributes()
{
    static const std::vector<std::string> names = {"options", "optionNames", "min",       "max",       "used",
                                                   "readonly", "value",      "maxSource", "minSource", "lengthOptions",
                                                   "xMin",    "xMax",        "yMin",      "yMax",      "units",
                                                   "countMin", "countMax", "sum",       "userValue"};
    return names;
}

const std::vector<std::string>& SensorOwnedElements()
{
    static const std::vector<std::string> names = {"TracheidRate", "FrameDataRate"};
    return names;
}

Bytes DecorateConfiguration(const Bytes& stored, const Bytes& written)
{
    pugi::xml_document master;
    pugi::xml_document document;

    if (!Parse(master, stored) || !Parse(document, written))
        return written;
    pugi::xml_node root = document.document_element();
    pugi::xml_node masterRoot = master.document_element();
    if (!root || !masterRoot || std::strcmp(root.name(), masterRoot.name()) != 0 || !Decorate(root, masterRoot))
        return written;

    std::ostringstream text;
    document.save(text, "  ");
    const std::string saved = text.str();
    return Bytes(saved.begin(), saved.end());
}
} // namespace SensorEmulator
