// The primitive changes of a package: files added to and removed from an archive with their "File"
// elements of "script.xml", and files copied into or deleted from an install directory.
#include "ArchiveXml.h"
#include "Console.h"
#include "Raised.h"
#include "TarListing.h"
#include "UpgradePackage.h"

#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kFile.h>

namespace
{
// InjectFile and TakeScriptEntry both parse this entry, change the document in memory and store it
// back under the same name.
const char* const scriptName = "script.xml";

bool SameDevicePath(const std::string& a, const std::string& b, bool withoutCase)
{
    return withoutCase ? kStrCompareLower(a.c_str(), b.c_str()) == 0 : a == b;
}

// Destinations in an install directory come from manifests: they must stay inside the directory.
void CheckInsideInstall(const std::string& destination)
{
    if (!RoTbxUtil::IsContainedPath(destination))
        throw Ro::Exception(kERROR_PARAMETER, "Path leaves the install directory: " + destination);
}

// The device path of a "File" element for another device path that already installs from the entry:
// the entry names carry only a file's name, so two tools shipping files of one name would share it.
std::optional<std::string> OtherDevicePathOf(kXml script, const std::string& entryName, const std::string& devicePath)
{
    for (kXmlItem item : RoTbxUtil::XmlChildren(script, kXml_Root(script)))
    {
        if (!kStrEquals(kXml_ItemName(script, item), "File"))
            continue;

        // A missing "source" leaves the optional empty, which never equals entryName, so such an
        // element cannot clash. A missing "name" becomes an empty text and can still be returned
        // as the other path.
        std::optional<std::string> source = RoTbxUtil::XmlAttrIf(script, item, "source", RoTbxUtil::pathCapacity);
        std::string name = RoTbxUtil::XmlAttrIf(script, item, "name", RoTbxUtil::pathCapacity).value_or("");
        // The same path in another case is no clash, because InjectFile removes that element
        // before it adds the new one. For entry "a.bin" and device path "/App/a.bin", an element
        // named "/app/a.bin" passes, while one named "/lib/a.bin" is returned.
        if (source == entryName && !SameDevicePath(name, devicePath, true))
            return name;
    }
    return std::nullopt;
}

// Appends a "File" element to the root that ties the device path to the archive entry. Its single
// "Or" child gets one "Eq" per controller, so the list Q1, Q3 yields two alternatives on the
// property "Controller". Only the document in memory changes; the caller stores it.
void AddFileElement(kXml script, const std::string& devicePath, const std::string& entryName,
                    const RoTbxUtil::ControllerList& controllers)
{
    kXmlItem file = RoTbxUtil::XmlAddItem(script, kXml_Root(script), "File");
    Ro::Test(kXml_SetAttrText(script, file, "name", devicePath.c_str()));
    Ro::Test(kXml_SetAttrText(script, file, "source", entryName.c_str()));

    kXmlItem any = RoTbxUtil::XmlAddItem(script, file, "Or");
    for (const std::string& controller : controllers)
    {
        kXmlItem equals = RoTbxUtil::XmlAddItem(script, any, "Eq");
        Ro::Test(kXml_SetAttrText(script, equals, "property", "Controller"));
        Ro::Test(kXml_SetAttrText(script, equals, "value", controller.c_str()));
    }
}
} // namespace

namespace RoTbxUtil
{
// Replaces whatever the device path installed before. The script is edited as a parsed copy and
// reaches the archive only through StoreArchiveXml, while entry data is deleted and added directly
// on the archive.
void InjectFile(const std::string& filePath, const std::string& entryName, const std::string& devicePath,
                const ControllerList& controllers, kArchive archive)
{
    try
    {
        Handle script = ParseArchiveXml(archive, scriptName, kAlloc_App());
        AppBuffer file;

        // This check and the file load come before the first change, so a clashing entry name or
        // an unreadable file throws with the archive still as it was.
        if (std::optional<std::string> other = OtherDevicePathOf(script.Get(), entryName, devicePath))
            throw Ro::Exception(kERROR_ALREADY_EXISTS, "Entry " + entryName + " already holds " + *other);

        Ro::Test(kFile_Load(filePath.c_str(), &file.data, &file.size, kAlloc_App()));
        // Must run before AddFileElement, which would otherwise add an element that this call
        // matches and removes again. It also deletes the old entry before data is added, possibly
        // under the same name.
        Ro::Test(RemoveFileEntries(script.Get(), archive, devicePath, true));
        AddFileElement(script.Get(), devicePath, entryName, controllers);
        StoreArchiveXml(archive, scriptName, script.Get());
        Ro::Test(kArchive_AddData(archive, file.data, file.size, entryName.c_str(), 0));
    }
    catch (const Ro::Exception&)
    {
        PrintErr(std::string(linePrefix) + "Failed injecting files into upgrade package.");
        throw;
    }
}

// Deletes archive entries at once but edits only the parsed script, so the caller has to store it
// afterwards. Failures of the archive or XML calls are thrown by Ro::Test; the returned status is
// kOK on both paths.
kStatus RemoveFileEntries(kXml script, kArchive archive, const std::string& devicePath, bool withoutCase)
{
    // Matches are collected and deleted after the walk, because kXml_NextSibling needs the current
    // item to be still in the document.
    std::vector<kXmlItem> removed;
    kXmlItem item = kNULL;

    // A script without any "File" element has nothing to remove.
    if (kXml_FindChild(script, kXml_Root(script), "File", &item) != kOK)
        return kOK;

    for (; item != kNULL; item = kXml_NextSibling(script, item))
    {
        std::optional<std::string> name = XmlAttrIf(script, item, "name", pathCapacity);
        if (!name || !SameDevicePath(*name, devicePath, withoutCase))
            continue;

        // An element without "source" has no entry to delete and stays in the script.
        if (std::optional<std::string> source = XmlAttrIf(script, item, "source", pathCapacity))
        {
            Ro::Test(kArchive_DeleteFile(archive, source->c_str()));
            removed.push_back(item);
        }
    }
    for (kXmlItem element : removed)
        Ro::Test(kXml_DeleteItem(script, element));
    return kOK;
}

// Compares the path with exact case, unlike the removal in InjectFile. The entry data itself is
// left in the archive for the caller to delete, and entryName is written only when an element
// matches.
void TakeScriptEntry(kArchive archive, const std::string& devicePath, kChar* entryName, kSize capacity,
                     kAlloc allocator)
{
    Handle script = ParseArchiveXml(archive, scriptName, allocator);
    for (kXmlItem child : XmlChildren(script.Get(), kXml_Root(script.Get())))
    {
        if (!kStrEquals(kXml_ItemName(script.Get(), child), "File") ||
            XmlAttr(script.Get(), child, "name", 128) != devicePath)
            continue;

        std::string source = XmlAttr(script.Get(), child, "source", 128);
        // The name is copied out before the element goes; if the copy fails, the exception leaves
        // before the script is stored.
        Ro::Test(kStrCopy(entryName, capacity, source.c_str()));
        Ro::Test(kXml_DeleteItem(script.Get(), child));
        // Leaves the loop once its current item is deleted, so later elements with the same path
        // remain.
        break;
    }
    StoreArchiveXml(archive, scriptName, script.Get());
}

// The package comes by value, but its handles are shared, so the caller's archive is the one
// changed. An archive needs the script to map the device path to an entry name, while an install
// directory uses the path directly below its root.
void RemoveFile(UpgradePackage package, const std::string& devicePath)
{
    try
    {
        if (package.platform != "win")
        {
            kChar entryName[pathCapacity] = "";

            // Has to come before the deletion below, since the entry's name is known only from the
            // script element that this call removes.
            TakeScriptEntry(package.archive.Get(), devicePath, entryName, sizeof(entryName), kAlloc_App());
            Ro::Test(kArchive_DeleteFile(package.archive.Get(), entryName));
        }
        else
        {
            CheckInsideInstall(devicePath);
            std::string target = PathCombine(package.path, devicePath);
            kStatus status = kFile_Delete(target.c_str());

            // A file that is already gone is only reported, so a removal can be repeated; other
            // failures are thrown.
            if (status == kERROR_NOT_FOUND)
                PrintOut("Skipping File: " + target + " - Not Found");
            else
                Ro::Test(status);
        }
    }
    catch (const Ro::Exception&)
    {
        PrintErr(std::string(linePrefix) + "Failed Removing file from upgrade package: " + devicePath + ".");
        throw;
    }
}

void CopyToInstall(const std::string& sourcePath, const std::string& destination, const std::string& installDir)
{
    try
    {
        // Checked before the folder test, so a destination such as "../x.dll" throws instead of
        // being skipped as a missing folder.
        CheckInsideInstall(destination);
        std::string target = PathCombine(installDir, destination);

        // Tests the folder that would hold the file, not the file itself. No folder is created
        // here, and a skipped file is reported without an exception.
        if (kDirectory_Exists(PathDirectory(target).c_str()))
            Ro::Test(kFile_Copy(sourcePath.c_str(), target.c_str()));
        else
            PrintOut("Directory does not exists (\"" + target + "\"), skipping file.");
    }
    catch (const Ro::Exception& e)
    {
        PrintErr(std::string(linePrefix) + "Failed injecting files into RoZ package: " + e.what());
        throw;
    }
}
} // namespace RoTbxUtil
