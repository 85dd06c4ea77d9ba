// Round-trip properties of the configuration model, run over corpus documents. Each driver reports through
// GoogleTest (non-fatal failures), so a test is one call per document:
//   P0 ExpectIdentity                   read, write, decorate through the simulator: the same element;
//   P1 ExpectUnknownContentOneLevel     unknown content comes back exactly one level deep;
//   P2 ExpectFixpoint                   write, decorate, read, write again: the same written element;
//   P4 ExpectRereadConstructsNothing    reading the same document again allocates and replaces nothing;
//   P6 ExpectNoLeakAfterRelease         after a read and a write, releasing frees every block;
//   P7 ExpectAllocationFailuresClean    construction and read with allocation N failing, N = 1..k: a status
//                                       and no leak.
// Paths name the element under test below the document's root ("Output", "Setup/Devices/Device"; "." for
// the root).
#ifndef CONFIG_CORPUS_PROPERTIES_H
#define CONFIG_CORPUS_PROPERTIES_H

#include <Basis/Basis.h>
#include <Basis/Data/kXml.h>

#include <functional>
#include <string>
#include <vector>

namespace ConfigCorpus
{
// The configuration model under a property: one element class with its parent's part, or a whole sensor.
class Model
{
public:
    virtual ~Model() = default;
    // Builds the objects under test with the allocator (every block they hold comes from it).
    virtual kStatus Construct(kAlloc allocator) = 0;
    // Reads the document, which stays alive until Release (the sensor keeps what it read).
    virtual kStatus Read(kXml document) = 0;
    // A new document with what the model writes, under the same root name; the caller destroys it.
    virtual kStatus Write(kXml* written) = 0;
    // Releases what Construct built; called after every Construct, a failed one included.
    virtual void Release() = 0;
    // The objects the model holds (tools, measurements, nodes ...), compared across a re-read.
    virtual std::vector<kObject> Objects() { return {}; }
};

// The sensor simulator: the document the sensor gives back after storing `written` while its master
// document is `master` (the sensor-owned attributes and elements restored). A new document.
using Decorate = std::function<kStatus(kXml master, kXml written, kXml* decorated)>;

// The written form of one merge level: the children and attributes its writer produces. Everything else of
// the element read must come back whole, after the written children and in read order.
struct MergeLevel
{
    std::string path;
    std::vector<std::string> children;
    std::vector<std::string> attributes;
};

void ExpectIdentity(Model& model, const Decorate& decorate, const std::string& document, const std::string& path);

// Besides the levels given, every element of the document marked kept="1" comes back deep-equal at its
// place, and none marked lost="1" (unknown content below a written child) comes back.
void ExpectUnknownContentOneLevel(Model& model, const std::string& document, const std::string& path,
                                  const std::vector<MergeLevel>& levels = {});

void ExpectFixpoint(Model& model, const Decorate& decorate, const std::string& document, const std::string& path);

void ExpectRereadConstructsNothing(Model& model, const std::string& document);

void ExpectNoLeakAfterRelease(Model& model, const std::string& document);

// Fails allocation N = 1, 2 ... until construction and read succeed (at most `limit` runs); gives that N.
int ExpectAllocationFailuresClean(Model& model, const std::string& document, int limit = 100000);
} // namespace ConfigCorpus

#endif
