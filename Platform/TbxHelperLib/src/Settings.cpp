// The settings file of the tools, read with pugixml from the path the platform maps.
#include <TbxHelperLib/ThlSettings.h>

#include <Basis/Io/kFile.h>

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace
{
// A settings file is a few lines; anything far larger is not one.
constexpr kSize maxSettingsSize = 1024 * 1024;

// The count in the text: digits only (blanks around them allowed), from 1 up; 0 otherwise.
kSize ParseCount(const kChar* text)
{
    std::string digits(text);
    const size_t first = digits.find_first_not_of(" \t\r\n");
    const size_t last = digits.find_last_not_of(" \t\r\n");

    if (first == std::string::npos)
        return 0;
    digits = digits.substr(first, last - first + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;

    kSize count = 0;
    for (char digit : digits)
    {
        count = count * 10 + (kSize)(digit - '0');
        if (count > THL_MAX_REGION_COUNT_LIMIT)
            return THL_MAX_REGION_COUNT_LIMIT;
    }
    return count;
}

kSize CountIn(const pugi::xml_document& document, const kChar* toolTypeName)
{
    pugi::xml_node root = document.child("TbxToolConfiguration");

    for (pugi::xml_node tool : root.children("Tool"))
    {
        if (std::strcmp(tool.attribute("Type").value(), toolTypeName) == 0)
            return ParseCount(tool.child("MaxRegionCount").text().get());
    }
    return 0;
}
} // namespace

kSize ThlImportMaxRegionCount(const kChar* toolTypeName, const kChar* settingsPath)
{
    if (!toolTypeName || !settingsPath || !kFile_Exists(settingsPath))
        return 0;

    if (kFile_Size(settingsPath) > maxSettingsSize)
    {
        kLogf("TbxHelperLib: settings file %s is too large to be read", settingsPath);
        return 0;
    }

    kChar* text = kNULL;
    kSize size = 0;
    if (!kSuccess(kFile_Load(settingsPath, &text, &size, kNULL)))
        return 0;

    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text, size);
    kAlloc_Free(kAlloc_App(), text);

    if (!parsed)
    {
        kLogf("TbxHelperLib: settings file %s is not valid XML (%s)", settingsPath, parsed.description());
        return 0;
    }
    return CountIn(document, toolTypeName);
}
