#include <RoApi/Properties/ArrayBase.h>
#include <RoApi/Properties/JsonSerializer.h>
#include <RoApi/Properties/ReferenceArray.h>
#include <RoApi/Properties/Structure.h>

#include "JsonValueIo.h"

#include <deque>
#include <utility>

namespace Ro::Properties
{
namespace
{
using json = nlohmann::json;

// One Serialize call: nodes still to write, each with the JSON value it fills (pointers into the result,
// which stay valid because a container is sized before its elements are pushed).
class JsonSerializerImpl : public INodeVisitorConst
{
public:
    json Run(const Node& node)
    {
        json result;

        stack.emplace_back(&node, &result);
        while (!stack.empty())
        {
            auto [next, target] = stack.back();
            stack.pop_back();
            current = target;
            next->Accept(*this);
        }
        return result;
    }

    void Visit(const Internal::ValueBase& value) override
    {
        writer.SetTarget(*current);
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
        json& object = *current = json::object();

        for (const auto& [name, member] : structure)
            stack.emplace_back(member, &object[name]);
    }

private:
    template <typename Array>
    void VisitArray(const Array& array)
    {
        json& elements = *current = json::array();

        elements.get_ref<json::array_t&>().resize(array.Count());
        for (size_t i = 0; i < array.Count(); ++i)
            stack.emplace_back(array.At(i), &elements[i]);
    }

    std::deque<std::pair<const Node*, json*>> stack;
    json* current = nullptr;
    JsonValueWriter writer;
};

// One Deserialize call: nodes still to read, each with its source value, or null when the input has none.
class JsonDeserializerImpl : public INodeVisitor
{
public:
    void Run(Node& node, const json& source)
    {
        stack.emplace_back(&node, &source);
        while (!stack.empty())
        {
            auto [next, value] = stack.back();
            stack.pop_back();
            current = value;
            next->Accept(*this);
        }
    }

    void Visit(Internal::ValueBase& value) override
    {
        value.SetIsRead(current != nullptr);
        if (!current)
            return;
        reader.SetSource(*current);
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
        array.SetIsRead(current != nullptr);
        if (current)
            array.Resize(current->size());
        for (size_t i = 0; i < array.Count(); ++i)
            stack.emplace_back(array.At(i), current ? &current->at(i) : nullptr);
    }

    void Visit(Structure& structure) override
    {
        structure.SetIsRead(current != nullptr);
        for (auto& [name, member] : structure)
        {
            if (member->WriteOnly())
                continue;
            const json* value = nullptr;
            if (current && current->is_object())
            {
                auto found = current->find(name);
                if (found != current->end())
                    value = &*found;
            }
            stack.emplace_back(member, value);
        }
    }

private:
    std::deque<std::pair<Node*, const json*>> stack;
    const json* current = nullptr;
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
