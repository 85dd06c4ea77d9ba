#include <RoApi/Properties/ArrayBase.h>
#include <RoApi/Properties/ReferenceArray.h>
#include <RoApi/Properties/Structure.h>
#include <RoApi/Properties/XmlSerializer.h>

#include "XmlValueIo.h"

#include <deque>
#include <utility>
#include <vector>

namespace Ro::Properties
{
namespace
{
// One Serialize call: nodes still to write, each with the element it fills. A node's child elements are all
// added, in order, before any of them is filled.
class XmlSerializerImpl : public INodeVisitorConst
{
public:
    explicit XmlSerializerImpl(kXml xml) : xml(xml)
    {
    }

    void Run(const Node& node, kXmlItem item)
    {
        stack.emplace_back(&node, item);
        while (!stack.empty())
        {
            auto [next, target] = stack.back();
            stack.pop_back();
            current = target;
            next->Accept(*this);
        }
    }

    void Visit(const Internal::ValueBase& value) override
    {
        writer.SetTarget(xml, current);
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
        for (const auto& [name, member] : structure)
            stack.emplace_back(member, AddChild(name.c_str()));
    }

private:
    template <typename Array>
    void VisitArray(const Array& array)
    {
        for (size_t i = 0; i < array.Count(); ++i)
            stack.emplace_back(array.At(i), AddChild("Item"));
    }

    kXmlItem AddChild(const char* name)
    {
        kXmlItem child = kNULL;

        Test(kXml_AddItem(xml, current, name, &child));
        return child;
    }

    kXml xml;
    std::deque<std::pair<const Node*, kXmlItem>> stack;
    kXmlItem current = kNULL;
    XmlValueWriter writer;
};

// One Deserialize call: nodes still to read, each with its source element, or null when the input has none.
class XmlDeserializerImpl : public INodeVisitor
{
public:
    explicit XmlDeserializerImpl(kXml xml) : xml(xml)
    {
    }

    void Run(Node& node, kXmlItem item)
    {
        stack.emplace_back(&node, item);
        while (!stack.empty())
        {
            auto [next, source] = stack.back();
            stack.pop_back();
            current = source;
            next->Accept(*this);
        }
    }

    void Visit(Internal::ValueBase& value) override
    {
        value.SetIsRead(current != kNULL);
        if (!current)
            return;
        reader.SetSource(xml, current);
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
        std::vector<kXmlItem> children;

        array.SetIsRead(current != kNULL);
        if (current)
        {
            for (kXmlItem child = kXml_FirstChild(xml, current); child; child = kXml_NextSibling(xml, child))
                children.push_back(child);
            array.Resize(children.size());
        }
        for (size_t i = 0; i < array.Count(); ++i)
            stack.emplace_back(array.At(i), i < children.size() ? children[i] : kNULL);
    }

    void Visit(Structure& structure) override
    {
        structure.SetIsRead(current != kNULL);
        for (auto& [name, member] : structure)
        {
            if (!member->WriteOnly())
                stack.emplace_back(member, current ? kXml_Child(xml, current, name.c_str()) : kNULL);
        }
    }

private:
    kXml xml;
    std::deque<std::pair<Node*, kXmlItem>> stack;
    kXmlItem current = kNULL;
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
