// Configuration mode: reading the configuration and processing each stock package into a new one.
#include "ConfigMode.h"

#include "ArchiveXml.h"
#include "Console.h"
#include "Modes.h"
#include "Raised.h"

#include <Basis/Io/kPath.h>
#include <Cadence/CadenceLib.h>

namespace
{
using RoTbxUtil::linePrefix;

// Texts of the element children of an optional section of the configuration, appended to the list.
void ReadList(kXml config, const char* section, bool skipEmpty, std::vector<std::string>& list)
{
    // A missing section is no error and leaves the list as it was.
    kXmlItem item = kNULL;

    if (kXml_FindChild(config, kXml_Root(config), section, &item) != kOK)
        return;
    for (kXmlItem child : RoTbxUtil::XmlChildren(config, item))
    {
        std::string text = RoTbxUtil::XmlItemText(config, child, RoTbxUtil::pathCapacity);
        if (!skipEmpty || !text.empty())
            list.push_back(std::move(text));
    }
}

// Accepts names such as "14-a.dat" or "0-a.dat"; "20-a.dat" fails on its prefix.
bool IsStockPackageName(const std::string& name)
{
    return name.size() >= 3 && (name.compare(0, 2, "14") == 0 || name.compare(0, 2, "0-") == 0) &&
           RoTbxUtil::PathExtension(name, 32) == "dat";
}
} // namespace

namespace RoTbxUtil
{
// Returns the exit code: 0 when all packages went through, 1 otherwise. Standard exceptions end
// here as a printed message.
int ConfigMode(const char* platform, const char* configName)
{
    // Declared outside the try block so that the library handle outlives the configuration and the
    // context, which are destroyed when the block ends.
    Handle library;

    try
    {
        Ro::Test(CadenceLib_Construct(&library, kNULL));

        std::string path = kPath_IsAbsolute(configName) ? configName : PathCombine(ApplicationDirectory(), configName);
        Handle config;
        ConfigContext context;

        Ro::Test(kXml_Load(&config, path.c_str(), kNULL));
        // Keeps at most 31 characters, which is what the command line's 32-character platform
        // buffer holds beside its terminator.
        context.platform = std::string(platform).substr(0, 31);

        // A false result has already printed its reason, so nothing is added here.
        if (!ReadConfig(config.Get(), context))
            return 1;
        // Must precede the stock packages, which are given the loaded tool packages. The context
        // lives until the block ends, so the unpacked folders are still there during injection.
        LoadToolPackages(context);
        ProcessStockPackages(context);
        return 0;
    }
    catch (const std::exception& e)
    {
        PrintErr(std::string(linePrefix) + "Failed updating upgrade packages using configuration file: " + configName +
                 " Error: " + e.what());
        return 1;
    }
}

bool ReadConfig(kXml config, ConfigContext& context)
{
    try
    {
        kXmlItem root = kXml_Root(config);
        if (root == kNULL)
            Ro::Test(kERROR_NOT_FOUND);

        context.outputPrefix = XmlItemText(config, XmlFindChild(config, root, "OutputPrefix"), 256);

        // Empty elements are skipped here, so a section holding only blank entries still falls
        // back to the default packages.
        ReadList(config, "StockPackages", true, context.stockPackages);
        if (context.stockPackages.empty())
        {
            PrintOut(std::string(linePrefix) + "No Stock packages specified. Using default stock images.");
            DefaultStockPackages(context.stockPackages);
        }
        // Checked a second time because the default search may add nothing, either for lack of
        // matching files or because it failed.
        if (context.stockPackages.empty())
        {
            PrintErr(std::string(linePrefix) + "Could not find any packages to process.");
            return false;
        }

        // Unlike the stock packages, these two lists keep empty texts, so their entries match the
        // section's elements one for one.
        ReadList(config, "TbxPkgsToLoad", false, context.packagesToLoad);
        ReadList(config, "TbxPkgsToRemove", false, context.packagesToRemove);
        return true;
    }
    catch (const Ro::Exception&)
    {
        // Prints the stage that failed and rethrows, so ConfigMode adds a second message with the
        // file name and the cause.
        PrintErr(std::string(linePrefix) + "Failed to load config file.");
        throw;
    }
}

void DefaultStockPackages(std::vector<std::string>& packages)
{
    try
    {
        std::string folder = PathCombine(PathDirectory(PathDirectory(ApplicationDirectory())), "pkg");
        // Names are gathered apart and appended only after the whole folder was listed, so a
        // failure adds none of them.
        std::vector<std::string> found;

        for (const std::string& name : ListFiles(folder))
        {
            if (IsStockPackageName(name))
                found.push_back(PathCombine(folder, name));
        }
        packages.insert(packages.end(), found.begin(), found.end());
    }
    catch (const Ro::Exception&)
    {
        // Not rethrown: the caller's list stays as it was, and ReadConfig reports that there is
        // nothing to process.
        PrintErr(std::string(linePrefix) + "Failed finding stock packages.");
    }
}

void ProcessStockPackages(ConfigContext& context)
{
    try
    {
        // The first package that fails ends the loop. Packages saved before it stay on disk, and
        // those after it are not opened.
        for (const std::string& path : context.stockPackages)
            ProcessPackage(context.toolPackages, context.packagesToRemove, path, context.outputPrefix);
    }
    catch (const Ro::Exception&)
    {
        PrintErr(std::string(linePrefix) + "Failed process upgrade package.");
        throw;
    }
}

void ProcessPackage(const std::vector<PackageRec>& toolPackages, const std::vector<std::string>& namesToRemove,
                    const std::string& path, const std::string& outputPrefix)
{
    PrintOut("");
    PrintOut(std::string(linePrefix) + "Processing Archive: " + path);

    try
    {
        UpgradePackage package;

        UpgradePackage_Open(package, path);
        std::string directory = PathDirectory(package.path);
        std::string fileName = PathFileName(package.path);
        // Both steps store their result before it is tested, so injection runs whether or not
        // something was removed. Removal goes first, so the list of names to remove is applied
        // before the new tools go in.
        bool removed = RemovePackages(package, namesToRemove);
        bool injected = InjectPackages(package, toolPackages);

        // An unchanged package is not written at all.
        if (!removed && !injected)
        {
            PrintOut(std::string(linePrefix) + "   - No libraries were loaded for: " + path);
        }
        else if (package.platform != "win")
        {
            // The changed manifest has to be back in the archive before the archive is saved. The
            // new file goes beside the one that was opened: prefix "new" and "14-a.dat" give
            // "new-14-a.dat".
            StoreArchiveXml(package.archive.Get(), "tbxPackages.xml", package.manifest.Get());
            std::string newPath = PathCombine(directory, FormatText(pathCapacity, "%s-%s", outputPrefix, fileName));

            Ro::Test(kArchive_Save(package.archive.Get(), LinkTarget(newPath).c_str()));
            PrintOut(std::string(linePrefix) + "   - Saving new package as: " + newPath);
        }
        else
        {
            // For "win" the path is an install directory, so the manifest is written straight into
            // it and the output prefix is not used.
            Ro::Test(kXml_Save(package.manifest.Get(), PathCombine(package.path, "tbxPackages.xml").c_str()));
        }
    }
    catch (const Ro::Exception&)
    {
        PrintErr(std::string(linePrefix) + "Failed injecting files into upgrade package.");
        throw;
    }
}
} // namespace RoTbxUtil
