// The property serializers on a tree of 10^4 nodes (2000 points of five nodes each, in an array under a
// structure), each beside its anchor in the same run: the JSON value built and read by hand, and the XML
// document built and read with pugixml directly.
#include "SampleValues.h"

#include <Basis/Data/kXml.h>
#include <RoApi/Object.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sstream>

using namespace RoPropertiesTest;
using json = nlohmann::json;

namespace
{
constexpr size_t pointCount = 2000;

// The source tree and the target of the reading benchmarks. The constructor fills in all points,
// so a target already has its full size before the first read.
struct Tree : Structure
{
    Tree()
    {
        Register("points", points);
        points.Resize(pointCount);
        for (size_t i = 0; i < pointCount; ++i)
        {
            Point& point = points[i];
            point.id.value = (int32_t)i;
            // Multiples of 0.125 are exact in binary and short in decimal (point 3 has 0.375, the
            // last 249.875), so writing them as text loses nothing.
            point.x.value = (double)i * 0.125;
            point.name.value = "point " + std::to_string(i);
            point.samples.values = {1.5, (double)i, -2.25};
        }
    }

    Array<Point> points;
};

const Tree& Source()
{
    // Built by the first call and shared from then on; const, because all the writers read this
    // one tree.
    static const Tree tree;
    return tree;
}

// The anchor of Serialize: the same value, member by member.
json JsonByHand(const Tree& tree)
{
    json points = json::array();
    for (const auto& element : tree.points)
    {
        // The array hands out its elements by pointer to a more general type; the cast holds
        // because this array contains only Points.
        const Point& point = static_cast<const Point&>(*element);
        json samples = json::array();
        for (double sample : point.samples.values)
            samples.push_back(sample);
        // Every inner pair begins with a string, which makes nlohmann::json build an object here
        // rather than an array of arrays.
        points.push_back({{"id", point.id.value}, {"name", point.name.value}, {"samples", std::move(samples)},
                          {"x", point.x.value}});
    }
    // Both pairs of braces matter: the inner one is the key with its value, the outer one the
    // object. With a single pair the result would be the array ["points", [...]].
    return {{"points", std::move(points)}};
}

// The anchor of Deserialize: the same fields taken from the value by hand.
void JsonReadByHand(Tree& tree, const json& value)
{
    const json& points = value.at("points");
    // The size is set first because the loop assigns to existing points by index.
    tree.points.Resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        Point& point = tree.points[i];
        const json& source = points[i];
        // at throws when the key is absent, and get throws when the value has an unsuitable type,
        // so a malformed value ends the pass instead of leaving defaults.
        point.id.value = source.at("id").get<int32_t>();
        point.name.value = source.at("name").get<std::string>();
        point.x.value = source.at("x").get<double>();
        // The same tree is read into on every iteration; without clearing, each pass would add
        // three more samples to every point.
        point.samples.values.clear();
        for (const json& sample : source.at("samples"))
            point.samples.values.push_back(sample.get<double>());
    }
}

void JsonSerialize(benchmark::State& state)
{
    JsonSerializer serializer;
    for (auto _ : state)
        benchmark::DoNotOptimize(serializer.Serialize(Source()));
}

void JsonBuildByHand(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonByHand(Source()));
}

void JsonDeserialize(benchmark::State& state)
{
    JsonSerializer serializer;
    // The input comes from the handwritten builder, so this benchmark and its anchor read the same
    // value.
    json value = JsonByHand(Source());
    Tree tree;
    for (auto _ : state)
        serializer.Deserialize(tree, value);
}

void JsonReadHand(benchmark::State& state)
{
    json value = JsonByHand(Source());
    Tree tree;
    for (auto _ : state)
        JsonReadByHand(tree, value);
}

// Builds a whole document per call. The root element is added here and handed to the serializer,
// which fills it from the shared tree.
Ro::Object<kXml> XmlWritten()
{
    Ro::Object<kXml> xml;
    kXmlItem root = kNULL;
    Ro::Test(kXml_Construct(&xml, kNULL));
    Ro::Test(kXml_AddItem(xml.Get(), kNULL, "Tree", &root));
    XmlSerializer().Serialize(Source(), xml.Get(), root);
    return xml;
}

// The anchor of Serialize: the same document built with pugixml, numbers in their shortest exact form.
void PugiBuild(pugi::xml_document& document)
{
    // PugiRead looks up these same element names, so a change here has to be made there too.
    pugi::xml_node points = document.append_child("Tree").append_child("points");
    std::ostringstream list;
    for (const auto& element : Source().points)
    {
        const Point& point = static_cast<const Point&>(*element);
        pugi::xml_node item = points.append_child("Item");
        item.append_child("id").text().set(point.id.value);
        item.append_child("name").text().set(point.name.value.c_str());
        // One stream serves all points and must be emptied for each, or the list would still
        // contain the samples of the points before.
        list.str("");
        // The comma goes before every sample but the first: point 3 gives "1.5,3,-2.25". The
        // stream's default six significant digits are enough for these values, the longest whole
        // number being 1999.
        for (size_t i = 0; i < point.samples.values.size(); ++i)
            list << (i ? "," : "") << point.samples.values[i];
        item.append_child("samples").text().set(list.str().c_str());
        item.append_child("x").text().set(point.x.value);
    }
}

// The anchor of Deserialize: the same fields read from the pugixml document.
void PugiRead(Tree& tree, const pugi::xml_document& document)
{
    pugi::xml_node points = document.child("Tree").child("points");
    size_t count = 0;
    // Children are a linked list without a ready count, so one walk counts them for Resize and a
    // second one fills the points.
    for (pugi::xml_node item = points.first_child(); item; item = item.next_sibling())
        ++count;
    tree.points.Resize(count);
    size_t i = 0;
    for (pugi::xml_node item = points.first_child(); item; item = item.next_sibling(), ++i)
    {
        Point& point = tree.points[i];
        // pugixml does not fail on an absent child: the number reads as 0 and the text as an empty
        // string.
        point.id.value = item.child("id").text().as_int();
        point.name.value = item.child("name").text().as_string();
        point.x.value = item.child("x").text().as_double();
        point.samples.values.clear();
        std::istringstream list(item.child("samples").text().as_string());
        std::string piece;
        // An empty text yields no piece and leaves the samples empty. A piece that does not start
        // with a number makes std::stod throw.
        while (std::getline(list, piece, ','))
            point.samples.values.push_back(std::stod(piece));
    }
}

void XmlSerialize(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlWritten());
}

void XmlBuildPugi(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Made inside the loop, so that setting up and freeing the document are timed, as they are
        // in XmlSerialize.
        pugi::xml_document document;
        PugiBuild(document);
        benchmark::DoNotOptimize(document.first_child());
    }
}

void XmlDeserialize(benchmark::State& state)
{
    Ro::Object<kXml> xml = XmlWritten();
    XmlSerializer serializer;
    Tree tree;
    for (auto _ : state)
        serializer.Deserialize(tree, xml.Get(), kXml_Root(xml.Get()));
}

void XmlReadPugi(benchmark::State& state)
{
    pugi::xml_document document;
    // This anchor reads the document PugiBuild made, whereas XmlDeserialize reads the one its own
    // serializer wrote.
    PugiBuild(document);
    Tree tree;
    for (auto _ : state)
        PugiRead(tree, document);
}
} // namespace

BENCHMARK(JsonSerialize)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonBuildByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonDeserialize)->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonReadHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlSerialize)->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlBuildPugi)->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlDeserialize)->Unit(benchmark::kMicrosecond);
BENCHMARK(XmlReadPugi)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
