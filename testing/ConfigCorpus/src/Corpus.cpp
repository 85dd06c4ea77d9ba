/*
 * Looks corpus documents up by relative name in two folders and hands their bytes to the kXml
 * reader; a load runs from Load through Bytes to Path. Names lists the documents below those
 * folders, and Find reaches an element of a parsed one. A name found in neither folder fails the
 * running test but still returns, so callers go on with an empty result.
 */
#include <ConfigCorpus/Corpus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ConfigCorpus
{
namespace
{
const char* const folders[] = {CONFIG_CORPUS_DOCUMENTS, CONFIG_CORPUS_DERIVED};

bool IsDocument(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    return extension == ".cfg" || extension == ".tfm" || extension == ".xml";
}
} // namespace

std::string Path(const std::string& name)
{
    for (const char* folder : folders)
    {
        std::filesystem::path file = std::filesystem::path(folder) / name;
        if (std::filesystem::is_regular_file(file))
            return file.string();
    }
    ADD_FAILURE() << "the corpus holds no document " << name;
    return "";
}

std::vector<char> Bytes(const std::string& name)
{
    std::ifstream file(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

kStatus Load(kXml* xml, const std::string& name, kAlloc allocator)
{
    std::vector<char> bytes = Bytes(name);
    // A missing file and an empty one both end here, and *xml is left untouched, so callers set it
    // to kNULL first.
    if (bytes.empty())
        return kERROR_NOT_FOUND;
    return kXml_LoadBytes(xml, bytes.data(), bytes.size(), allocator);
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const char* folder : folders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && IsDocument(entry.path()))
                names.push_back(std::filesystem::relative(entry.path(), folder).string());
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

kXmlItem Find(kXml xml, const std::string& path)
{
    kXmlItem root = kXml_Root(xml);
    if (path.empty() || path == ".")
        return root;
    return root ? kXml_Child(xml, root, path.c_str()) : kNULL;
}
} // namespace ConfigCorpus
