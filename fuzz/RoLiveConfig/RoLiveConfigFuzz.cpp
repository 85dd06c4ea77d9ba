// Whole "_live.cfg" bytes through the configuration model over the fake sensor. The sensor first holds the
// full-feature document, read into every object, so that reading the input replaces a document the objects
// hold elements of (what a document that lost "Output", "Replay", "ToolOptions", "Material" or "Parameters"
// since the last read does). Then: the input is read (any status), written (kOK or a status; the sensor
// decorates what it takes) and what was written read again. The re-read may refuse the document: the
// simulator restores a sensor-owned attribute only where the input had the element, and the writers add
// elements the input may lack. A re-read that succeeds writes the same document again.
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

const std::string& FullFeature()
{
    static const std::string text = [] {
        const std::vector<char> bytes = ConfigCorpus::Bytes("full-feature.cfg");
        return std::string(bytes.begin(), bytes.end());
    }();
    return text;
}
} // namespace

RO_XML_CUSTOM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kAssembly assembly = kNULL;
    if (!assembly)
        Require(RoConfigTestAssembly::Construct(&assembly) == kOK);

    RoWholeModel model;
    Require(model.Construct() == kOK);
    model.Serve(FullFeature());
    Require(model.Read() == kOK);

    model.Serve(std::string(reinterpret_cast<const char*>(data), size));
    model.Read();
    if (kSuccess(model.Write()))
    {
        const std::string first = model.Stored();
        model.Serve(first);
        if (kSuccess(model.Read()) && kSuccess(model.Write()))
            RoFuzz::RequireSameDocument(first, model.Stored(), "_live.cfg");
    }
    return 0;
}
