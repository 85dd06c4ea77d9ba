#include <RoApi/Configuration/XmlName.h>
#include <RoApi/Properties/ArrayBase.h>
#include <RoApi/Properties/ReferenceArray.h>
#include <RoApi/Properties/Structure.h>
#include <RoApi/Properties/XmlSerializer.h>

#include "NodeStack.h"
#include "XmlValueIo.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Ro::Properties
{
namespace
{
// One Serialize call. A node's child elements are all added, in order, before any of them is filled. Each
// target carries the name of its member, for the writer's refusals.
class XmlSerializerImpl : public INodeVisitorConst
{
public:
    explicit XmlSerializerImpl(kXml xml) : xml(xml)
    {
    }

    void Run(const Node& node, kXmlItem item)
    {
        stack.Run(node, {item, nullptr}, *this);
    }

    void Visit(const Internal::ValueBase& value) override
    {
        writer.SetTarget(xml, stack.Current().item, stack.Current().member);
        value.Write(writer);
    }

    void Visit(const Internal::ReferenceArray& array) override
    {
        VisitArray(array);
    }

    void Visit(const Internal::ArrayBase& array) override
    {
        VisitArray(array);
    }

    void Visit(const Structure& structure) override
    {
        kXmlItem parent = stack.Current().item;

        for (const auto& [name, member] : structure)
            stack.Push(member, {AddChild(parent, Configuration::CheckedXmlName(name).c_str()), &name});
    }

private:
    struct Target
    {
        kXmlItem item;
        const std::string* member;
    };

    template <typename Array>
    void VisitArray(const Array& array)
    {
        kXmlItem parent = stack.Current().item;

        for (size_t i = 0; i < array.Count(); ++i)
            stack.Push(array.At(i), {AddChild(parent, "Item"), nullptr});
    }

    kXmlItem AddChild(kXmlItem parent, const char* name)
    {
        kXmlItem child = kNULL;

        Test(kXml_AddItem(xml, parent, name, &child));
        return child;
    }

    kXml xml;
    NodeStack<const Node, Target> stack;
    XmlValueWriter writer;
};

// One Deserialize call; a node's source element is null when the input has none for it.
class XmlDeserializerImpl : public INodeVisitor
{
public:
    explicit XmlDeserializerImpl(kXml xml) : xml(xml)
    {
    }

    void Run(Node& node, kXmlItem item)
    {
        reader.CheckTexts(xml, item);
        stack.Run(node, item, *this);
    }

    void Visit(Internal::ValueBase& value) override
    {
        kXmlItem source = stack.Current();

        value.SetIsRead(source != kNULL);
        if (!source)
            return;
        reader.SetSource(xml, source);
        value.Read(reader);
    }

    // Never read: the structures belong to someone else.
    void Visit(Internal::ReferenceArray&) override
    {
    }

    // Every child counts as an element, whatever its name. Elements the children do not cover (an array
    // that keeps more than asked) are read as missing.
    void Visit(Internal::ArrayBase& array) override
    {
        kXmlItem source = stack.Current();
        std::vector<kXmlItem> children;

        array.SetIsRead(source != kNULL);
        if (source)
        {
            for (kXmlItem child = kXml_FirstChild(xml, source); child; child = kXml_NextSibling(xml, child))
                children.push_back(child);
            array.Resize(children.size());
        }
        for (size_t i = 0; i < array.Count(); ++i)
            stack.Push(array.At(i), i < children.size() ? children[i] : kNULL);
    }

    // The children are walked once and sorted by name (document order kept among equal names), so each
    // member finds the first child of its name without a walk of its own.
    void Visit(Structure& structure) override
    {
        kXmlItem source = stack.Current();

        structure.SetIsRead(source != kNULL);
        children.clear();
        kXmlItem child = source ? kXml_FirstChild(xml, source) : kNULL;
        for (; child; child = kXml_NextSibling(xml, child))
            children.push_back({kXml_ItemName(xml, child), child});
        std::stable_sort(children.begin(), children.end(), ByName);
        for (auto& [name, member] : structure)
        {
            if (!member->WriteOnly())
                stack.Push(member, FirstNamed(name));
        }
    }

private:
    using NamedChild = std::pair<std::string_view, kXmlItem>;

    static bool ByName(const NamedChild& first, const NamedChild& second)
    {
        return first.first < second.first;
    }

    kXmlItem FirstNamed(const std::string& name) const
    {
        auto found = std::lower_bound(children.begin(), children.end(), NamedChild{name, kNULL}, ByName);
        return found != children.end() && found->first == name ? found->second : kNULL;
    }

    std::vector<NamedChild> children; // of the structure visited last, by name
    kXml xml;
    NodeStack<Node, kXmlItem> stack;
    XmlValueReader reader;
};
} // namespace

void XmlSerializer::Serialize(const Node& node, void* xml, void* item) const
{
    XmlSerializerImpl(xml).Run(node, item);
}

void XmlSerializer::SerializeSchema(const Node& node, void* xml, void* item) const
{
    if (node.Schema())
        Serialize(*node.Schema(), xml, item);
    else
        Test(kXml_ClearItem(xml, item));
}

void XmlSerializer::Deserialize(Node& node, void* xml, void* item) const
{
    XmlDeserializerImpl(xml).Run(node, item);
}
} // namespace Ro::Properties
