// Runs the built utility from a test-made application folder and builds its fixtures: upgrade packages
// (with the archive stand-in), tool packages (folders and GNU tar files), install directories with a
// versioned library, and readers that check the results independently (pugixml for XML).
#ifndef RO_TBX_UTIL_TEST_UTIL_HARNESS_H
#define RO_TBX_UTIL_TEST_UTIL_HARNESS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace UtilTest
{
namespace fs = std::filesystem;

struct Result
{
    int exitCode;
    std::string out;
    std::string err;
};

using Entries = std::vector<std::pair<std::string, std::string>>; // archive entries in order: name, bytes

void WriteText(const fs::path& path, const std::string& text);
std::string ReadText(const fs::path& path);

void WriteArchive(const fs::path& path, const Entries& entries);
Entries ReadArchive(const fs::path& path);
std::vector<std::string> EntryNames(const Entries& entries);
// The bytes of the named entry; "<absent>" when there is none.
std::string EntryOf(const Entries& entries, const std::string& name);

// "script.xml" of a stock package of the platform: one firmware "File" element and a "Run" element.
std::string StockScript(const std::string& platform);
// The "File" elements of a script, one text each: "name|source|Eq values joined by ','" (the "Or" element
// is always present; "-" marks a "File" without "Or").
std::vector<std::string> ScriptFiles(const std::string& scriptXml);
// The other root children of a script, as they are written (to see them come back untouched).
std::vector<std::string> ScriptOthers(const std::string& scriptXml);
// A package manifest: "SentrelVersion", "Platform", then per "TbxApp" "name:type|Source|Destination;...".
std::vector<std::string> ManifestSummary(const std::string& manifestXml);
// Whether xmllint (libxml2, a conforming reader) takes the document.
bool ConformingReaderTakes(const std::string& xml);

struct ToolFile
{
    std::string platform; // platform element name
    std::string type;
    std::string source;
    std::string destination;
    std::string content; // written at `source` inside the package folder (skipped when empty)
};

// Writes "tbx_manifest.xml" and the files of a tool package into a folder.
void WriteToolPackage(const fs::path& folder, const std::string& version, const std::string& name,
                      const std::vector<ToolFile>& files);
// Runs a program (looked up on the PATH) with an argument vector in the folder; its output is dropped.
int RunCommand(const std::vector<std::string>& arguments, const fs::path& folder = "/");
// Packs a folder's content into a tar file with GNU tar.
void TarFolder(const fs::path& folder, const fs::path& tarFile);

// An accelerator install directory: the accelerator program and "RoRer.dll" with the given file version.
void MakeInstallDirectory(const fs::path& folder, const std::vector<unsigned>& version);
// A minimal PE file whose version resource holds the file version a.b.c.d.
std::string PeWithVersion(const std::vector<unsigned>& version);

// Lines of a text, without their newlines.
std::vector<std::string> Lines(const std::string& text);

class UtilFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the utility with the arguments, in the test's root folder, with extra environment settings
    // ("NAME=value"); its temporary folder is tmpDir.
    Result Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const;

    // Every regular file below the root, with its content, to see that nothing else changed.
    std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& folder) const;

    fs::path root;   // the test's own folder
    fs::path appDir; // where the utility runs from: root/app/bin/x
    fs::path pkgDir; // the default stock folder: root/app/pkg
    fs::path tmpDir; // the utility's temporary folder: root/tmp
};
} // namespace UtilTest

#endif
