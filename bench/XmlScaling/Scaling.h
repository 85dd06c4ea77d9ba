// What the cases of the scaling benchmark share: the table each case file gives, the checks that stop a run
// measuring the wrong thing, and the documents held on both sides (ours through kXml, the anchor's through
// pugixml). Every benchmark takes the element count as its one argument.
#ifndef BENCH_XML_SCALING_SCALING_H
#define BENCH_XML_SCALING_SCALING_H

#include <Basis/Data/kXml.h>
#include <RoApi/Object.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace XmlScaling
{
using Body = void (*)(benchmark::State&);

// One benchmark of the program: ours, measured against the named anchor, or an anchor itself (no anchor).
struct Scaled
{
    const char* name;
    Body body;
    const char* anchor;
};

std::vector<Scaled> MergeCases();
std::vector<Scaled> ReaderCases();
std::vector<Scaled> PackageCases();

// Stops the program: a benchmark whose work fails measures nothing.
void Require(kStatus status);
void Require(bool condition, const char* what);

// The element count of the run (its argument), also reported as the items processed.
size_t Elements(const benchmark::State& state);
void CountElements(benchmark::State& state);

using OwnedXml = Ro::Object<kXml>;

// The text loaded into a new kXml document; the text loaded into a pugixml document.
OwnedXml LoadXml(const std::string& text);
void LoadPugi(pugi::xml_document& document, const std::string& text);

// A pugixml document printed into a string, as kXml_SaveBytes prints a new buffer.
std::string PrintPugi(const pugi::xml_document& document);
} // namespace XmlScaling

#endif
