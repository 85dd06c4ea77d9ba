// The check the configuration targets share: a document written again after it was read back must be the
// document written first, compared as the configuration corpus compares documents (structure and values,
// attribute order and number forms aside). A difference aborts with its path.
#ifndef RO_FUZZ_COMMON_RO_SAME_DOCUMENT_H
#define RO_FUZZ_COMMON_RO_SAME_DOCUMENT_H

#include <Basis/Data/kXml.h>

#include <string>

namespace RoFuzz
{
void RequireSameDocument(const std::string& first, const std::string& second, const char* what);
void RequireSameDocument(kXml first, kXmlItem firstItem, kXml second, kXmlItem secondItem, const char* what);
} // namespace RoFuzz

#endif
