// Whole "_live.tfm" bytes through the transform over the fake sensor: after the full-feature transform was
// read, the input is read (any status), written (kOK or a status) and what was written read again; a re-read
// that succeeds writes the same document again.
#include "RoConfigTestAssembly.h"
#include "RoSameDocument.h"
#include "RoWholeModel.h"
#include "RoXmlMutator.h"

#include <ConfigCorpus/Corpus.h>

#include <cstdint>
#include <string>

namespace
{
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A read drops what was read before, so the next one fetches the file again.
kStatus Read(RoWholeModel& model, const std::string& text)
{
    model.Sensor().TransformText() = text;
    return model.Sensor().ReadTransform();
}
} // namespace

RO_XML_CUSTOM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kAssembly assembly = kNULL;
    static const std::vector<char> fullFeature = ConfigCorpus::Bytes("full-feature.tfm");
    if (!assembly)
        Require(RoConfigTestAssembly::Construct(&assembly) == kOK);

    RoWholeModel model;
    Require(model.Construct() == kOK);
    Require(Read(model, std::string(fullFeature.begin(), fullFeature.end())) == kOK);

    Read(model, std::string(reinterpret_cast<const char*>(data), size));
    if (kSuccess(model.Sensor().WriteTransform()))
    {
        const std::string first = model.Sensor().TransformText();
        if (kSuccess(Read(model, first)) && kSuccess(model.Sensor().WriteTransform()))
            RoFuzz::RequireSameDocument(first, model.Sensor().TransformText(), "_live.tfm");
    }
    return 0;
}
