/*
 * Ends the program with a message on the first failed status or condition, and loads, prints and
 * counts for the cases. Both loaders pass their result through Require, so a benchmark never runs
 * on a text that did not parse.
 */
#include "Scaling.h"

#include <cstdio>
#include <cstdlib>

namespace XmlScaling
{
void Require(kStatus status)
{
    if (!kSuccess(status))
    {
        std::fprintf(stderr, "XmlScalingBench: a call failed with %d\n", (int)status);
        std::abort();
    }
}

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "XmlScalingBench: %s\n", what);
        std::abort();
    }
}

size_t Elements(const benchmark::State& state)
{
    return (size_t)state.range(0);
}

void CountElements(benchmark::State& state)
{
    state.SetItemsProcessed((int64_t)state.iterations() * state.range(0));
}

OwnedXml LoadXml(const std::string& text)
{
    OwnedXml xml;
    Require(kXml_FromText(&xml, text.c_str(), kNULL));
    return xml;
}

void LoadPugi(pugi::xml_document& document, const std::string& text)
{
    Require((bool)document.load_buffer(text.data(), text.size()), "pugixml refused a generated document");
}

std::string PrintPugi(const pugi::xml_document& document)
{
    struct StringWriter : pugi::xml_writer
    {
        std::string text;

        // pugixml may hand over a document in several pieces, so each is appended; assigning would
        // keep only the last.
        void write(const void* data, size_t size) override
        {
            text.append(static_cast<const char*>(data), size);
        }
    } writer;

    document.save(writer);
    return writer.text;
}
} // namespace XmlScaling
