#include <RoApi/Properties/ArrayBase.h>
#include <RoApi/Properties/JsonSerializer.h>
#include <RoApi/Properties/ReferenceArray.h>
#include <RoApi/Properties/Structure.h>

#include "JsonValueIo.h"
#include "NodeStack.h"

namespace Ro::Properties
{
namespace
{
using json = nlohmann::json;

// One Serialize call. Targets point into the result; they stay valid because a container gets all its
// entries before any of them is pushed. Each target carries the name of its member, for the writer's refusals.
class JsonSerializerImpl : public INodeVisitorConst
{
public:
    json Run(const Node& node)
    {
        json result;
        stack.Run(node, {&result, nullptr}, *this);
        return result;
    }

    void Visit(const Internal::ValueBase& value) override
    {
        writer.SetTarget(*stack.Current().value, stack.Current().member);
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
        json& object = *stack.Current().value = json::object();

        for (const auto& [name, member] : structure)
            stack.Push(member, {&object[name], &name});
    }

private:
    struct Target
    {
        json* value;
        const std::string* member;
    };

    template <typename Array>
    void VisitArray(const Array& array)
    {
        json& elements = *stack.Current().value = json::array();

        elements.get_ref<json::array_t&>().resize(array.Count());
        for (size_t i = 0; i < array.Count(); ++i)
            stack.Push(array.At(i), {&elements[i], nullptr});
    }

    NodeStack<const Node, Target> stack;
    JsonValueWriter writer;
};

// One Deserialize call; a node's source is null when the input has no value for it.
class JsonDeserializerImpl : public INodeVisitor
{
public:
    void Run(Node& node, const json& source)
    {
        CheckTexts(source);
        stack.Run(node, &source, *this);
    }

    void Visit(Internal::ValueBase& value) override
    {
        const json* source = stack.Current();

        value.SetIsRead(source != nullptr);
        if (!source)
            return;
        reader.SetSource(*source);
        value.Read(reader);
    }

    // Never read: the structures belong to someone else.
    void Visit(Internal::ReferenceArray&) override
    {
    }

    // Checked element access: a source that is not an array fails on its first element (304), an element
    // beyond the source's length with 401.
    void Visit(Internal::ArrayBase& array) override
    {
        const json* source = stack.Current();

        array.SetIsRead(source != nullptr);
        if (source)
            array.Resize(source->size());
        for (size_t i = 0; i < array.Count(); ++i)
            stack.Push(array.At(i), source ? &source->at(i) : nullptr);
    }

    void Visit(Structure& structure) override
    {
        const json* source = stack.Current();

        structure.SetIsRead(source != nullptr);
        for (auto& [name, member] : structure)
        {
            if (!member->WriteOnly())
                stack.Push(member, Member(source, name));
        }
    }

private:
    // The source's entry of that name; null when the source is no object or lacks it.
    static const json* Member(const json* source, const std::string& name)
    {
        if (!source || !source->is_object())
            return nullptr;
        auto found = source->find(name);
        return found != source->end() ? &*found : nullptr;
    }

    NodeStack<Node, const json*> stack;
    JsonValueReader reader;
};
} // namespace

nlohmann::json JsonSerializer::Serialize(const Node& node) const
{
    return JsonSerializerImpl().Run(node);
}

nlohmann::json JsonSerializer::SerializeSchema(const Node& node) const
{
    return node.Schema() ? Serialize(*node.Schema()) : nlohmann::json();
}

void JsonSerializer::Deserialize(Node& node, const nlohmann::json& json) const
{
    JsonDeserializerImpl().Run(node, json);
}
} // namespace Ro::Properties
