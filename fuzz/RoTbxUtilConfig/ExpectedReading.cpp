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
// A text read whole, or the status of reading it.
using Text = std::variant<std::string, kStatus>;

// The buffers the utility reads into (terminating zero included).
constexpr kSize prefixCapacity = 256, pathCapacity = 512, versionCapacity = 32, typeCapacity = 32;

kXmlItem FirstNamed(kXml document, kXmlItem parent, const char* name)
{
    for (kXmlItem child = kXml_FirstChild(document, parent); child; child = kXml_NextSibling(document, child))
    {
        if (strcmp(kXml_ItemName(document, child), name) == 0)
            return child;
    }
    return kNULL;
}

std::vector<kXmlItem> Children(kXml document, kXmlItem parent)
{
    std::vector<kXmlItem> children;
    for (kXmlItem child = kXml_FirstChild(document, parent); child; child = kXml_NextSibling(document, child))
        children.push_back(child);
    return children;
}

// A text read into a buffer of the capacity: kERROR_INCOMPLETE when it does not fit.
Text Fitted(kStatus status, kString whole, kSize capacity)
{
    if (status != kOK)
        return status;
    if (kString_Length(whole) >= capacity)
        return kERROR_INCOMPLETE;
    return std::string(kString_Chars(whole));
}

struct StringHolder
{
    StringHolder() { kString_Construct(&string, "", kNULL); }
    ~StringHolder() { kObject_Destroy(string); }
    kString string = kNULL;
};

Text ElementText(kXml document, kXmlItem item, kSize capacity)
{
    StringHolder whole;
    return Fitted(kXml_ItemString(document, item, whole.string), whole.string, capacity);
}

// The text of the first child of that name; kERROR_NOT_FOUND without one.
Text ChildText(kXml document, kXmlItem parent, const char* name, kSize capacity)
{
    kXmlItem child = FirstNamed(document, parent, name);
    return child ? ElementText(document, child, capacity) : Text(kERROR_NOT_FOUND);
}

Text AttributeText(kXml document, kXmlItem item, const char* name, kSize capacity)
{
    StringHolder whole;
    return Fitted(kXml_AttrString(document, item, name, whole.string), whole.string, capacity);
}

// Texts of the element children of an optional section; the first that does not fit ends the reading.
std::optional<kStatus> AppendTexts(kXml document, kXmlItem root, const char* section, bool skipEmpty,
                                   std::vector<std::string>& texts)
{
    kXmlItem item = FirstNamed(document, root, section);

    for (kXmlItem child : item ? Children(document, item) : std::vector<kXmlItem>())
    {
        Text text = ElementText(document, child, pathCapacity);
        if (const kStatus* status = std::get_if<kStatus>(&text))
            return *status;
        if (!skipEmpty || !std::get<std::string>(text).empty())
            texts.push_back(std::get<std::string>(text));
    }
    return std::nullopt;
}

// The platform's path combination of the folder and a source, into the utility's buffer.
Text Combined(const std::string& folder, const std::string& source)
{
    std::vector<kChar> path(pathCapacity, '\0');
    kStatus status = kPath_Combine(folder.c_str(), source.c_str(), path.data(), path.size());
    return status == kOK ? Text(std::string(path.data())) : Text(status);
}
} // namespace

bool IsRelativeWithoutParent(const std::string& path)
{
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    const bool rooted =
        (!slashed.empty() && slashed[0] == '/') || (slashed.size() >= 2 && isalpha((unsigned char)slashed[0]) && slashed[1] == ':');
    return !rooted && ("/" + slashed + "/").find("/../") == std::string::npos;
}

Outcome<Configuration> ExpectedConfiguration(kXml document, const std::vector<std::string>& defaultStock)
{
    Configuration configuration;
    kXmlItem root = kXml_Root(document);

    if (!root)
        return kERROR_NOT_FOUND;
    Text prefix = ChildText(document, root, "OutputPrefix", prefixCapacity);
    if (const kStatus* status = std::get_if<kStatus>(&prefix))
        return *status;
    configuration.outputPrefix = std::get<std::string>(prefix);

    if (std::optional<kStatus> status = AppendTexts(document, root, "StockPackages", true, configuration.stockPackages))
        return *status;
    if (configuration.stockPackages.empty())
        configuration.stockPackages = defaultStock;
    if (std::optional<kStatus> status = AppendTexts(document, root, "TbxPkgsToLoad", false, configuration.packagesToLoad))
        return *status;
    if (std::optional<kStatus> status =
            AppendTexts(document, root, "TbxPkgsToRemove", false, configuration.packagesToRemove))
        return *status;
    return configuration;
}

Outcome<std::optional<Tool>> ExpectedTool(kXml manifest, const std::string& folder, const std::string& platform,
                                          bool writable)
{
    Tool tool;
    kXmlItem root = kXml_Root(manifest);

    if (!root)
        return kERROR_NOT_FOUND;
    Text version = ChildText(manifest, root, "SentrelVersion", versionCapacity);
    if (const kStatus* status = std::get_if<kStatus>(&version))
        return *status;
    tool.version = std::get<std::string>(version);

    kXmlItem app = FirstNamed(manifest, root, "TbxApp");
    if (!app)
        return kERROR_NOT_FOUND;
    Text name = AttributeText(manifest, app, "name", prefixCapacity);
    if (const kStatus* status = std::get_if<kStatus>(&name))
        return *status;
    tool.name = std::get<std::string>(name);

    for (kXmlItem platformItem : Children(manifest, app))
    {
        Text platformName = AttributeText(manifest, platformItem, "name", pathCapacity);
        if (const kStatus* status = std::get_if<kStatus>(&platformName))
            return *status;
        if (platform != std::get<std::string>(platformName) && platform != "all")
            continue;

        for (kXmlItem entry : Children(manifest, platformItem))
        {
            RoTbxUtil::FileRec file;
            Text type = AttributeText(manifest, entry, "type", typeCapacity);
            Text source = ChildText(manifest, entry, "Source", pathCapacity);
            Text destination = ChildText(manifest, entry, "Destination", pathCapacity);
            for (const Text* text : {&type, &source, &destination})
            {
                if (const kStatus* status = std::get_if<kStatus>(text))
                    return *status;
            }
            file.platform = std::get<std::string>(platformName).substr(0, 31);
            file.type = std::get<std::string>(type);
            file.source = std::get<std::string>(source);
            file.destination = std::get<std::string>(destination);

            Text sourcePath = Combined(folder, file.source);
            if (const kStatus* status = std::get_if<kStatus>(&sourcePath))
                return *status;
            if (!IsRelativeWithoutParent(file.source))
                return kERROR_PARAMETER;
            file.sourcePath = std::get<std::string>(sourcePath);
            tool.files.push_back(file);
        }
    }
    if (tool.files.empty())
        return std::optional<Tool>();
    if (!writable)
        return kERROR_PARAMETER;
    return std::optional<Tool>(tool);
}
} // namespace RoTbxUtilFuzz
