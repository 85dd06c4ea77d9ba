/*
 * Lists the files of folders by extension and prefix, and forms the path for the next numbered
 * file. Listing and numbering both read a folder through ListFolder, which treats a folder that is
 * absent as an empty one. The names then pass through text tests that compare extensions without
 * regard to case but prefixes and stems exactly. No state is kept between calls, so each result
 * reflects the folder at the moment of the call.
 */
#include "FileList.h"

#include <Basis/Data/kArrayList.h>
#include <Basis/Io/kDirectory.h>
#include <RoApi/Object.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Thl
{
namespace
{
bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    // The length test must come first: std::equal walks the whole suffix backwards and would run
    // past the start of a shorter text.
    return text.size() >= suffix.size() &&
           std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
               // The cast is needed because std::tolower is undefined for negative values, which a
               // plain char can hold for letters outside ASCII.
               return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
           });
}

kStatus ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    // An empty name is treated like a folder that does not exist: the list stays empty and the
    // call succeeds.
    if (folder.empty() || !kDirectory_Exists(folder.c_str()))
        return kOK;

    Ro::Object<kObject> list;
    kCheck(kArrayList_Construct(&list, kTypeOf(kText256), 0, kNULL));
    kCheck(kDirectory_ListFiles(folder.c_str(), list.Get()));

    for (kSize i = 0; i < kArrayList_Count(list.Get()); ++i)
        names.emplace_back(*kArrayList_AtT(list.Get(), i, kText256));
    return kOK;
}

// The number of a name "<stem>_<digits>.<extension>", or 0 for another name.
unsigned long long NumberOf(const std::string& name, const std::string& stem, const std::string& extension)
{
    const std::string head = stem + "_";
    const std::string tail = "." + extension;

    // The strict size test leaves room for at least one digit and keeps head and tail from
    // overlapping. For stem "a" and extension "txt", "a_.txt" is refused and "a_7.txt" goes on.
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        !EndsWithIgnoringCase(name, tail))
        return 0;

    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Eighteen digits fit in 64 bits with room to add one, so neither std::stoull nor the next
    // number can overflow. A longer number counts as no number.
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoull(digits);
}
} // namespace

std::vector<std::string> SplitFolders(const kChar* folders)
{
    std::vector<std::string> result;
    std::string text = folders ? folders : "";
    size_t start = 0;

    while (start <= text.size())
    {
        // With no further separator, find gives npos and the minimum turns it into the end of the
        // text. "a;;b" gives "a" and "b", because empty pieces are dropped.
        const size_t end = std::min(text.find(';', start), text.size());
        if (end > start)
            result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

bool HasExtension(const std::string& name, const std::string& extension)
{
    return !extension.empty() && EndsWithIgnoringCase(name, "." + extension);
}

bool HasPrefix(const std::string& name, const std::string& prefix)
{
    // Comparing one character more than the prefix takes in the "_", so prefix "Part" selects
    // "Part_1.xml" but not "Parts_1.xml".
    return prefix.empty() || name.compare(0, prefix.size() + 1, prefix + "_") == 0 ||
           name.find("_" + prefix + "_") != std::string::npos;
}

kStatus ListFiles(const std::vector<std::string>& folders, const std::vector<std::string>& extensions,
                  const std::string& prefix, std::vector<std::string>& names)
{
    names.clear();
    for (const std::string& folder : folders)
    {
        std::vector<std::string> inFolder;
        kCheck(ListFolder(folder, inFolder));

        for (const std::string& name : inFolder)
        {
            const auto matches = [&](const std::string& extension) { return HasExtension(name, extension); };
            // any_of yields a single answer per name, so a file that fits two of the extensions is
            // still added once.
            const bool listed = HasPrefix(name, prefix) && std::any_of(extensions.begin(), extensions.end(), matches);
            if (listed)
                names.push_back(name);
        }
    }
    return kOK;
}

kStatus NewNumberedPath(const std::string& folder, const std::string& stem, const std::string& extension,
                        std::string& path)
{
    std::vector<std::string> names;
    // Starts at 0, so a folder without numbered files gives 000001. With 000002 and 000007 present
    // the next is 000008: gaps are not filled.
    unsigned long long highest = 0;

    kCheck(ListFolder(folder, names));
    for (const std::string& name : names)
        highest = std::max(highest, NumberOf(name, stem, extension));

    kChar number[32];
    kCheck(kStrPrintf(number, sizeof(number), "%06llu", highest + 1));
    path = JoinPath(folder, stem + "_" + number + "." + extension);
    return kOK;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name, since a leading "/" would turn it into a path from the
    // root.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

kStatus CopyOut(const std::string& text, kChar* buffer, kSize capacity)
{
    if (!buffer || capacity == 0)
        return kERROR_PARAMETER;
    // The terminating zero needs a place too, so a text of 8 characters needs a capacity of 9.
    if (text.size() >= capacity)
    {
        buffer[0] = 0;
        return kERROR_INCOMPLETE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return kOK;
}
} // namespace Thl
