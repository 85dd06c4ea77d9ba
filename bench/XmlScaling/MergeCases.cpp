// The configuration merge, run on every configuration write with the element the sensor sent: one element of
// N attributes and one element of N children merged into the written element, which either lacks them (each
// one is copied) or holds them already (each one is judged and kept). The anchor merges the same documents
// with pugixml: one walk of the source against the names the written element holds.
#include "Scaling.h"

#include <RoRer/RoConfig.h>

#include <string_view>
#include <unordered_set>

namespace XmlScaling
{
namespace
{
const char* const writtenLacking = "<Element/>";

// The names of the written element's items, asked for in the source's order: the one expected next answers
// at once when the two orders agree, a set of them all otherwise.
class WrittenNames
{
public:
    void Add(std::string_view name)
    {
        names.push_back(name);
    }

    bool Holds(std::string_view name)
    {
        if (next < names.size() && names[next] == name)
        {
            ++next;
            return true;
        }
        if (set.empty())
            set.insert(names.begin(), names.end());
        return set.count(name) != 0;
    }

private:
    std::vector<std::string_view> names;
    size_t next = 0;
    std::unordered_set<std::string_view> set;
};

struct Attributes
{
    // <Element setting0="<value>0" setting1="<value>1" .../>
    static std::string Element(size_t count, const char* value)
    {
        std::string text = "<Element";
        for (size_t i = 0; i < count; ++i)
            text += " setting" + std::to_string(i) + "=\"" + value + std::to_string(i) + "\"";
        return text + "/>";
    }

    static size_t Count(kXml xml, kXmlItem item)
    {
        return kXml_AttrCount(xml, item);
    }

    static std::string First(kXml xml, kXmlItem item)
    {
        kChar text[32] = "";
        Require(kXml_AttrText(xml, item, "setting0", text, sizeof(text)));
        return text;
    }

    static void PugiMerge(pugi::xml_node source, pugi::xml_node written)
    {
        WrittenNames present;
        for (pugi::xml_attribute attribute : written.attributes())
            present.Add(attribute.name());
        for (pugi::xml_attribute attribute : source.attributes())
        {
            if (!present.Holds(attribute.name()))
                written.append_attribute(attribute.name()).set_value(attribute.value());
        }
    }
};

struct Children
{
    // <Element><Setting0 min="0" max="10"><value>0</Setting0>...</Element>
    static std::string Element(size_t count, const char* value)
    {
        std::string text = "<Element>";
        for (size_t i = 0; i < count; ++i)
        {
            const std::string name = "Setting" + std::to_string(i);
            text += "<" + name + " min=\"0\" max=\"10\">" + value + std::to_string(i) + "</" + name + ">";
        }
        return text + "</Element>";
    }

    static size_t Count(kXml xml, kXmlItem item)
    {
        return kXml_ChildCount(xml, item);
    }

    static std::string First(kXml xml, kXmlItem item)
    {
        kChar text[32] = "";
        Require(kXml_ChildText(xml, item, "Setting0", text, sizeof(text)));
        return text;
    }

    static void PugiMerge(pugi::xml_node source, pugi::xml_node written)
    {
        WrittenNames present;
        for (pugi::xml_node child : written.children())
            present.Add(child.name());
        for (pugi::xml_node child : source.children())
        {
            if (child.type() == pugi::node_element && !present.Holds(child.name()))
                written.append_copy(child);
        }
    }
};

std::string WrittenText(size_t count, bool writtenHolds, std::string (*element)(size_t, const char*))
{
    return writtenHolds ? element(count, "written") : writtenLacking;
}

// A written element that lacks the items is merged into anew on every pass, loaded outside the timing.
template <class Shape, bool WrittenHolds>
void Merge(benchmark::State& state)
{
    const size_t count = Elements(state);
    OwnedXml source = LoadXml(Shape::Element(count, "read"));
    const std::string writtenText = WrittenText(count, WrittenHolds, Shape::Element);
    OwnedXml written = LoadXml(writtenText);

    for (auto _ : state)
    {
        if (!WrittenHolds)
        {
            state.PauseTiming();
            written = LoadXml(writtenText);
            state.ResumeTiming();
        }
        Require(RoUtils_XmlMerge(source.Get(), kXml_Root(source.Get()), written.Get(), kXml_Root(written.Get())));
    }
    const kXmlItem root = kXml_Root(written.Get());
    Require(Shape::Count(written.Get(), root) == count, "the merge left a count other than the source's");
    Require(Shape::First(written.Get(), root) == (WrittenHolds ? "written0" : "read0"),
            "the merge kept the wrong value");
    CountElements(state);
}

template <class Shape, bool WrittenHolds>
void PugiMerge(benchmark::State& state)
{
    const size_t count = Elements(state);
    pugi::xml_document source, written;
    LoadPugi(source, Shape::Element(count, "read"));
    const std::string writtenText = WrittenText(count, WrittenHolds, Shape::Element);
    LoadPugi(written, writtenText);

    for (auto _ : state)
    {
        if (!WrittenHolds)
        {
            state.PauseTiming();
            written.reset();
            LoadPugi(written, writtenText);
            state.ResumeTiming();
        }
        Shape::PugiMerge(source.document_element(), written.document_element());
    }
    CountElements(state);
}
} // namespace

std::vector<Scaled> MergeCases()
{
    return {
        {"pugixml_MergeAttributes_WrittenLacks", PugiMerge<Attributes, false>, nullptr},
        {"MergeAttributes_WrittenLacks", Merge<Attributes, false>, "pugixml_MergeAttributes_WrittenLacks"},
        {"pugixml_MergeAttributes_WrittenHolds", PugiMerge<Attributes, true>, nullptr},
        {"MergeAttributes_WrittenHolds", Merge<Attributes, true>, "pugixml_MergeAttributes_WrittenHolds"},
        {"pugixml_MergeChildren_WrittenLacks", PugiMerge<Children, false>, nullptr},
        {"MergeChildren_WrittenLacks", Merge<Children, false>, "pugixml_MergeChildren_WrittenLacks"},
        {"pugixml_MergeChildren_WrittenHolds", PugiMerge<Children, true>, nullptr},
        {"MergeChildren_WrittenHolds", Merge<Children, true>, "pugixml_MergeChildren_WrittenHolds"},
    };
}
} // namespace XmlScaling
