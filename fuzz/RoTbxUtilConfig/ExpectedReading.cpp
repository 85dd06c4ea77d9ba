/*
 * Works out what a configuration or a tool manifest must read as, or the status that must refuse
 * it. The lookups and text readers throw Refused at the first fault they meet, and the two public
 * functions catch it and return its status as the other side of the Outcome. The order of the
 * reads is therefore part of the result: a document with two faults is refused with the status of
 * whichever is read first, so swapping two reads changes the answer.
 */
#include "ExpectedReading.h"

#include <Basis/Data/kString.h>
#include <Basis/Io/kPath.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace RoTbxUtilFuzz
{
namespace
{
// The status of the first fault met, thrown from where it is met.
struct Refused
{
    kStatus status;
};

// The buffers the utility reads into (terminating zero included).
constexpr kSize prefixCapacity = 256, pathCapacity = 512, versionCapacity = 32, typeCapacity = 32;

// Of several children with the same name the first in document order is taken. Absence gives kNULL
// and is no fault here; RequiredChild turns it into one.
kXmlItem FirstNamed(kXml document, kXmlItem parent, const char* name)
{
    for (kXmlItem child = kXml_FirstChild(document, parent); child; child = kXml_NextSibling(document, child))
    {
        if (strcmp(kXml_ItemName(document, child), name) == 0)
            return child;
    }
    return kNULL;
}

kXmlItem RequiredChild(kXml document, kXmlItem parent, const char* name)
{
    kXmlItem child = FirstNamed(document, parent, name);
    if (!child)
        throw Refused{kERROR_NOT_FOUND};
    return child;
}

std::vector<kXmlItem> Children(kXml document, kXmlItem parent)
{
    std::vector<kXmlItem> children;
    for (kXmlItem child = kXml_FirstChild(document, parent); child; child = kXml_NextSibling(document, child))
        children.push_back(child);
    return children;
}

// A text read whole by the status and string of `read`, as the utility reads it into a buffer of the capacity:
// kERROR_INCOMPLETE when it does not fit.
template <typename Read>
std::string Fitted(Read read, kSize capacity)
{
    kString whole = kNULL;
    kString_Construct(&whole, "", kNULL);
    const kStatus status = read(whole);
    const std::string text = kString_Chars(whole);
    // Destroyed before either throw below, so a refused text does not leak the string.
    kObject_Destroy(whole);

    if (status != kOK)
        throw Refused{status};
    // The capacity includes the terminating zero: with 32, a text of 31 bytes fits and one of 32
    // is refused.
    if (text.size() >= capacity)
        throw Refused{kERROR_INCOMPLETE};
    return text;
}

std::string ElementText(kXml document, kXmlItem item, kSize capacity)
{
    return Fitted([&](kString whole) { return kXml_ItemString(document, item, whole); }, capacity);
}

std::string AttributeText(kXml document, kXmlItem item, const char* name, kSize capacity)
{
    return Fitted([&](kString whole) { return kXml_AttrString(document, item, name, whole); }, capacity);
}

// Texts of the element children of an optional section.
void AppendTexts(kXml document, kXmlItem root, const char* section, bool skipEmpty, std::vector<std::string>& texts)
{
    // A missing section adds no texts and is not refused. Children count whatever their names are.
    kXmlItem item = FirstNamed(document, root, section);

    for (kXmlItem child : item ? Children(document, item) : std::vector<kXmlItem>())
    {
        std::string text = ElementText(document, child, pathCapacity);
        if (!skipEmpty || !text.empty())
            texts.push_back(text);
    }
}

// The checks run in a fixed order: type, source, destination, joined path, then the rule on
// leaving the package. A source that both fails to combine with the folder and contains ".." is
// thus refused with the status of kPath_Combine, not kERROR_PARAMETER.
RoTbxUtil::FileRec FileEntry(kXml manifest, kXmlItem entry, const std::string& platformName, const std::string& folder)
{
    RoTbxUtil::FileRec file;
    std::vector<kChar> sourcePath(pathCapacity, '\0');

    // A long platform name is cut to 31 bytes rather than refused; the caller has already matched
    // the uncut name.
    file.platform = platformName.substr(0, 31);
    file.type = AttributeText(manifest, entry, "type", typeCapacity);
    file.source = ElementText(manifest, RequiredChild(manifest, entry, "Source"), pathCapacity);
    file.destination = ElementText(manifest, RequiredChild(manifest, entry, "Destination"), pathCapacity);

    const kStatus combined = kPath_Combine(folder.c_str(), file.source.c_str(), sourcePath.data(), sourcePath.size());
    if (combined != kOK)
        throw Refused{combined};
    if (!IsRelativeWithoutParent(file.source))
        throw Refused{kERROR_PARAMETER};
    file.sourcePath = sourcePath.data();
    return file;
}
} // namespace

bool IsRelativeWithoutParent(const std::string& path)
{
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    const bool rooted = (!slashed.empty() && slashed[0] == '/') ||
                        (slashed.size() >= 2 && isalpha((unsigned char)slashed[0]) && slashed[1] == ':');
    // The added slashes let one search find ".." at the start, middle or end: "a/.." becomes
    // "/a/../" and matches, while "a..b" does not. An empty path passes.
    return !rooted && ("/" + slashed + "/").find("/../") == std::string::npos;
}

Outcome<Configuration> ExpectedConfiguration(kXml document, const std::vector<std::string>& defaultStock)
{
    try
    {
        Configuration configuration;
        kXmlItem root = kXml_Root(document);

        if (!root)
            throw Refused{kERROR_NOT_FOUND};
        configuration.outputPrefix =
            ElementText(document, RequiredChild(document, root, "OutputPrefix"), prefixCapacity);
        AppendTexts(document, root, "StockPackages", true, configuration.stockPackages);
        // Tested after empty texts were dropped, so a section holding only empty elements also
        // falls back to the defaults.
        if (configuration.stockPackages.empty())
            configuration.stockPackages = defaultStock;
        AppendTexts(document, root, "TbxPkgsToLoad", false, configuration.packagesToLoad);
        AppendTexts(document, root, "TbxPkgsToRemove", false, configuration.packagesToRemove);
        return configuration;
    }
    catch (const Refused& refused)
    {
        return refused.status;
    }
}

Outcome<std::optional<Tool>> ExpectedTool(kXml manifest, const std::string& folder, const std::string& platform,
                                          bool writable)
{
    try
    {
        Tool tool;
        kXmlItem root = kXml_Root(manifest);

        if (!root)
            throw Refused{kERROR_NOT_FOUND};
        tool.version = ElementText(manifest, RequiredChild(manifest, root, "SentrelVersion"), versionCapacity);
        kXmlItem app = RequiredChild(manifest, root, "TbxApp");
        tool.name = AttributeText(manifest, app, "name", prefixCapacity);

        for (kXmlItem platformItem : Children(manifest, app))
        {
            // Read before the platform is compared, so a missing or overlong name refuses the
            // manifest even on a platform that is not selected. The entries of such a platform are
            // not read, and their faults go unnoticed.
            const std::string platformName = AttributeText(manifest, platformItem, "name", pathCapacity);
            if (platform != platformName && platform != "all")
                continue;
            for (kXmlItem entry : Children(manifest, platformItem))
                tool.files.push_back(FileEntry(manifest, entry, platformName, folder));
        }
        // Comes before the test of writable: a tool with no file for the platform is left out, not
        // refused, even when its texts are not XML text.
        if (tool.files.empty())
            return std::optional<Tool>();
        if (!writable)
            throw Refused{kERROR_PARAMETER};
        return std::optional<Tool>(tool);
    }
    catch (const Refused& refused)
    {
        return refused.status;
    }
}
} // namespace RoTbxUtilFuzz
