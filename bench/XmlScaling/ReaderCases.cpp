// RoApi's XML configuration reader: a dynamic container's child of N attributes that the tree does not hold
// (its attributes are handed to Create), a fixed container of N values, and a dynamic container's element of N
// children, which the container cannot take (it gives out ids up to Key::MaxId only) and the reader refuses
// after reading all of it. The read parses the text, so the anchor parses the same text with pugixml and takes
// every child's attributes and text.
#include "Scaling.h"

#include <RoApi/Configuration/Container.h>
#include <RoApi/Configuration/DynamicContainerBase.h>
#include <RoApi/Configuration/Value.h>
#include <RoApi/Configuration/XmlConfigurationSerializer.h>

#include <map>
#include <memory>
#include <optional>

namespace XmlScaling
{
namespace
{
using namespace Ro::Configuration;

class Item : public Value<std::string>
{
public:
    Item() : Value<std::string>("Item", "")
    {
    }
};

class Items : public DynamicContainerBase
{
public:
    Items() : DynamicContainerBase("Items")
    {
    }

    Node& Create(const std::string& name, const int& id, std::map<std::string, std::string> attributes) override
    {
        attributesReceived += attributes.size();
        return Add(std::make_unique<Item>(), name, id);
    }

    size_t attributesReceived = 0;
};

struct Tree
{
    RootContainer root;
    Items items;

    Tree()
    {
        root.Register(items);
    }
};

// A fixed container of N values, kept for the program's run: registering a child compares its name with every
// child's before it, which would take longer than the reads at the largest sizes.
struct FixedTree
{
    explicit FixedTree(size_t count)
    {
        root.Register(settings);
        for (size_t i = 0; i < count; ++i)
        {
            values.push_back(std::make_unique<Value<std::string>>("Setting" + std::to_string(i)));
            settings.Register(*values.back());
        }
    }

    RootContainer root;
    Container settings{"Settings"};
    std::vector<std::unique_ptr<Value<std::string>>> values;
};

FixedTree& FixedTreeOf(size_t count)
{
    static std::map<size_t, std::unique_ptr<FixedTree>> trees;
    std::unique_ptr<FixedTree>& tree = trees[count];
    if (!tree)
        tree = std::make_unique<FixedTree>(count);
    return *tree;
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// <Configuration><Items><Item childId="0" extra0="0" extra1="1" ...>value</Item></Items></Configuration>
std::string ChildWithAttributes(size_t count)
{
    std::string text = "<Configuration><Items><Item childId=\"0\"";
    for (size_t i = 0; i < count; ++i)
        text += " extra" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text + ">value</Item></Items></Configuration>";
}

// <Configuration><Settings><Setting0>value 0</Setting0>...</Settings></Configuration>
std::string FixedChildren(size_t count)
{
    std::string text = "<Configuration><Settings>";
    for (size_t i = 0; i < count; ++i)
    {
        const std::string name = "Setting" + std::to_string(i);
        text += "<" + name + ">value " + std::to_string(i) + "</" + name + ">";
    }
    return text + "</Settings></Configuration>";
}

// <Configuration><Items><Item childId="1001">value 0</Item>...</Items></Configuration>: every id is past the
// last one a dynamic container gives out.
std::string ChildrenPastTheIds(size_t count)
{
    std::string text = "<Configuration><Items>";
    for (size_t i = 0; i < count; ++i)
        text += "<Item childId=\"" + std::to_string(Key::MaxId + 1 + i) + "\">value " + std::to_string(i) + "</Item>";
    return text + "</Items></Configuration>";
}

void ChildAttributesRead(benchmark::State& state)
{
    const size_t count = Elements(state);
    const std::vector<unsigned char> bytes = Bytes(ChildWithAttributes(count));
    kXmlConfigurationSerializer reader(kNULL);
    std::optional<Tree> tree;

    // Each pass reads into a new, empty tree, made and destroyed outside the timing.
    for (auto _ : state)
    {
        state.PauseTiming();
        tree.reset();
        tree.emplace();
        state.ResumeTiming();
        reader.DeSerialize(tree->root, bytes);
    }
    Require(tree->items.Count() == 1 && tree->items.attributesReceived == count,
            "Create was not handed the child's attributes");
    CountElements(state);
}

void FixedChildrenRead(benchmark::State& state)
{
    const size_t count = Elements(state);
    const std::vector<unsigned char> bytes = Bytes(FixedChildren(count));
    kXmlConfigurationSerializer reader(kNULL);
    FixedTree& tree = FixedTreeOf(count);

    for (auto _ : state)
        reader.DeSerialize(tree.root, bytes);
    Require(tree.values.back()->Get() == "value " + std::to_string(count - 1), "the last value was not read");
    CountElements(state);
}

void RefusedChildrenRead(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = Bytes(ChildrenPastTheIds(Elements(state)));
    kXmlConfigurationSerializer reader(kNULL);
    Tree tree;
    kStatus refusal = kOK;

    for (auto _ : state)
    {
        try
        {
            reader.DeSerialize(tree.root, bytes);
        }
        catch (const Ro::Exception& e)
        {
            refusal = e.Status();
        }
    }
    Require(refusal == kERROR_PARAMETER && tree.items.Count() == 0, "the element was not refused whole");
    CountElements(state);
}

// Every child of the container element (the root's first child): its attributes by name and its text.
template <std::string (*Document)(size_t)>
void PugiRead(benchmark::State& state)
{
    struct Read
    {
        std::map<std::string, std::string> attributes;
        std::string value;
    };
    const std::string text = Document(Elements(state));
    std::vector<Read> reads;

    for (auto _ : state)
    {
        pugi::xml_document document;
        LoadPugi(document, text);
        reads.clear();
        for (pugi::xml_node child : document.document_element().first_child().children())
        {
            Read& read = reads.emplace_back();
            for (pugi::xml_attribute attribute : child.attributes())
                read.attributes[attribute.name()] = attribute.value();
            read.value = child.text().get();
        }
        benchmark::DoNotOptimize(reads.data());
    }
    CountElements(state);
}
} // namespace

std::vector<Scaled> ReaderCases()
{
    return {
        {"pugixml_ReadChildAttributes", PugiRead<ChildWithAttributes>, nullptr},
        {"ReadChildAttributes", ChildAttributesRead, "pugixml_ReadChildAttributes"},
        {"pugixml_ReadFixedChildren", PugiRead<FixedChildren>, nullptr},
        {"ReadFixedChildren", FixedChildrenRead, "pugixml_ReadFixedChildren"},
        {"pugixml_ReadChildrenPastTheIds", PugiRead<ChildrenPastTheIds>, nullptr},
        {"ReadChildrenPastTheIds", RefusedChildrenRead, "pugixml_ReadChildrenPastTheIds"},
    };
}
} // namespace XmlScaling
