// Removing tools from and injecting tools into one opened stock package, and merging tool manifests.
#include "ConfigMode.h"

#include "Console.h"
#include "Raised.h"

#include <algorithm>

namespace
{
using RoTbxUtil::linePrefix;

// How a file entry of each device platform is injected into an archive.
struct InjectionRule
{
    const char* platform;
    const RoTbxUtil::ControllerList* controllers;
    const char* label;
};

const InjectionRule injectionRules[] = {
    {"arm7", &RoTbxUtil::ControllerList32, "Arm7"},
    {"linux_arm7", &RoTbxUtil::ControllerList32, "Linux_Arm7"},
    {"linux_arm64", &RoTbxUtil::ControllerList64, "Linux Arm64"},
};

const InjectionRule* InjectionRuleFor(const std::string& platform)
{
    for (const InjectionRule& rule : injectionRules)
    {
        if (platform == rule.platform)
            return &rule;
    }
    return nullptr;
}

// Whether an entry's platform begins with the package's platform.
bool MatchesPlatform(const std::string& entryPlatform, const std::string& packagePlatform)
{
    return entryPlatform.compare(0, packagePlatform.size(), packagePlatform) == 0;
}

std::vector<kXmlItem> Children(kXml document, kXmlItem parent)
{
    std::vector<kXmlItem> children;

    for (kSize i = 0; i < kXml_ChildCount(document, parent); ++i)
        children.push_back(kXml_ChildAt(document, parent, i));
    return children;
}

// Injects or copies one file entry; false when the entry is not for this package.
bool InjectEntry(const RoTbxUtil::UpgradePackage& package, const RoTbxUtil::FileRec& file)
{
    std::string source = file.sourcePath;
    std::string fileName = RoTbxUtil::PathFileName(source);
    std::string entryName = RoTbxUtil::FormatText(RoTbxUtil::pathCapacity, "data/12345-%s", fileName);
    std::string devicePath =
        file.destination.empty() ? RoTbxUtil::DefaultDestination(file.platform, fileName) : file.destination;

    if (!MatchesPlatform(file.platform, package.platform))
        return false;

    if (const InjectionRule* rule = InjectionRuleFor(file.platform))
    {
        RoTbxUtil::InjectFile(source, entryName, devicePath, *rule->controllers, package.archive.Get());
        RoTbxUtil::PrintOut(std::string(linePrefix) + "   - Loaded Library for " + rule->label + ": " + source);
        return true;
    }
    if (package.platform == "win")
    {
        RoTbxUtil::CopyToInstall(source, devicePath, package.path);
        return true;
    }
    return false;
}
} // namespace

namespace RoTbxUtil
{
bool RemovePackages(UpgradePackage package, const std::vector<std::string>& names)
{
    kXml manifest = package.manifest.Get();
    std::vector<kXmlItem> removed;

    if (names.empty())
        return false;

    for (const std::string& name : names)
    {
        bool found = false;

        for (kXmlItem app : Children(manifest, kXml_Root(manifest)))
        {
            if (!kStrEquals(kXml_ItemName(manifest, app), "TbxApp") || XmlAttr(manifest, app, "name", 128) != name)
                continue;

            PrintOut("");
            PrintOut(std::string("\t") + linePrefix + "Remove Package: " + name);
            RemoveAppFiles(package, manifest, app, package.platform);
            found = true;
            // A name listed twice finds the same element again; it is deleted once.
            if (std::find(removed.begin(), removed.end(), app) == removed.end())
                removed.push_back(app);
        }
        if (!found)
            throw Ro::Exception(kERROR_FORMAT, FormatTextCut(128, "Package %s not found in archive", name));
    }
    for (kXmlItem app : removed)
        Ro::Test(kXml_DeleteItem(manifest, app));
    return true;
}

// An entry without destination is removed from where injection put it: the default destination of the
// package's platform for the file name of its source.
void RemoveAppFiles(UpgradePackage package, kXml manifest, kXmlItem app, const std::string& platform)
{
    for (kXmlItem entry : Children(manifest, app))
    {
        std::optional<std::string> type = XmlAttrIf(manifest, entry, "type", 32);
        if (!type || kStrCompareLower(type->c_str(), "TbxApp") != 0)
            continue;

        std::string destination = XmlChildTextIf(manifest, entry, "Destination", pathCapacity).value_or("");
        if (destination.empty())
        {
            std::string source = XmlChildTextIf(manifest, entry, "Source", pathCapacity).value_or("");
            destination = DefaultDestination(platform, PathFileName(source));
        }
        RemoveFile(package, destination);
    }
}

bool InjectPackages(UpgradePackage package, const std::vector<PackageRec>& toolPackages)
{
    kXml manifest = package.manifest.Get();
    bool injected = false;

    for (const PackageRec& record : toolPackages)
    {
        std::string version = XmlChildText(manifest, kXml_Root(manifest), "SentrelVersion", 128);

        if (version != record.version)
        {
            PrintErr(std::string(linePrefix) + "ERROR - Version for Upgrade package != Tbx Package ");
            PrintErr(std::string(linePrefix) + "ERROR - " + version + " != " + record.name + "(" + record.version +
                     ")");
            continue;
        }
        for (const FileRec& file : record.files)
        {
            if (InjectEntry(package, file))
                injected = true;
        }
        Ro::Test(MergeManifest(record.manifest.Get(), manifest, package.platform));
    }
    return injected;
}

kStatus MergeManifest(kXml toolManifest, kXml packageManifest, const std::string& platform)
{
    kXmlItem app = kNULL, merged = kNULL;
    kChar name[128] = "";

    kCheck(kXml_FindChild(toolManifest, kNULL, "TbxAppPackage/TbxApp", &app));
    kCheck(kXml_AttrText(toolManifest, app, "name", name, sizeof(name)));
    kCheck(kXml_AddItem(packageManifest, kXml_Root(packageManifest), "TbxApp", &merged));
    kCheck(kXml_SetAttrText(packageManifest, merged, "name", name));

    for (kXmlItem platformItem : Children(toolManifest, app))
    {
        kChar platformName[32] = "";

        kXml_AttrText(toolManifest, platformItem, "name", platformName, sizeof(platformName));
        if (!MatchesPlatform(platformName, platform))
            continue;

        for (kXmlItem entry : Children(toolManifest, platformItem))
            kCheck(kXml_CopyItem(packageManifest, merged, kNULL, toolManifest, entry, kNULL));
    }
    return kOK;
}

std::string DefaultDestination(const std::string& platform, const std::string& fileName)
{
    static const struct
    {
        const char* platform;
        const char* format;
    } destinations[] = {
        {"arm7", "%s"},
        {"linux_arm64", "/app_main/lib/linux_arm64/%s"},
        {"linux_arm7", "/user/%s"},
    };

    for (const auto& destination : destinations)
    {
        if (platform == destination.platform)
            return FormatText(pathCapacity, destination.format, fileName);
    }
    if (platform == "win")
        throw Ro::Exception("Default Destination for Windows Platform is Not Supported");
    throw Ro::Exception(kERROR_FORMAT);
}
} // namespace RoTbxUtil
