/*
 * Starts programs as child processes, and writes and reads back the files that tests feed to the
 * utility: archives, XML documents, tool folders, tar files and a small PE image. RunCommand and
 * UtilFixture::Run both go through Spawn; the first drops the output, the second captures it in
 * files and returns it as text. The fixture makes a fresh root folder and copies the program into
 * it before a test, and removes the tree afterwards. XML is flattened into plain strings, so that
 * tests can compare whole vectors. A failed ASSERT leaves only the helper it stands in, so the
 * calling test goes on.
 */
#include "UtilHarness.h"

#include <Cadence/kArchive.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace UtilTest
{
namespace
{
// Runs a program with an argument vector and this process's environment with the settings added (a later
// one of a name wins); standard output and error go to the given files. Everything the child needs is made
// before the fork: between fork and exec it only calls what is safe there, whatever threads the test has.
int Spawn(const std::vector<std::string>& arguments, const fs::path& directory, const fs::path& out,
          const fs::path& err, const std::vector<std::string>& environment = {})
{
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which must stay unchanged until the exec. The
    // cast is needed because exec takes char* elements, though it does not write through them.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A setting without "=" is its own name, because find gives npos and substr then keeps the
    // whole text.
    auto nameOf = [](std::string_view setting) { return setting.substr(0, setting.find('=')); };
    std::vector<std::string> settings;
    for (char** setting = environ; *setting; ++setting)
        settings.emplace_back(*setting);
    // Overwriting in place keeps one entry per added name: an inherited "TMPDIR=/a" becomes
    // "TMPDIR=/b". Appending would leave both, and getenv commonly returns the first.
    for (const std::string& added : environment)
    {
        auto same = std::find_if(settings.begin(), settings.end(),
                                 [&](const std::string& setting) { return nameOf(setting) == nameOf(added); });
        if (same != settings.end())
            *same = added;
        else
            settings.push_back(added);
    }
    // The pointers are taken only once settings is complete, since push_back may move the strings
    // and leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);

    pid_t child = fork();

    if (child == 0)
    {
        // Both files are opened before chdir, so relative paths count from the parent's directory.
        // O_CLOEXEC closes these descriptors at exec, while the copies dup2 makes on 1 and 2 do
        // not inherit the flag and stay open.
        int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(directory.c_str()) != 0)
            _exit(126);
        // Returns only on failure. A name without a slash is searched on the PATH. _exit is used
        // instead of exit so that the child does not flush the parent's copied stdio buffers or
        // run its exit handlers.
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives 128 plus the signal number, for instance 139 for signal 11,
    // so a crash cannot pass for exit code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Stores the low byte first, as PE files need: 0x8664 becomes 64 86. The string must already reach
// past offset + 1, because nothing here grows it.
void Put16(std::string& bytes, size_t offset, unsigned value)
{
    bytes[offset] = (char)(value & 0xFF);
    bytes[offset + 1] = (char)((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, size_t offset, unsigned value)
{
    Put16(bytes, offset, value & 0xFFFF);
    Put16(bytes, offset + 2, value >> 16);
}

std::string Attr(const pugi::xml_node& node, const char* name)
{
    // pugixml gives an empty string for a missing attribute, so missing and empty look the same to
    // callers.
    return node.attribute(name).value();
}

std::string Printed(const pugi::xml_node& node)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the text does not depend on how deep the
    // node sat in its document.
    node.print(out, "", pugi::format_raw);
    return out.str();
}
} // namespace

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadText(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, with no test failure.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteArchive(const fs::path& path, const Entries& entries)
{
    kArchive archive = kNULL;

    fs::create_directories(path.parent_path());
    ASSERT_EQ(kArchive_Construct(&archive, kNULL), kOK);
    for (const auto& [name, bytes] : entries)
        ASSERT_EQ(kArchive_AddData(archive, bytes.data(), bytes.size(), name.c_str(), 0), kOK);
    ASSERT_EQ(kArchive_Save(archive, path.c_str()), kOK);
    ASSERT_EQ(kObject_Destroy(archive), kOK);
}

Entries ReadArchive(const fs::path& path)
{
    kArchive archive = kNULL;
    Entries entries;

    EXPECT_EQ(kArchive_Construct(&archive, kNULL), kOK);
    // EXPECT is used here because the fatal ASSERT macros only compile in functions returning
    // void.
    EXPECT_EQ(kArchive_Load(archive, path.c_str()), kOK) << path;
    // Name and bytes are copied out before the archive is destroyed. The explicit size keeps zero
    // bytes inside the data.
    for (kSize i = 0; i < kArchive_FileCount(archive); ++i)
        entries.emplace_back(kArchive_FileName(archive, i),
                             std::string((const char*)kArchive_FileData(archive, i), kArchive_FileSize(archive, i)));
    kObject_Destroy(archive);
    return entries;
}

std::vector<std::string> EntryNames(const Entries& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.first);
    return names;
}

std::string EntryOf(const Entries& entries, const std::string& name)
{
    // With duplicate names the first entry wins.
    for (const auto& entry : entries)
    {
        if (entry.first == name)
            return entry.second;
    }
    // The marker tells a missing entry from one that exists with no bytes.
    return "<absent>";
}

std::string StockScript(const std::string& platform)
{
    // A platform other than the two arm7 ones falls through to "rosensorapp.so". For
    // "linux_arm64", ScriptFiles reads the result back as "rosensorapp.so|data/00001-app|Xavier
    // NX".
    std::string application = platform == "arm7"         ? "rosensorappzynq7k.kapp"
                              : platform == "linux_arm7" ? "rosensorapp.kapp"
                                                         : "rosensorapp.so";
    std::string controller = platform == "linux_arm64" ? "Xavier NX" : "Q1";

    return "<?xml version=\"1.0\"?>\n<Script version=\"2\">\n  <File name=\"" + application +
           "\" source=\"data/00001-app\">\n    <Or>\n      <Eq property=\"Controller\" value=\"" + controller +
           "\"/>\n    </Or>\n  </File>\n  <Run command=\"reboot\" delay=\"5\"/>\n</Script>\n";
}

std::vector<std::string> ScriptFiles(const std::string& scriptXml)
{
    pugi::xml_document document;
    std::vector<std::string> files;

    EXPECT_TRUE(document.load_string(scriptXml.c_str())) << scriptXml;
    for (pugi::xml_node file : document.document_element().children("File"))
    {
        std::string text = Attr(file, "name") + "|" + Attr(file, "source") + "|";
        pugi::xml_node any = file.child("Or");
        if (!any)
            text += "-";
        // Without an "Or" element the node is null and its child range empty, so the loop is
        // skipped and "-" stays the last part.
        for (pugi::xml_node equals : any.children())
        {
            EXPECT_STREQ(equals.name(), "Eq");
            EXPECT_EQ(Attr(equals, "property"), "Controller");
            // The last character decides on the comma: after "|" the value is added bare, after an
            // earlier value it gets one, giving "TX2,Xavier NX".
            text += (text.back() == '|' ? "" : ",") + Attr(equals, "value");
        }
        files.push_back(text);
    }
    return files;
}

std::vector<std::string> ScriptOthers(const std::string& scriptXml)
{
    pugi::xml_document document;
    std::vector<std::string> others;

    EXPECT_TRUE(document.load_string(scriptXml.c_str()));
    for (pugi::xml_node child : document.document_element().children())
    {
        if (strcmp(child.name(), "File") != 0)
            others.push_back(Printed(child));
    }
    return others;
}

std::vector<std::string> ManifestSummary(const std::string& manifestXml)
{
    pugi::xml_document document;
    std::vector<std::string> summary;

    EXPECT_TRUE(document.load_string(manifestXml.c_str())) << manifestXml;
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "TbxAppPackage");
    for (pugi::xml_node child : root.children())
    {
        std::string text = std::string(child.name()) + "=";
        if (strcmp(child.name(), "TbxApp") != 0)
        {
            summary.push_back(text + child.text().get());
            continue;
        }
        text += Attr(child, "name") + ":";
        // A missing or empty element adds nothing between the bars, so an entry with an empty
        // destination reads "TbxApp|good.so|;".
        for (pugi::xml_node entry : child.children())
            text += Attr(entry, "type") + "|" + entry.child("Source").text().get() + "|" +
                    entry.child("Destination").text().get() + ";";
        summary.push_back(text);
    }
    return summary;
}

bool ConformingReaderTakes(const std::string& xml)
{
    // mkstemp replaces the X characters in place, so this must be a writable array and not a
    // string literal.
    char path[] = "/tmp/RoTbxUtilXml.XXXXXX";
    const int fd = mkstemp(path);

    EXPECT_GE(fd, 0);
    close(fd);
    WriteText(path, xml);
    const int status = RunCommand({"xmllint", "--noout", path});
    fs::remove(path);
    // 127 is what Spawn gives when the exec fails. Without this check a machine lacking xmllint
    // would look like a refused document.
    EXPECT_NE(status, 127) << "xmllint could not be run";
    return status == 0;
}

void WriteToolPackage(const fs::path& folder, const std::string& version, const std::string& name,
                      const std::vector<ToolFile>& files)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("TbxAppPackage");
    root.append_child("SentrelVersion").text().set(version.c_str());
    pugi::xml_node app = root.append_child("TbxApp");
    app.append_attribute("name").set_value(name.c_str());

    for (const ToolFile& file : files)
    {
        // Files of one platform share one element even when they are not neighbours in the list;
        // the element is made when its platform first appears.
        pugi::xml_node platform = app.find_child_by_attribute("name", file.platform.c_str());
        if (!platform)
        {
            platform = app.append_child("Platform");
            platform.append_attribute("name").set_value(file.platform.c_str());
        }
        pugi::xml_node entry = platform.append_child("File");
        entry.append_attribute("type").set_value(file.type.c_str());
        entry.append_child("Source").text().set(file.source.c_str());
        entry.append_child("Destination").text().set(file.destination.c_str());
        // With empty content the manifest still names the source, but this function writes no such
        // file.
        if (!file.content.empty())
            WriteText(folder / file.source, file.content);
    }
    // When no file had content the folder may not exist yet, and save_file does not create it.
    fs::create_directories(folder);
    ASSERT_TRUE(document.save_file((folder / "tbx_manifest.xml").c_str()));
}

int RunCommand(const std::vector<std::string>& arguments, const fs::path& folder)
{
    return Spawn(arguments, folder, "/dev/null", "/dev/null");
}

void TarFolder(const fs::path& folder, const fs::path& tarFile)
{
    // Packing "." from inside the folder stores member names relative to it, without the folder's
    // own path.
    ASSERT_EQ(RunCommand({"tar", "--create", "--file", tarFile.string(), "--directory", folder.string(), "."}), 0);
}

std::string PeWithVersion(const std::vector<unsigned>& version)
{
    // The optional header follows the 4-byte signature and the 20-byte file header. The section
    // table starts at 64 + 24 + 240 = 328, and its single 40-byte entry ends at 368, before the
    // resources at 512.
    const size_t peHeader = 0x40, optional = peHeader + 24, sectionTable = optional + 240, resources = 0x200;
    // The version block follows the 16-byte data entry at 72, hence 88. Its 92 bytes are 40 up to
    // the fixed information plus 52 for that information.
    const size_t versionBlock = 88, versionSize = 92;
    std::string bytes(resources + versionBlock + versionSize, '\0');

    bytes[0] = 'M', bytes[1] = 'Z';
    Put32(bytes, 0x3C, peHeader);
    bytes[peHeader] = 'P', bytes[peHeader + 1] = 'E';
    Put16(bytes, peHeader + 4, 0x8664);        // machine
    Put16(bytes, peHeader + 6, 1);             // one section
    Put16(bytes, peHeader + 20, 240);          // optional header size
    Put16(bytes, optional, 0x20B);             // PE32+
    Put32(bytes, optional + 108, 16);          // data directories
    // The resource table is directory number 2 and entries take 8 bytes, hence 16 past the first
    // one at 112.
    Put32(bytes, optional + 112 + 16, 0x1000); // resource table RVA
    Put32(bytes, optional + 112 + 20, versionBlock + versionSize);
    memcpy(&bytes[sectionTable], ".rsrc", 5);
    Put32(bytes, sectionTable + 8, versionBlock + versionSize);
    // The section maps RVA 0x1000 to file offset 0x200, so the version block at RVA 0x1058 lies at
    // 0x258 in the file.
    Put32(bytes, sectionTable + 12, 0x1000);
    Put32(bytes, sectionTable + 16, versionBlock + versionSize);
    Put32(bytes, sectionTable + 20, resources);

    // Resource tree: type 16 -> name 1 -> language 0x409 -> data entry.
    Put16(bytes, resources + 14, 1);
    // A directory has a 16-byte header, with its count of numbered entries at offset 14, and then
    // one 8-byte entry. The three levels therefore start at 0, 24 and 48, and the data entry at
    // 72. The high bit marks an offset that leads to another directory.
    Put32(bytes, resources + 16, 16);
    Put32(bytes, resources + 20, 0x80000000u | 24);
    Put16(bytes, resources + 24 + 14, 1);
    Put32(bytes, resources + 40, 1);
    Put32(bytes, resources + 44, 0x80000000u | 48);
    Put16(bytes, resources + 48 + 14, 1);
    Put32(bytes, resources + 64, 0x409);
    Put32(bytes, resources + 68, 72);
    // This is an RVA, unlike the offsets in the tree, which count from the start of the resources.
    Put32(bytes, resources + 72, 0x1000 + versionBlock);
    Put32(bytes, resources + 76, versionSize);

    // VS_VERSIONINFO: lengths, type, the key in UTF-16, padding, then the fixed file information.
    size_t info = resources + versionBlock;
    Put16(bytes, info, versionSize);
    Put16(bytes, info + 2, 52);
    const char* key = "VS_VERSION_INFO";
    // Only low bytes are written, as the string is already zero-filled. The key's 15 characters
    // and terminator end at 6 + 32 = 38, padded to 40.
    for (size_t i = 0; i < strlen(key); ++i)
        bytes[info + 6 + 2 * i] = key[i];
    Put32(bytes, info + 40, 0xFEEF04BD);
    Put32(bytes, info + 44, 0x10000);
    Put32(bytes, info + 48, version[0] << 16 | version[1]);
    Put32(bytes, info + 52, version[2] << 16 | version[3]);
    return bytes;
}

void MakeInstallDirectory(const fs::path& folder, const std::vector<unsigned>& version)
{
    WriteText(folder / "bin" / "win64" / "RoAccelerator.exe", "MZ accelerator");
    WriteText(folder / "bin" / "win64" / "RoRer.dll", PeWithVersion(version));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;

    // A final newline adds no empty line, but an empty line in the middle is kept.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

void UtilFixture::SetUp()
{
    char pattern[] = "/tmp/RoTbxUtilTest.XXXXXX";

    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    appDir = root / "app" / "bin" / "x";
    pkgDir = root / "app" / "pkg";
    tmpDir = root / "tmp";
    fs::create_directories(appDir);
    fs::create_directories(tmpDir);
    // pkgDir is only named above and not created. The program runs as this copy, so paths taken
    // from its own location stay under root.
    fs::copy_file(RO_TBX_UTIL_PROGRAM, appDir / "RoTbxUtil");
}

void UtilFixture::TearDown()
{
    fs::remove_all(root);
}

Result UtilFixture::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) const
{
    std::vector<std::string> command = {(appDir / "RoTbxUtil").string()};
    // TMPDIR comes first, so a test that passes its own TMPDIR overrides it.
    std::vector<std::string> settings = {"TMPDIR=" + tmpDir.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    settings.insert(settings.end(), environment.begin(), environment.end());

    int exitCode = Spawn(command, root, root / "stdout.txt", root / "stderr.txt", settings);
    Result result = {exitCode, ReadText(root / "stdout.txt"), ReadText(root / "stderr.txt")};
    // The capture files lie in root, so they are removed before a later Snapshot of root could
    // list them.
    fs::remove(root / "stdout.txt");
    fs::remove(root / "stderr.txt");
    return result;
}

std::vector<std::pair<std::string, std::string>> UtilFixture::Snapshot(const fs::path& folder) const
{
    std::vector<std::pair<std::string, std::string>> files;

    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        // Symlinks are tested first because is_regular_file follows them. A link is recorded by
        // its target, and directories are not listed.
        if (entry.is_symlink())
            files.emplace_back(entry.path().string(), "-> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_regular_file())
            files.emplace_back(entry.path().string(), ReadText(entry.path()));
    }
    // Directory iteration has no fixed order, so sorting is what makes two snapshots comparable.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace UtilTest
