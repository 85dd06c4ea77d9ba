// Opening a target: archive or install directory, its platform, its firmware version and its manifest.
#include "UpgradePackage.h"

#include "ArchiveXml.h"
#include "FileVersion.h"
#include "Raised.h"

#include <cctype>
#include <sys/stat.h>

namespace
{
const char* const manifestName = "tbxPackages.xml";

bool Exists(const std::string& path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Length of a run of digits at pos.
size_t DigitsAt(const std::string& text, size_t pos)
{
    size_t end = pos;

    while (end < text.size() && isdigit((unsigned char)text[end]))
        ++end;
    return end - pos;
}

// Length of "n.n.n.n" (whole numbers) starting at pos, or 0.
size_t VersionAt(const std::string& text, size_t pos)
{
    // For "10.2.0.5.dat" from position 0 the end moves over "10", ".2", ".0" and ".5" and the
    // result is 8. Text after the fourth number is not examined; fewer than four numbers give 0.
    size_t end = pos;

    for (int number = 0; number < 4; ++number)
    {
        if (number > 0)
        {
            if (end >= text.size() || text[end] != '.')
                return 0;
            ++end;
        }
        size_t digits = DigitsAt(text, end);
        if (digits == 0)
            return 0;
        end += digits;
    }
    return end - pos;
}

// A manifest that lists no tools yet.
RoTbxUtil::Handle NewManifest(const std::string& version, const std::string& platform)
{
    // The document exists only in memory: the root "TbxAppPackage" with "SentrelVersion" and
    // "Platform", and no tool elements. Nothing is written to the target here.
    RoTbxUtil::Handle document;

    Ro::Test(kXml_Construct(&document, kNULL));
    kXmlItem root = RoTbxUtil::XmlAddItem(document.Get(), kNULL, "TbxAppPackage");
    kXmlItem versionItem = RoTbxUtil::XmlAddItem(document.Get(), root, "SentrelVersion");
    Ro::Test(kXml_SetItemText(document.Get(), versionItem, version.c_str()));
    kXmlItem platformItem = RoTbxUtil::XmlAddItem(document.Get(), root, "Platform");
    Ro::Test(kXml_SetItemText(document.Get(), platformItem, platform.c_str()));
    return document;
}
} // namespace

namespace RoTbxUtil
{
const ControllerList ControllerList32 = {"Q1", "Q3", "Q3-uC"};
// DetectPlatform also searches the script for these names, so a change here alters which packages
// are recognized as "linux_arm64". The 32-bit list is not used for detection.
const ControllerList ControllerList64 = {"TX2", "Xavier NX"};

// The path is mapped once, here: every later step (the platform's calls and the utility's own file
// access, such as the version of an install directory) uses the file-system path. Messages name the path
// as it was given.
void UpgradePackage_Open(UpgradePackage& package, const std::string& path)
{
    package.path = NativePath(path);
    Ro::Test(kArchive_Construct(&package.archive, kNULL));

    // Loading is the test for an archive: a failure with any status leads to the directory checks,
    // which then tell a missing path from one that is neither kind of target.
    if (kArchive_Load(package.archive.Get(), package.path.c_str()) == kOK)
    {
        package.platform = DetectPlatform(package.archive.Get());
    }
    else
    {
        if (!Exists(package.path))
            throw Ro::Exception(kERROR_NOT_FOUND, "Path not found: " + path);
        if (!IsAcceleratorDir(package.path))
            throw Ro::Exception("Invalid Archive Path: " + path);
        package.platform = "win";
    }

    // The platform must be set by now, as it selects the loader. Only the file name is passed on,
    // so digits in folder names cannot be taken for a version.
    if (package.platform == "win")
        LoadInstallPackages(package.path, package.manifest);
    else
        LoadArchivePackages(package.archive.Get(), PathFileName(package.path, 128), package.manifest);
}

bool IsAcceleratorDir(const std::string& path)
{
    std::string program = PathCombine(PathCombine(PathCombine(path, "bin"), "win64"), "RoAccelerator.exe");
    struct stat info = {};

    // The order matters because both calls fill the same struct: the folder's mode is tested
    // before the second call overwrites it.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && stat(program.c_str(), &info) == 0;
}

// Searches the script as plain text rather than as XML, so a name counts wherever it occurs.
std::string DetectPlatform(kArchive archive)
{
    std::string script = ArchiveEntryText(archive, "script.xml");

    // "Q1" decides the branch alone: a script that contains it but neither application name
    // throws, even if it also names a 64-bit controller.
    if (Contains(script, "Q1"))
    {
        if (Contains(script, "rosensorappzynq7k.kapp"))
            return "arm7";
        if (Contains(script, "rosensorapp.kapp"))
            return "linux_arm7";
    }
    else
    {
        for (const std::string& controller : ControllerList64)
        {
            if (Contains(script, controller))
                return "linux_arm64";
        }
    }
    throw Ro::Exception(kERROR_NOT_FOUND, "Could not determine platform");
}

// The rightmost run of four dot-separated whole numbers in the name: "14-10.2.0.5.dat" gives 10.2.0.5.
std::string VersionFromName(const std::string& fileName)
{
    std::string version;

    for (size_t pos = 0; pos < fileName.size(); ++pos)
    {
        bool startsNumber =
            isdigit((unsigned char)fileName[pos]) && (pos == 0 || !isdigit((unsigned char)fileName[pos - 1]));
        size_t length = startsNumber ? VersionAt(fileName, pos) : 0;

        // Later matches overwrite earlier ones, which makes the rightmost win: "1.2.3.4.5" ends as
        // 2.3.4.5.
        if (length > 0)
            version = fileName.substr(pos, length);
    }
    if (version.empty())
        throw Ro::Exception(kERROR_FORMAT, "Could not retrieve Sentrel version");
    return version;
}

std::string SdkFileVersion(const std::string& directory)
{
    std::string library = PathCombine(PathCombine(PathCombine(directory, "bin"), "win64"), "RoRer.dll");
    std::optional<std::string> version = FileVersion(library);

    if (!version)
        throw Ro::Exception(kERROR_NOT_FOUND, "Could not retrieve SDK version");
    return *version;
}

// A stored manifest is used as it is, so the file name needs a version only when the archive has
// none. Only kERROR_NOT_FOUND leads to a new manifest; other failures are thrown, so an unreadable
// one is not silently replaced by an empty list.
void LoadArchivePackages(kArchive archive, const std::string& fileName, Handle& manifest)
{
    kSize index = 0;
    kStatus status = kArchive_Find(archive, manifestName, &index);

    if (status == kOK)
    {
        std::string text = ArchiveEntryText(archive, manifestName);
        Handle document;

        Ro::Test(kXml_FromText(&document, text.c_str(), kNULL));
        // Assigned only after parsing succeeded, so a malformed manifest throws and leaves the
        // caller's handle unchanged.
        manifest = std::move(document);
    }
    else if (status == kERROR_NOT_FOUND)
    {
        std::string platform = DetectPlatform(archive);
        manifest = NewManifest(VersionFromName(fileName), platform);
    }
    else
    {
        Ro::Test(status);
    }
}

// The counterpart for a directory: the manifest is a file directly in it, and a new one takes its
// version from the installed library instead of from a name. Only a missing file is replaced; a
// damaged one throws.
void LoadInstallPackages(const std::string& directory, Handle& manifest)
{
    Handle document;
    kStatus status = kXml_Load(&document, PathCombine(directory, manifestName).c_str(), kNULL);

    if (status == kOK)
        manifest = std::move(document);
    else if (status == kERROR_NOT_FOUND)
        manifest = NewManifest(SdkFileVersion(directory), "win");
    else
        Ro::Test(status);
}
} // namespace RoTbxUtil
