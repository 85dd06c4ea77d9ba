#include <RoApi/Properties/ArrayBase.h>
#include <RoApi/Properties/ReferenceArray.h>
#include <RoApi/Properties/Structure.h>
#include <RoApi/Properties/XmlSerializer.h>

#include "NodeStack.h"
#include "XmlValueIo.h"

#include <vector>

namespace Ro::Properties
{
namespace
{
// One Serialize call. A node's child elements are all added, in order, before any of them is filled.
class XmlSerializerImpl : public INodeVisitorConst
{
public:
    explicit XmlSerializerImpl(kXml xml) : xml(xml)
    {
    }

    void Run(const Node& node, kXmlItem item)
    {
        stack.Run(node, item, *this);
    }

    void Visit(const Internal::ValueBase& value) override
    {
        writer.SetTarget(xml, stack.Current());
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
        kXmlItem parent = stack.Current();

        for (const auto& [name, member] : structure)
            stack.Push(member, AddChild(parent, name.c_str()));
    }

private:
    template <typename Array>
    void VisitArray(const Array& array)
    {
        kXmlItem parent = stack.Current();

        for (size_t i = 0; i < array.Count(); ++i)
            stack.Push(array.At(i), AddChild(parent, "Item"));
    }

    kXmlItem AddChild(kXmlItem parent, const char* name)
    {
        kXmlItem child = kNULL;

        Test(kXml_AddItem(xml, parent, name, &child));
        return child;
    }

    kXml xml;
    NodeStack<const Node, kXmlItem> stack;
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

    void Visit(Structure& structure) override
    {
        kXmlItem source = stack.Current();

        structure.SetIsRead(source != kNULL);
        for (auto& [name, member] : structure)
        {
            if (!member->WriteOnly())
                stack.Push(member, source ? kXml_Child(xml, source, name.c_str()) : kNULL);
        }
    }

private:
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
