// What the package utility's configuration mode reads from a document, found by a plain walk of its elements (each
// child compared by name, texts read whole and measured against the utility's buffers): a configuration's prefix
// and lists, or a tool manifest's record; else the status of the first fault met in the utility's reading order.
#ifndef RO_FUZZ_TBX_UTIL_EXPECTED_READING_H
#define RO_FUZZ_TBX_UTIL_EXPECTED_READING_H

#include "ConfigMode.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace RoTbxUtilFuzz
{
// A reading, or the status that refuses the document.
template <typename Reading>
using Outcome = std::variant<Reading, kStatus>;

struct Configuration
{
    std::string outputPrefix;
    std::vector<std::string> stockPackages;
    std::vector<std::string> packagesToLoad;
    std::vector<std::string> packagesToRemove;
};

struct Tool
{
    std::string version;
    std::string name;
    std::vector<RoTbxUtil::FileRec> files;
};

// `defaultStock`: what the search for default stock packages finds, taken when no stock package is named.
Outcome<Configuration> ExpectedConfiguration(kXml document, const std::vector<std::string>& defaultStock);

// The tool of the manifest in `folder` for the platform selected: nothing when it has no file for it (it is left
// out). `writable`: whether the texts the tool would write into a package are XML text; a tool kept whose texts
// are not is refused with kERROR_PARAMETER.
Outcome<std::optional<Tool>> ExpectedTool(kXml manifest, const std::string& folder, const std::string& platform,
                                          bool writable);

// Whether a "Source" may name a file of its tool package: relative (no separator or drive letter first) and
// without a ".." part ("/" and "\" both separate).
bool IsRelativeWithoutParent(const std::string& path);
} // namespace RoTbxUtilFuzz

#endif
