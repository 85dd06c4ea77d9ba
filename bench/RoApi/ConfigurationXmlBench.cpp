// Writing and reading a configuration tree of a full list (Key::MaxId + 1 children, the most a container
// holds) with 3 attributes each through the XML serializer, beside building, printing and parsing the same
// document with pugixml directly.
#include <RoApi/Configuration/Container.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Configuration/XmlConfigurationSerializer.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Ro::Configuration;

constexpr int itemCount = Key::MaxId + 1;

class Item : public Value<std::string>
{
public:
    Item() : Value<std::string>("Item", "")
    {
        // The attributes are members, already constructed when this body runs, so their addresses
        // are valid to register.
        for (ValueAttribute<std::string>* attribute : {&x, &y, &z})
        {
            RegisterAttribute(*attribute);
            attribute->SetWriteOnly(false);
        }
    }

    ValueAttribute<std::string> x{"x"}, y{"y"}, z{"z"};
};

class Items : public DynamicContainerBase
{
public:
    Items() : DynamicContainerBase("Items")
    {
    }

    // Uses the name and id it is given and ignores the attributes map. Ownership of the new Item
    // passes to Add, whose reference is returned.
    Node& Create(const std::string& name, const int& id, std::map<std::string, std::string>) override
    {
        return Add(std::make_unique<Item>(), name, id);
    }
};

// Input for all four benchmarks. It has to stand before the function Items below: after that
// declaration, the plain name Items means the function and no longer the class.
struct Tree
{
    RootContainer root;
    Items items;

    Tree()
    {
        root.Register(items);
        for (int i = 0; i < itemCount; ++i)
        {
            auto& item = static_cast<Item&>(items.Add(std::make_unique<Item>(), Key::NoId));
            // For i = 3 the item gets the value "value 3", x "1.500000" (std::to_string prints six
            // decimals), y "-3" and z "mm".
            item.Parse("value " + std::to_string(i));
            item.x = std::to_string(i * 0.5);
            item.y = "-" + std::to_string(i);
            item.z = "mm";
        }
    }
};

struct StringWriter : pugi::xml_writer
{
    std::string text;

    // pugixml may call this repeatedly with pieces that have no terminating zero, so size sets the
    // length and the pieces are appended in order.
    void write(const void* data, size_t size) override
    {
        text.append(static_cast<const char*>(data), size);
    }
};

void Items(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * itemCount);
}

void TreeWrite(benchmark::State& state)
{
    Tree tree;
    kXmlConfigurationSerializer xml(kNULL);

    for (auto _ : state)
        benchmark::DoNotOptimize(xml.Serialize(tree.root));
    Items(state);
}

void PugiBuildAndPrint(benchmark::State& state)
{
    Tree tree; // the same texts, taken from the tree before timing
    struct Texts
    {
        std::string id, value, x, y, z;
    };
    // Copies of the strings, so the timed loop measures pugixml alone and not the tree's getters
    // or the conversion of ids.
    std::vector<Texts> texts;
    for (size_t i = 0; i < tree.items.Count(); ++i)
    {
        auto& item = static_cast<Item&>(tree.items.At(i));
        texts.push_back({std::to_string(item.GetChildId()), item.Get(), item.x.Get(), item.y.Get(), item.z.Get()});
    }

    for (auto _ : state)
    {
        pugi::xml_document document;
        pugi::xml_node items = document.append_child("Configuration").append_child("Items");
        for (const Texts& t : texts)
        {
            pugi::xml_node item = items.append_child("Item");
            item.append_attribute("childId").set_value(t.id.c_str());
            item.append_attribute("x").set_value(t.x.c_str());
            item.append_attribute("y").set_value(t.y.c_str());
            item.append_attribute("z").set_value(t.z.c_str());
            item.text().set(t.value.c_str());
        }
        StringWriter writer;
        document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.text.data());
    }
    Items(state);
}

// Reads the document into a tree that already holds every child, so each element is matched and read.
void TreeRead(benchmark::State& state)
{
    Tree tree;
    kXmlConfigurationSerializer xml(kNULL);
    // Serialized once, untimed, from the same tree it is then read back into, so each pass brings
    // values the tree already has.
    const std::vector<unsigned char> document = xml.Serialize(tree.root);

    for (auto _ : state)
        xml.DeSerialize(tree.root, document);
    Items(state);
}

// The anchor: parse the same text and take every element's id, attributes and text.
void PugiParseAndRead(benchmark::State& state)
{
    Tree tree;
    const std::vector<unsigned char> text = kXmlConfigurationSerializer(kNULL).Serialize(tree.root);
    struct Read
    {
        int id;
        std::string value, x, y, z;
    };
    // Outlives the iterations, so the strings keep their capacity and later passes can assign into
    // it without allocating.
    std::vector<Read> values(itemCount);

    for (auto _ : state)
    {
        pugi::xml_document document;
        // load_buffer parses a private copy, which leaves text unchanged for the next iteration.
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        size_t index = 0;
        for (pugi::xml_node item : document.document_element().child("Items").children())
        {
            // The modulo keeps the index within values whatever number of elements the parse
            // finds. With as many elements as values, each has its own slot.
            Read& read = values[index++ % values.size()];
            // A missing attribute gives a null handle whose as_int is 0 and whose value is an
            // empty string, so the reads need no checks.
            read.id = item.attribute("childId").as_int();
            read.x = item.attribute("x").value();
            read.y = item.attribute("y").value();
            read.z = item.attribute("z").value();
            read.value = item.text().get();
        }
        benchmark::DoNotOptimize(values.data());
    }
    Items(state);
}
} // namespace

BENCHMARK(PugiBuildAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiParseAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
