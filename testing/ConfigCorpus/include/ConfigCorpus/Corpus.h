// The configuration corpus: hand-written documents (the folder "documents") and those derived from them at
// build time (derived.list, the limits and the large benchmark document), by name relative to either
// folder ("full-feature.cfg", "lifecycle/no-output.cfg", "large.cfg").
#ifndef CONFIG_CORPUS_CORPUS_H
#define CONFIG_CORPUS_CORPUS_H

#include <Basis/Basis.h>
#include <Basis/Data/kXml.h>

#include <string>
#include <vector>

namespace ConfigCorpus
{
// The file of the document; a name the corpus does not hold fails the calling test and gives "".
std::string Path(const std::string& name);

// The document's bytes, as a sensor stores them.
std::vector<char> Bytes(const std::string& name);

// Parses the document into a new kXml (allocator null: the application allocator); the caller destroys it.
kStatus Load(kXml* xml, const std::string& name, kAlloc allocator = kNULL);

// Every document of the corpus, hand-written and derived, by name.
std::vector<std::string> Names();

// The element at the "/"-separated path below the root ("" or "." is the root; each part takes the first
// child of that name); null when there is none.
kXmlItem Find(kXml xml, const std::string& path);
} // namespace ConfigCorpus

#endif
