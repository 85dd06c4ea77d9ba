// Loading and saving a 1 MB document through kXml, beside a bare pugixml parse and print of the same
// text. Both sides make their output anew on every save, as kXml_SaveBytes hands over a new buffer.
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
} // namespace

BENCHMARK(PugiParse)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(PugiPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlSave)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Document(); // the input, before any benchmark runs
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        reporter.PrintRatio("kXml load / pugixml parse", "XmlLoad", "PugiParse");
        reporter.PrintRatio("kXml save / pugixml print", "XmlSave", "PugiPrint");
    });
}
