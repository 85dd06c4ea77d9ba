/*
 * Parses two texts and passes their roots to the overload that compares items, where a non-empty
 * difference ends the process.
 */
#include "RoSameDocument.h"

#include <ConfigCorpus/Compare.h>

#include <cstdio>
#include <cstdlib>

namespace RoFuzz
{
void RequireSameDocument(kXml first, kXmlItem firstItem, kXml second, kXmlItem secondItem, const char* what)
{
    const std::string difference = ConfigCorpus::Compare(first, firstItem, second, secondItem);
    if (!difference.empty())
    {
        fprintf(stderr, "%s written back differs: %s\n", what, difference.c_str());
        abort();
    }
}

void RequireSameDocument(const std::string& first, const std::string& second, const char* what)
{
    kXml a = kNULL, b = kNULL;
    // The second text is parsed only if the first was; either failure gives the same message,
    // which does not tell them apart.
    if (kXml_FromText(&a, first.c_str(), kNULL) != kOK || kXml_FromText(&b, second.c_str(), kNULL) != kOK)
    {
        fprintf(stderr, "%s written cannot be parsed\n", what);
        abort();
    }
    RequireSameDocument(a, kXml_Root(a), b, kXml_Root(b), what);
    kObject_Destroy(a);
    kObject_Destroy(b);
}
} // namespace RoFuzz
