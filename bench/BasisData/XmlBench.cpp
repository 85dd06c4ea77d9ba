// Loading and saving a 1 MB document through kXml, beside a bare pugixml parse and print of the same
// text. Both sides make their output anew on every save, as kXml_SaveBytes hands over a new buffer.
// Then the loops callers write over an element's children and attributes by index, with a lookup by name of each
// attribute inside the loop, and the merge of one element's attributes into another, at 1,000 to 100,000 items:
// the cost per item stays flat (the ratios compare it at 100,000 with 1,000); a lookup by name stays linear, but
// at 100,000 items it waits on memory for its place in the index.
// Run with --benchmark_repetitions=3 --benchmark_enable_random_interleaving for ratios with a spread.
#include <Basis/Data/kXml.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace
{
// About 1 MB of configuration-like XML: tools with attributes, numbers and texts.
const std::string& Document()
{
    static const std::string text = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration version=\"101\">\n";
        for (int i = 0; xml.size() < 1024 * 1024; ++i)
        {
            xml += "  <Tool id=\"" + std::to_string(i) + "\" type=\"SurfaceDimension\">\n    <Name>Tool " +
                   std::to_string(i) + "</Name>\n    <Enabled>1</Enabled>\n    <Region x=\"-1.5\" y=\"2.25\" "
                   "width=\"10\" height=\"12.125\"/>\n    <Value min=\"0\" max=\"100\">" +
                   std::to_string(i * 0.001) + "</Value>\n  </Tool>\n";
        }
        return xml + "</Configuration>\n";
    }();
    return text;
}

struct StringWriter : pugi::xml_writer
{
    std::string text;

    void write(const void* data, size_t size) override
    {
        text.append((const char*)data, size);
    }
};

void Bytes(benchmark::State& state)
{
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Document().size());
}

void PugiParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(Document().data(), Document().size(), pugi::parse_default, pugi::encoding_utf8));
    }
    Bytes(state);
}

void XmlLoad(benchmark::State& state)
{
    for (auto _ : state)
    {
        kXml xml = kNULL;
        kXml_LoadBytes(&xml, Document().data(), Document().size(), kNULL);
        kObject_Destroy(xml);
    }
    Bytes(state);
}

void PugiPrint(benchmark::State& state)
{
    pugi::xml_document document;
    document.load_buffer(Document().data(), Document().size(), pugi::parse_default, pugi::encoding_utf8);
    for (auto _ : state)
    {
        StringWriter writer; // a new output each time, grown as the print goes
        document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.text.data());
    }
    Bytes(state);
}

void XmlSave(benchmark::State& state)
{
    kXml xml = kNULL;
    kXml_LoadBytes(&xml, Document().data(), Document().size(), kNULL);
    for (auto _ : state)
    {
        kChar* data = kNULL;
        kSize size = 0;
        kXml_SaveBytes(xml, &data, &size, kNULL);
        benchmark::DoNotOptimize(data);
        kMemFree(data);
    }
    kObject_Destroy(xml);
    Bytes(state);
}
// An element of `count` children ("c<i>") and as many attributes ("a<i>", value i), the root of its document.
kXml WideElement(kSize count)
{
    std::string text = "<r";
    for (kSize i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += ">";
    for (kSize i = 0; i < count; ++i)
        text += "<c" + std::to_string(i) + "/>";
    text += "</r>";
    kXml xml = kNULL;
    kXml_LoadBytes(&xml, text.data(), text.size(), kNULL);
    return xml;
}

void Items(benchmark::State& state)
{
    state.SetItemsProcessed((int64_t)state.iterations() * state.range(0));
}

// In each iteration, for (i < count(xml, element)) body(xml, element, i) over the wide element.
template <class Count, class Body>
void IndexLoop(benchmark::State& state, Count count, Body body)
{
    kXml xml = WideElement((kSize)state.range(0));
    const kXmlItem root = kXml_Root(xml);
    for (auto _ : state)
    {
        for (kSize i = 0; i < count(xml, root); ++i)
            body(xml, root, i);
    }
    kObject_Destroy(xml);
    Items(state);
}

// for (i < kXml_ChildCount) kXml_ChildAt(i), and the child's name.
void ChildAtLoop(benchmark::State& state)
{
    IndexLoop(state, kXml_ChildCount, [](kXml xml, kXmlItem root, kSize i) {
        benchmark::DoNotOptimize(kXml_ItemName(xml, kXml_ChildAt(xml, root, i)));
    });
}

// for (i < kXml_AttrCount) kXml_AttrNameAt(i) and kXml_AttrTextAt(i).
void AttrAtLoop(benchmark::State& state)
{
    kChar value[32];
    IndexLoop(state, kXml_AttrCount, [&](kXml xml, kXmlItem root, kSize i) {
        benchmark::DoNotOptimize(kXml_AttrNameAt(xml, root, i));
        benchmark::DoNotOptimize(kXml_AttrTextAt(xml, root, i, value, sizeof(value)));
    });
}

// for (i < kXml_AttrCount) kXml_AttrNameAt(i), and the attribute's value by that name: a lookup by name inside the
// loop, as callers not yet written over to the values by index do.
void AttrByNameLoop(benchmark::State& state)
{
    kChar value[32];
    IndexLoop(state, kXml_AttrCount, [&](kXml xml, kXmlItem root, kSize i) {
        benchmark::DoNotOptimize(kXml_AttrText(xml, root, kXml_AttrNameAt(xml, root, i), value, sizeof(value)));
    });
}

// Every attribute of the wide element that a new element lacks copied into it: the new element asked by name, the
// value read by index, written by name.
void AttrMergeLoop(benchmark::State& state)
{
    kXml source = WideElement((kSize)state.range(0));
    const kXmlItem from = kXml_Root(source);
    kChar value[32];
    for (auto _ : state)
    {
        kXml xml = kNULL;
        kXmlItem to = kNULL;
        kXml_Construct(&xml, kNULL);
        kXml_AddItem(xml, kNULL, "r", &to);
        kXml_SetAttrText(xml, to, "a0", "new");
        const kSize count = kXml_AttrCount(source, from);
        for (kSize i = 0; i < count; ++i)
        {
            const kChar* name = kXml_AttrNameAt(source, from, i);
            if (!kXml_AttrExists(xml, to, name) && kXml_AttrTextAt(source, from, i, value, sizeof(value)) == kOK)
                kXml_SetAttrText(xml, to, name, value);
        }
        kObject_Destroy(xml);
    }
    kObject_Destroy(source);
    Items(state);
}
} // namespace

BENCHMARK(PugiParse)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlSave)->Unit(benchmark::kMillisecond);
BENCHMARK(ChildAtLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AttrAtLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AttrByNameLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AttrMergeLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    Document(); // the input, before any benchmark runs
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRatio("kXml load / pugixml parse", "XmlLoad", "PugiParse");
        reporter.PrintRatio("kXml save / pugixml print", "XmlSave", "PugiPrint");
        // The cost per item at 100,000 items over the cost at 1,000.
        for (const char* loop : {"ChildAtLoop", "AttrAtLoop", "AttrByNameLoop", "AttrMergeLoop"})
            reporter.PrintRatio(std::string(loop) + " per item, 100000 / 1000", std::string(loop) + "/100000",
                                std::string(loop) + "/1000", 100);
    });
}
