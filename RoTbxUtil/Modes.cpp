// Inject mode and manifest mode: one library into one upgrade package, or one package manifest to a file.
#include "Modes.h"

#include "Console.h"
#include "Raised.h"
#include "UpgradePackage.h"
#include "XmlText.h"

#include <Cadence/CadenceLib.h>

namespace
{
const RoTbxUtil::ControllerList noControllers;

// Libraries for the 32-bit controllers end in "kext", those for the 64-bit ones in "so".
const RoTbxUtil::ControllerList& ControllersFor(const std::string& extension)
{
    if (extension == "kext")
        return RoTbxUtil::ControllerList32;
    if (extension == "so")
        return RoTbxUtil::ControllerList64;
    return noControllers;
}
} // namespace

namespace RoTbxUtil
{
int InjectMode(const char* libraryPath, const char* archivePath)
{
    try
    {
        const ControllerList& controllers = ControllersFor(PathExtension(libraryPath));
        std::string fileName = PathFileName(libraryPath);
        RequireXmlText("Library file name", fileName); // it names the library in "script.xml"
        std::string entryName = FormatText(pathCapacity, "data/12345-tbxapp%s", fileName);
        std::string devicePath = FormatText(pathCapacity, "tbxapp%s", fileName);
        Handle archive;

        Ro::Test(kArchive_Construct(&archive, kNULL));
        Ro::Test(kArchive_Load(archive.Get(), archivePath));
        InjectFile(libraryPath, entryName, devicePath, controllers, archive.Get());
        // A package reached through a link is saved where the link leads; the link stays.
        Ro::Test(kArchive_Save(archive.Get(), LinkTarget(archivePath).c_str()));
        return 0;
    }
    catch (const std::exception& e)
    {
        PrintErr(std::string(linePrefix) + "Failed to inject library to archive. Error: " + e.what());
        return 1;
    }
}

int ManifestMode(const char* archivePath, const char* manifestName)
{
    Handle library;

    try
    {
        Ro::Test(CadenceLib_Construct(&library, kNULL));

        UpgradePackage package;
        UpgradePackage_Open(package, archivePath);
        Ro::Test(kXml_Save(package.manifest.Get(), manifestName));
        PrintOut(std::string("Manifest saved at ") + manifestName);
        return 0;
    }
    catch (const std::exception& e)
    {
        PrintErr(std::string(linePrefix) + "Failed to extract manifest file. Error: " + e.what());
        return 1;
    }
}
} // namespace RoTbxUtil
