// Part-model file bytes through the fake sensor's model sync: the input is the job's "Fuzzed" model beside
// the full-feature "Sample"; the sync constructs and reads a model for it (any status). When it was read,
// the model is marked modified and synchronised again: written (the sensor decorates it) and read back. A
// model that read back writes the same file once more.
#include "RoConfigTestAssembly.h"
#include "RoSameDocument.h"
#include "RoXmlMutator.h"

#include <ConfigCorpus/Corpus.h>
#include <RoFakeSensor/RoFakeSensor.h>

#include <cstdint>
#include <string>

namespace
{
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

RO_XML_CUSTOM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kAssembly assembly = kNULL;
    static const std::vector<char> sample = ConfigCorpus::Bytes("full-feature.mdl.xml");
    if (!assembly)
        Require(RoConfigTestAssembly::Construct(&assembly) == kOK);

    RoFakeSensor sensor;
    sensor.PartModels()["Sample"].Load(std::string(sample.begin(), sample.end()));
    Require(sensor.SyncPartModels() == kOK);

    sensor.PartModels()["Fuzzed"].Load(std::string(reinterpret_cast<const char*>(data), size));
    sensor.SyncPartModels();
    if (RoPartModel model = sensor.PartModel("Fuzzed"))
    {
        Require(RoPartModel_SetModified(model) == kOK);
        if (kSuccess(sensor.SyncPartModels()) && (model = sensor.PartModel("Fuzzed")) != kNULL)
        {
            const std::string first = sensor.PartModels()["Fuzzed"].Text();
            Require(RoPartModel_SetModified(model) == kOK);
            if (kSuccess(sensor.SyncPartModels()))
                RoFuzz::RequireSameDocument(first, sensor.PartModels()["Fuzzed"].Text(), "a part model");
        }
    }
    sensor.ReleasePartModels();
    return 0;
}
