// Loading tool packages: tar files are checked and unpacked into new folders of the run, then every
// package's manifest and its file entries for the selected platforms are read.
#include "ConfigMode.h"

#include "Console.h"
#include "Program.h"
#include "Raised.h"
#include "TarListing.h"
#include "XmlText.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace
{
using RoTbxUtil::linePrefix;

const char* const toolManifestName = "tbx_manifest.xml";

bool IsSymbolicLink(const std::string& path)
{
    struct stat info = {};
    return lstat(RoTbxUtil::NativePath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(RoTbxUtil::NativePath(path).c_str(), resolved) ? std::string(resolved) : std::string();
}

// A "Source" names a file inside its tool package: relative, without "..", and, when it exists, not
// reached through a link that leads out of the package folder (folder: the folder's real path).
void CheckSource(const std::string& folder, const std::string& source, const std::string& sourcePath)
{
    std::string file = RealPath(sourcePath);
    bool inside = RoTbxUtil::IsContainedPath(source);

    if (inside && !file.empty())
        inside = !folder.empty() && (file == folder || file.compare(0, folder.size() + 1, folder + "/") == 0);
    if (!inside)
        throw Ro::Exception(kERROR_PARAMETER, "Source leaves the tool package: " + source);
}

[[noreturn]] void FailUntar(const std::string& path, int result)
{
    RoTbxUtil::PrintErr(std::string(linePrefix) + "Failed to untar: " + path);
    RoTbxUtil::PrintErr(std::string(linePrefix) + "Result: " + std::to_string(result));
    throw Ro::Exception(kERROR);
}

// Lists the members first and refuses the file when any of them could land or point outside the folder.
void CheckTarMembers(const std::string& path)
{
    std::string listing;
    int result = RoTbxUtil::RunProgram(RoTbxUtil::TarListCommand(RoTbxUtil::NativePath(path)), &listing);

    if (result != 0)
        FailUntar(path, result);

    std::optional<std::vector<RoTbxUtil::TarMember>> members = RoTbxUtil::ParseTarListing(listing);
    if (!members)
        throw Ro::Exception(kERROR_FORMAT, "Unreadable tool package listing: " + path);

    for (const RoTbxUtil::TarMember& member : *members)
    {
        if (!RoTbxUtil::IsSafeTarMember(member))
        {
            RoTbxUtil::PrintErr(std::string(linePrefix) + "Unsafe member in tool package: " + member.name);
            throw Ro::Exception(kERROR_FORMAT, "Unsafe tool package: " + path);
        }
    }
}

std::string ElementText(kXml document, kXmlItem parent, const char* child, kSize capacity)
{
    return RoTbxUtil::XmlItemText(document, RoTbxUtil::XmlFindChild(document, parent, child), capacity);
}

// A tool is written into packages: its name and copies of its file entries into "tbxPackages.xml" (every entry,
// whatever its platform, as the merge takes them), and names from its entries into "script.xml". Each of these
// texts must be XML text; a tool that would write other bytes is refused before any package is touched.
void CheckWrittenTexts(const std::string& packagePath, kXml manifest, kXmlItem app, const std::string& name)
{
    const std::string tool = "Tool package " + packagePath + ": ";
    RoTbxUtil::Handle entries;

    RoTbxUtil::RequireXmlText(tool + "tool name", name);

    Ro::Test(kXml_Construct(&entries, kNULL));
    kXmlItem copies = RoTbxUtil::XmlAddItem(entries.Get(), kNULL, "Entries");
    for (kXmlItem platformItem : RoTbxUtil::XmlChildren(manifest, app))
    {
        for (kXmlItem entry : RoTbxUtil::XmlChildren(manifest, platformItem))
            Ro::Test(kXml_CopyItem(entries.Get(), copies, kNULL, manifest, entry, kNULL));
    }
    RoTbxUtil::AppBuffer saved;
    Ro::Test(kXml_SaveBytes(entries.Get(), &saved.data, &saved.size, kAlloc_App()));
    const std::string_view savedText((const char*)saved.data, saved.size);
    if (std::optional<std::string> fault = RoTbxUtil::SavedXmlFault(savedText))
    {
        RoTbxUtil::PrintErr(std::string(linePrefix) + tool + "file entries cannot be written into an XML document: " +
                            *fault + ".");
        throw Ro::Exception(kERROR_PARAMETER, "Tool package file entries refused");
    }
}
} // namespace

namespace RoTbxUtil
{
void LoadToolPackages(ConfigContext& context)
{
    try
    {
        for (const std::string& path : context.packagesToLoad)
        {
            PackageRec record;
            std::string folder = ExtractTar(path, pathCapacity, context.unpacked);

            if (folder.empty())
                folder = path;

            Ro::Test(kXml_Load(&record.manifest, PathCombine(folder, toolManifestName).c_str(), kNULL));
            kXml manifest = record.manifest.Get();
            kXmlItem root = kXml_Root(manifest);
            if (root == kNULL)
                Ro::Test(kERROR_NOT_FOUND);

            record.version = XmlChildText(manifest, root, "SentrelVersion", 32);
            kXmlItem app = XmlFindChild(manifest, root, "TbxApp");
            record.name = XmlAttr(manifest, app, "name", 256);

            for (kXmlItem platformItem : XmlChildren(manifest, app))
                LoadPlatformFiles(context.platform, manifest, platformItem, folder, record);

            if (!record.files.empty())
            {
                CheckWrittenTexts(path, manifest, app, record.name);
                context.toolPackages.push_back(std::move(record));
            }
        }
    }
    catch (const Ro::Exception&)
    {
        PrintErr(std::string(linePrefix) + "Failed to load tbx manifest file from tbx package(s).");
        throw;
    }
}

void LoadPlatformFiles(const std::string& platform, kXml manifest, kXmlItem platformItem,
                       const std::string& packageFolder, PackageRec& record)
{
    try
    {
        std::string name = XmlAttr(manifest, platformItem, "name", pathCapacity);

        if (platform != name && platform != "all")
            return;

        const std::string realFolder = RealPath(packageFolder);
        for (kXmlItem entry : XmlChildren(manifest, platformItem))
        {
            FileRec file;

            file.platform = name.substr(0, 31);
            file.type = XmlAttr(manifest, entry, "type", 32);
            file.source = ElementText(manifest, entry, "Source", pathCapacity);
            file.destination = ElementText(manifest, entry, "Destination", pathCapacity);
            file.sourcePath = PathCombine(packageFolder, file.source);
            CheckSource(realFolder, file.source, file.sourcePath);
            record.files.push_back(std::move(file));
        }
    }
    catch (const Ro::Exception&)
    {
        PrintErr(std::string(linePrefix) + "Failed to load tbxapp platform files.");
        throw;
    }
}

UnpackFolders::~UnpackFolders()
{
    std::error_code ignored;

    // Links that were unpacked are removed, never followed.
    for (const std::string& folder : folders)
        std::filesystem::remove_all(folder, ignored);
}

std::string UnpackFolders::Make()
{
    const char* temporary = getenv("TMPDIR");
    std::string pattern = std::string(temporary && temporary[0] ? temporary : "/tmp") + "/RoTbxUtil-XXXXXX";

    if (!mkdtemp(pattern.data()))
        throw Ro::Exception(kERROR, "Could not make a folder to unpack into: " + pattern);
    folders.push_back(pattern);
    return pattern;
}

// A folder that already exists could hold links that tar writes through, or stale files that would be
// taken for the package's: every package is unpacked into a new, empty folder instead of beside itself.
std::string ExtractTar(const std::string& path, kSize capacity, UnpackFolders& folders)
{
    if (path.find(".tar") == std::string::npos)
        return std::string();

    CheckTarMembers(path);
    std::string target = folders.Make();
    int result = RunProgram({"tar", "--extract", "--no-same-owner", "--no-same-permissions", "--force-local",
                             "--directory", target, "--file", NativePath(path)},
                            nullptr);
    if (result != 0)
        FailUntar(path, result);

    return PathDirectory(FindFileRecursive(target, toolManifestName), capacity);
}

std::string FindFileRecursive(const std::string& folder, const std::string& fileName)
{
    for (const std::string& name : ListFiles(folder))
    {
        std::string path = PathCombine(folder, name);
        if (name == fileName && !IsSymbolicLink(path))
            return path;
    }
    for (const std::string& name : ListDirectories(folder))
    {
        std::string path = PathCombine(folder, name);
        if (IsSymbolicLink(path))
            continue;
        std::string found = FindFileRecursive(path, fileName);
        if (!found.empty())
            return found;
    }
    return std::string();
}
} // namespace RoTbxUtil
