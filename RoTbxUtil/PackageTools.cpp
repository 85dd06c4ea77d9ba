// Removing tools from and injecting tools into one opened stock package, and merging tool manifests.
#include "ConfigMode.h"

#include "Console.h"
#include "Raised.h"

#include <unordered_map>
#include <unordered_set>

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

// The "TbxApp" elements of a package manifest by their "name", each name's in document order, read in one walk.
// The walk stops at the first element whose name cannot be read (absent or too long): that element is kept
// aside, so that the failure is raised where a walk for the first name to remove would have met it.
struct ManifestApps
{
    explicit ManifestApps(kXml manifest)
    {
        for (kXmlItem app : RoTbxUtil::XmlChildren(manifest, kXml_Root(manifest)))
        {
            if (!kStrEquals(kXml_ItemName(manifest, app), "TbxApp"))
                continue;

            std::optional<std::string> name = RoTbxUtil::XmlAttrIf(manifest, app, "name", appNameCapacity);
            if (!name)
            {
                unreadable = app;
                break;
            }
            byName[*name].push_back(app);
        }
    }

    static constexpr kSize appNameCapacity = 128;
    std::unordered_map<std::string, std::vector<kXmlItem>> byName;
    kXmlItem unreadable = kNULL;
};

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
    std::unordered_set<kXmlItem> listed;

    if (names.empty())
        return false;

    const ManifestApps apps(manifest);
    const std::vector<kXmlItem> none;
    for (const std::string& name : names)
    {
        auto found = apps.byName.find(name);
        const std::vector<kXmlItem>& matches = found != apps.byName.end() ? found->second : none;

        for (kXmlItem app : matches)
        {
            PrintOut("");
            PrintOut(std::string("\t") + linePrefix + "Remove Package: " + name);
            RemoveAppFiles(package, manifest, app, package.platform);
            // A name listed twice finds the same element again; it is deleted once.
            if (listed.insert(app).second)
                removed.push_back(app);
        }
        if (apps.unreadable)
            XmlAttr(manifest, apps.unreadable, "name", ManifestApps::appNameCapacity); // raises its failure
        if (matches.empty())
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
    for (kXmlItem entry : XmlChildren(manifest, app))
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

    for (kXmlItem platformItem : XmlChildren(toolManifest, app))
    {
        kChar platformName[32] = "";

        kXml_AttrText(toolManifest, platformItem, "name", platformName, sizeof(platformName));
        if (!MatchesPlatform(platformName, platform))
            continue;

        for (kXmlItem entry : XmlChildren(toolManifest, platformItem))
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
