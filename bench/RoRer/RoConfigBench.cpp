// The configuration model on the corpus's large document (four devices, 200 tools, long option lists), beside
// a bare pugixml parse and print of the same bytes (the anchor): the platform XML's load and save, the model's
// first read and its re-read (reconciliation only), its write, one setter and getter cycle, the measurement
// class lookup beside a hash index over the same rows, and the merge of an element with 10, 100 and 1,000
// unknown children. The model runs over the fake sensor; reads load the document from its text and writes save
// it.
#include "RoConfigTestAssembly.h"
#include "RoWholeModel.h"

#include <ConfigCorpus/Corpus.h>
#include <RoRer/RoConfig.h>
#include <RoRer/Tools/RoMeasurements.h>

#include <RatioReporter.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
void Require(kStatus status)
{
    if (!kSuccess(status))
        abort();
}

struct Fixture
{
    Fixture()
    {
        Require(RoConfigTestAssembly::Construct(&assembly));
        const std::vector<char> bytes = ConfigCorpus::Bytes("large.cfg");
        text.assign(bytes.begin(), bytes.end());
    }

    kAssembly assembly = kNULL;
    std::string text;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void PugixmlLoadSave(benchmark::State& state)
{
    const std::string& text = Shared().text;
    for (auto _ : state)
    {
        pugi::xml_document document;
        if (!document.load_buffer(text.data(), text.size()))
            abort();
        StringWriter writer;
        document.save(writer);
        benchmark::DoNotOptimize(writer.text.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

void XmlLoadSave(benchmark::State& state)
{
    const std::string& text = Shared().text;
    for (auto _ : state)
    {
        kXml xml = kNULL;
        void* saved = kNULL;
        kSize size = 0;
        Require(kXml_LoadBytes(&xml, text.data(), text.size(), kNULL));
        Require(kXml_SaveBytes(xml, &saved, &size, kNULL));
        benchmark::DoNotOptimize(saved);
        kAlloc_Free(kAlloc_App(), saved);
        kObject_Destroy(xml);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

void ReadFresh(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        RoWholeModel model;
        Require(model.Construct());
        model.Serve(Shared().text);
        state.ResumeTiming();
        Require(model.Read());
        state.PauseTiming();
        model.Release();
        state.ResumeTiming();
    }
}

// A model that has read the document.
struct ReadModel
{
    ReadModel()
    {
        Require(model.Construct());
        model.Serve(Shared().text);
        Require(model.Read());
    }
    RoWholeModel model;
};

void ReadAgain(benchmark::State& state)
{
    ReadModel read;
    const size_t objects = read.model.Objects().size();
    for (auto _ : state)
        Require(read.model.Read());
    if (read.model.Objects().size() != objects)
        state.SkipWithError("a re-read changed the model's objects");
}

// The model's write: the document built, merged with the one read and saved. The fake sensor's decoration of
// what it stores (a real sensor's work, on its side) is left out: its master document is empty.
void Write(benchmark::State& state)
{
    ReadModel read;
    for (auto _ : state)
    {
        state.PauseTiming();
        read.model.Sensor().Config().Load("");
        state.ResumeTiming();
        Require(read.model.Write());
    }
}

// The fake sensor's decoration of a written document from its master, for comparison.
void SensorDecoration(benchmark::State& state)
{
    ReadModel read;
    read.model.Serve(Shared().text);
    Require(read.model.Write());
    const std::string written = read.model.Stored();
    RoConfigSimulator simulator;
    for (auto _ : state)
    {
        state.PauseTiming();
        simulator.Load(Shared().text);
        kXml xml = kNULL;
        Require(kXml_FromText(&xml, written.c_str(), kNULL));
        state.ResumeTiming();
        Require(simulator.Accept(xml));
        state.PauseTiming();
        kObject_Destroy(xml);
        state.ResumeTiming();
    }
}

// What every change costs: the setter marks the configuration modified, the getter writes it and reads it back.
void SetterGetter(benchmark::State& state)
{
    ReadModel read;
    read.model.Sensor().configValid = kTRUE;
    RoEthernet ethernet = RoOutput_Ethernet(read.model.Output());
    k64f timeout = 1;
    for (auto _ : state)
    {
        timeout = timeout == 1 ? 2 : 1;
        Require(RoEthernet_SetTimeout(ethernet, timeout));
        if (RoEthernet_Timeout(ethernet) != timeout)
            abort();
    }
}

// The measurement rows' keys (tool and element names joined), each looked up once per iteration.
std::vector<std::string> MeasurementKeys()
{
    kArrayList list = ((RoMeasurementsStatic*)kType_Static(kTypeOf(RoMeasurements)))->nameTypeMapList;
    std::vector<std::string> keys;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        keys.emplace_back(kArrayList_AtT(list, i, RoMeasurementsNameTypeMapping)->lookupName);
    return keys;
}

void MeasurementLookupScan(benchmark::State& state)
{
    Shared();
    const std::vector<std::string> keys = MeasurementKeys();
    for (auto _ : state)
    {
        for (const std::string& key : keys)
        {
            kType type = kNULL;
            Require(RoMeasurements_ParseType(key.c_str(), "", &type));
            benchmark::DoNotOptimize(type);
        }
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)keys.size());
}

void MeasurementLookupHash(benchmark::State& state)
{
    Shared();
    const std::vector<std::string> keys = MeasurementKeys();
    std::unordered_map<std::string, kType> index;
    for (const std::string& key : keys)
        Require(RoMeasurements_ParseType(key.c_str(), "", &index.try_emplace(key, kNULL).first->second));
    for (auto _ : state)
    {
        for (const std::string& key : keys)
        {
            benchmark::DoNotOptimize(index.find(key)->second);
        }
    }
    state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)keys.size());
}

// An element read with ten written children followed by N unknown ones, merged into a written element that
// has the ten.
void MergeUnknownChildren(benchmark::State& state)
{
    Shared();
    kXml read = kNULL;
    kXmlItem readItem = kNULL;
    Require(kXml_Construct(&read, kNULL));
    Require(kXml_AddItem(read, kNULL, "Element", &readItem));
    for (int i = 0; i < 10; ++i)
        Require(kXml_SetChildText(read, readItem, ("Known" + std::to_string(i)).c_str(), "1"));
    for (int64_t i = 0; i < state.range(0); ++i)
        Require(kXml_SetChildText(read, readItem, ("Unknown" + std::to_string(i)).c_str(), "2"));

    for (auto _ : state)
    {
        state.PauseTiming();
        kXml written = kNULL;
        kXmlItem writtenItem = kNULL;
        Require(kXml_Construct(&written, kNULL));
        Require(kXml_AddItem(written, kNULL, "Element", &writtenItem));
        for (int i = 0; i < 10; ++i)
            Require(kXml_SetChildText(written, writtenItem, ("Known" + std::to_string(i)).c_str(), "1"));
        state.ResumeTiming();
        Require(RoUtils_XmlMerge(read, readItem, written, writtenItem));
        state.PauseTiming();
        kObject_Destroy(written);
        state.ResumeTiming();
    }
    kObject_Destroy(read);
}

BENCHMARK(PugixmlLoadSave)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlLoadSave)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->Unit(benchmark::kMillisecond);
BENCHMARK(SensorDecoration)->Unit(benchmark::kMillisecond);
BENCHMARK(SetterGetter)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasurementLookupScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeasurementLookupHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(MergeUnknownChildren)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process: otherwise whether a large block goes back to the system, and is
    // faulted in again by the next iteration, depends on which benchmark ran before, and that cost (high in
    // a virtual machine) swamps the work measured.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    Shared();
    return Bench::RunWithRatios(argc, argv, [](const Bench::RatioReporter& reporter) {
        const char* pairs[][3] = {{"B2 kXml load + save / pugixml load + save", "XmlLoadSave", "PugixmlLoadSave"},
                                  {"B3 first read / pugixml", "ReadFresh", "PugixmlLoadSave"},
                                  {"B3b re-read / pugixml", "ReadAgain", "PugixmlLoadSave"},
                                  {"B4 write / pugixml", "Write", "PugixmlLoadSave"},
                                  {"B5 setter + getter / pugixml", "SetterGetter", "PugixmlLoadSave"},
                                  {"B6 measurement lookup: scan / hash", "MeasurementLookupScan",
                                   "MeasurementLookupHash"},
                                  {"B6 merge, 100 / 10 unknown children", "MergeUnknownChildren/100",
                                   "MergeUnknownChildren/10"},
                                  {"B6 merge, 1000 / 100 unknown children", "MergeUnknownChildren/1000",
                                   "MergeUnknownChildren/100"}};
        for (const auto& pair : pairs)
            reporter.PrintRatio(pair[0], pair[1], pair[2]);
        reporter.PrintRatio("sensor decoration / pugixml", "SensorDecoration", "PugixmlLoadSave");
        const char* needed[] = {"ReadAgain", "Write", "PugixmlLoadSave"};
        for (const char* name : needed)
        {
            if (!reporter.Has(name))
                return;
        }
        std::printf("(B3b + B4) / B1: %.2f (aim 3.0; B3b alone aim 1.3)\n",
                    (reporter.Median("ReadAgain") + reporter.Median("Write")) / reporter.Median("PugixmlLoadSave"));
    });
}
