// Configuration mode: tool packages installed into and removed from every kind of stock package.
#include "ConfigFixture.h"

using namespace UtilTest;

namespace
{
// The firmware entry of each stock script in the form ScriptFiles returns: name, source entry and
// a comma-joined list, parted by "|". It must still come first after tools were added or removed.
const std::string arm7Firmware = "rosensorappzynq7k.kapp|data/00001-app|Q1";
const std::string linuxArm7Firmware = "rosensorapp.kapp|data/00001-app|Q1";
const std::string arm64Firmware = "rosensorapp.so|data/00001-app|Xavier NX";

// The label is the utility's own spelling for the platform, and the spellings are not uniform:
// "Arm7", "Linux_Arm7", "Linux Arm64".
std::string Loaded(const std::string& label, const fs::path& source)
{
    return "RoTbxUtil:    - Loaded Library for " + label + ": " + source.string() + "\n";
}

class ConfigModeTest : public ConfigFixture
{
protected:
    // The base makes the folders that StockPackage writes into, so it runs first. Each test gets
    // fresh packages and may overwrite them.
    void SetUp() override
    {
        ConfigFixture::SetUp();
        arm7 = StockPackage("14-arm7-6.3.10.10.dat", "arm7");
        linuxArm7 = StockPackage("14-larm7-6.3.10.10.dat", "linux_arm7");
        arm64 = StockPackage("0-nx-6.3.10.10.dat", "linux_arm64");
    }

    fs::path arm7, linuxArm7, arm64;
};
} // namespace

TEST_F(ConfigModeTest, InstallsAToolPackageIntoEveryKindOfPackage)
{
    const fs::path tar = SpotTar();
    // Stands for the random folder the tar is unpacked into. WithUnpackedFolder puts the same word
    // into the real output, so the expected paths can be built from it.
    const fs::path spot = "<unpacked>";
    // Kept to show after the run that the stock packages were only read; the results go into new
    // files with the prefix.
    const std::string stockBefore = ReadText(arm7) + ReadText(linuxArm7) + ReadText(arm64);

    Result result = RunConfig({"new", {arm7, linuxArm7, arm64, install}, {tar}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(fs::is_empty(tmpDir)); // the unpacked tool package is gone
    // Each device package loads only the files of its own platform, so Spot's five entries give
    // two lines for arm7 and one for each of the others. The install directory gets no "Loaded" or
    // "Saving" line, since it is changed in place.
    EXPECT_EQ(WithUnpackedFolder(result.out), ProcessingLines(arm7) + Loaded("Arm7", spot / "arm7/libSpot.kext") +
                              Loaded("Arm7", spot / "doc/readme.txt") +
                              SavedLine(stockDir / "new-14-arm7-6.3.10.10.dat") + ProcessingLines(linuxArm7) +
                              Loaded("Linux_Arm7", spot / "larm7/libSpot.kext") +
                              SavedLine(stockDir / "new-14-larm7-6.3.10.10.dat") + ProcessingLines(arm64) +
                              Loaded("Linux Arm64", spot / "arm64/libSpot.so") +
                              SavedLine(stockDir / "new-0-nx-6.3.10.10.dat") + ProcessingLines(install));
    EXPECT_EQ(ReadText(arm7) + ReadText(linuxArm7) + ReadText(arm64), stockBefore);

    Entries arm7Entries = ReadArchive(stockDir / "new-14-arm7-6.3.10.10.dat");
    // The order is compared too: script.xml, written first in the stock package, now stands
    // between the two tool files. An entry is named after the last part of its source, so
    // doc/readme.txt becomes data/12345-readme.txt.
    EXPECT_EQ(EntryNames(arm7Entries),
              (std::vector<std::string>{"data/00001-app", "data/12345-libSpot.kext", "script.xml",
                                        "data/12345-readme.txt", "tbxPackages.xml"}));
    EXPECT_EQ(EntryOf(arm7Entries, "data/00001-app"), firmware);
    EXPECT_EQ(EntryOf(arm7Entries, "data/12345-libSpot.kext"), "arm7 library");
    EXPECT_EQ(EntryOf(arm7Entries, "data/12345-readme.txt"), "read me");
    // The library has no destination, so on arm7 the script gets the bare file name. The readme
    // keeps the full path it was given.
    EXPECT_EQ(ScriptFiles(EntryOf(arm7Entries, "script.xml")),
              (std::vector<std::string>{arm7Firmware, "libSpot.kext|data/12345-libSpot.kext|Q1,Q3,Q3-uC",
                                        "/user/doc/readme.txt|data/12345-readme.txt|Q1,Q3,Q3-uC"}));
    // Everything in the script besides its file entries must match the stock script, so the tool's
    // files are added without disturbing the rest.
    EXPECT_EQ(ScriptOthers(EntryOf(arm7Entries, "script.xml")), ScriptOthers(StockScript("arm7")));
    // The manifest records the tool as its package wrote it. The library's destination stays empty
    // between the last "|" and ";", although the script above holds the resolved name. Files for
    // other platforms are left out.
    EXPECT_EQ(
        ManifestSummary(EntryOf(arm7Entries, "tbxPackages.xml")),
        (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=arm7",
                                  "TbxApp=Spot:TbxApp|arm7/libSpot.kext|;Doc|doc/readme.txt|/user/doc/readme.txt;"}));

    Entries linuxArm7Entries = ReadArchive(stockDir / "new-14-larm7-6.3.10.10.dat");
    EXPECT_EQ(EntryOf(linuxArm7Entries, "data/12345-libSpot.kext"), "linux arm7 library");
    EXPECT_EQ(
        ScriptFiles(EntryOf(linuxArm7Entries, "script.xml")),
        (std::vector<std::string>{linuxArm7Firmware, "/user/tools/libSpot.kext|data/12345-libSpot.kext|Q1,Q3,Q3-uC"}));
    EXPECT_EQ(ManifestSummary(EntryOf(linuxArm7Entries, "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=linux_arm7",
                                        "TbxApp=Spot:TbxApp|larm7/libSpot.kext|/user/tools/libSpot.kext;"}));

    Entries arm64Entries = ReadArchive(stockDir / "new-0-nx-6.3.10.10.dat");
    EXPECT_EQ(EntryOf(arm64Entries, "data/12345-libSpot.so"), "arm64 library");
    // On linux_arm64 an empty destination becomes /app_main/lib/linux_arm64/ plus the file name,
    // where arm7 uses the file name alone. The list in the last part differs from that of the two
    // 32-bit platforms as well.
    EXPECT_EQ(ScriptFiles(EntryOf(arm64Entries, "script.xml")),
              (std::vector<std::string>{arm64Firmware,
                                        "/app_main/lib/linux_arm64/libSpot.so|data/12345-libSpot.so|TX2,Xavier NX"}));
    EXPECT_EQ(ManifestSummary(EntryOf(arm64Entries, "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=linux_arm64",
                                        "TbxApp=Spot:TbxApp|arm64/libSpot.so|;"}));

    // A Windows destination is relative to the install directory, and the manifest is written at
    // the top of that directory, not into an archive.
    EXPECT_EQ(ReadText(install / "bin/win64/tools/Spot.dll"), "windows library");
    EXPECT_EQ(ManifestSummary(ReadText(install / "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=win",
                                        "TbxApp=Spot:TbxApp|win/Spot.dll|bin/win64/tools/Spot.dll;"}));
}

TEST_F(ConfigModeTest, RemovingAToolUndoesItsInstallation)
{
    // The removal needs packages that hold the tool, so a first run installs it. ASSERT ends the
    // test here if that fails, as the checks below would then say nothing about removal.
    ASSERT_EQ(RunConfig({"new", {arm7, arm64, install}, {SpotFolder()}, {}}).exitCode, 0);
    const fs::path newArm7 = stockDir / "new-14-arm7-6.3.10.10.dat", newArm64 = stockDir / "new-0-nx-6.3.10.10.dat";
    const std::string removeLines = "\n\tRoTbxUtil: Remove Package: Spot\n";

    Result result = RunConfig({"clean", {newArm7, newArm64, install}, {}, {"Spot"}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, ProcessingLines(newArm7) + removeLines +
                              SavedLine(stockDir / "clean-new-14-arm7-6.3.10.10.dat") + ProcessingLines(newArm64) +
                              removeLines + SavedLine(stockDir / "clean-new-0-nx-6.3.10.10.dat") +
                              ProcessingLines(install) + removeLines);

    // Only the tool's "TbxApp" files leave the device; its other files stay.
    Entries arm7Entries = ReadArchive(stockDir / "clean-new-14-arm7-6.3.10.10.dat");
    // The readme is of type "Doc", so its entry stays in the archive and, as the next check shows,
    // in the script.
    EXPECT_EQ(EntryNames(arm7Entries),
              (std::vector<std::string>{"data/00001-app", "data/12345-readme.txt", "script.xml", "tbxPackages.xml"}));
    EXPECT_EQ(ScriptFiles(EntryOf(arm7Entries, "script.xml")),
              (std::vector<std::string>{arm7Firmware, "/user/doc/readme.txt|data/12345-readme.txt|Q1,Q3,Q3-uC"}));
    // The whole listing of Spot is gone, including the readme that stays in the package. The
    // manifest itself remains, with version and platform only.
    EXPECT_EQ(ManifestSummary(EntryOf(arm7Entries, "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=arm7"}));

    Entries arm64Entries = ReadArchive(stockDir / "clean-new-0-nx-6.3.10.10.dat");
    // Spot's single file for this platform was a "TbxApp" one, so apart from the manifest the
    // package is back to its stock entries.
    EXPECT_EQ(EntryNames(arm64Entries), (std::vector<std::string>{"data/00001-app", "script.xml", "tbxPackages.xml"}));
    EXPECT_EQ(ScriptFiles(EntryOf(arm64Entries, "script.xml")), (std::vector<std::string>{arm64Firmware}));

    EXPECT_FALSE(fs::exists(install / "bin/win64/tools/Spot.dll"));
    EXPECT_EQ(ManifestSummary(ReadText(install / "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=win"}));
}

// Names are taken in their order, and each name's listings in the manifest's order; a name given twice
// walks its tools again, but their listings are deleted once.
TEST_F(ConfigModeTest, ToolsAreRemovedInTheOrderOfTheNamesAndOfTheirListings)
{
    // The script gets one file entry for each listing that has a file, placed before the Run
    // element, so that the test can see every one of them disappear.
    std::string script = StockScript("linux_arm64");
    script.insert(script.find("  <Run"), "  <File name=\"/t/a1\" source=\"data/a1\"/>\n"
                                         "  <File name=\"/t/b\" source=\"data/b\"/>\n"
                                         "  <File name=\"/t/a2\" source=\"data/a2\"/>\n");
    // Gives one listing with a single "TbxApp" file, the type whose files are removed along with
    // the tool.
    auto app = [](const std::string& name, const std::string& destination)
    {
        return "<TbxApp name=\"" + name + "\"><File type=\"TbxApp\"><Source>s</Source><Destination>" + destination +
               "</Destination></File></TbxApp>";
    };
    const std::string manifest = "<TbxAppPackage><SentrelVersion>6.3.10.10</SentrelVersion><Platform>linux_arm64"
                                 "</Platform>" +
                                 app("B", "/t/b") + app("A", "/t/a1") + "<TbxApp name=\"C\"/>" + app("A", "/t/a2") +
                                 "</TbxAppPackage>";
    // Overwrites the arm64 package that SetUp wrote. The manifest's order is B, A with a1, C, A
    // with a2, which differs from the order of the names in the configuration.
    WriteArchive(arm64, {{"script.xml", script},
                         {"data/00001-app", firmware},
                         {"data/a1", "a1"},
                         {"data/b", "b"},
                         {"data/a2", "a2"},
                         {"tbxPackages.xml", manifest}});
    const std::string removeA = "\n\tRoTbxUtil: Remove Package: A\n", removeB = "\n\tRoTbxUtil: Remove Package: B\n";

    Result result = RunConfig({"clean", {arm64}, {}, {"A", "B", "A"}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The names A, B, A print five lines: two for A's listings, one for B, and two again for the
    // second A. The repeated walk still meets both listings of A, so they leave the manifest only
    // after all names have been walked.
    EXPECT_EQ(result.out, ProcessingLines(arm64) + removeA + removeA + removeB + removeA + removeA +
                              SavedLine(stockDir / "clean-0-nx-6.3.10.10.dat"));
    Entries entries = ReadArchive(stockDir / "clean-0-nx-6.3.10.10.dat");
    EXPECT_EQ(EntryNames(entries), (std::vector<std::string>{"data/00001-app", "script.xml", "tbxPackages.xml"}));
    EXPECT_EQ(ScriptFiles(EntryOf(entries, "script.xml")), (std::vector<std::string>{arm64Firmware}));
    // C was not named and stays, with nothing behind the colon because its listing has no files.
    EXPECT_EQ(ManifestSummary(EntryOf(entries, "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=linux_arm64", "TbxApp=C:"}));
}

TEST_F(ConfigModeTest, AToolBothRemovedAndLoadedIsListedOnce)
{
    ASSERT_EQ(RunConfig({"new", {arm7}, {SpotFolder()}, {}}).exitCode, 0);
    const fs::path newArm7 = stockDir / "new-14-arm7-6.3.10.10.dat";

    // The same tool is both removed and loaded. Removal has to come first: in the other order the
    // fresh copy would be taken out again and the package would end without Spot.
    Result result = RunConfig({"again", {newArm7}, {toolsDir / "Spot"}, {"Spot"}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    Entries entries = ReadArchive(stockDir / "again-new-14-arm7-6.3.10.10.dat");
    EXPECT_EQ(
        ManifestSummary(EntryOf(entries, "tbxPackages.xml")),
        (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=arm7",
                                  "TbxApp=Spot:TbxApp|arm7/libSpot.kext|;Doc|doc/readme.txt|/user/doc/readme.txt;"}));
    // The readme survives the removal and is then loaded once more, yet the script lists it once.
    // An entry with the same name is replaced and not added a second time.
    EXPECT_EQ(ScriptFiles(EntryOf(entries, "script.xml")),
              (std::vector<std::string>{arm7Firmware, "libSpot.kext|data/12345-libSpot.kext|Q1,Q3,Q3-uC",
                                        "/user/doc/readme.txt|data/12345-readme.txt|Q1,Q3,Q3-uC"}));
}

TEST_F(ConfigModeTest, InjectingAListedToolAgainReplacesItsFilesButListsItTwice)
{
    ASSERT_EQ(RunConfig({"new", {arm7}, {SpotFolder()}, {}}).exitCode, 0);

    Result result = RunConfig({"again", {stockDir / "new-14-arm7-6.3.10.10.dat"}, {toolsDir / "Spot"}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    Entries entries = ReadArchive(stockDir / "again-new-14-arm7-6.3.10.10.dat");
    // The firmware and Spot's two files, as after the first injection, so the script gains no
    // duplicates. The manifest gets no such treatment: its listing is appended again.
    EXPECT_EQ(ScriptFiles(EntryOf(entries, "script.xml")).size(), 3u);
    EXPECT_EQ(ManifestSummary(EntryOf(entries, "tbxPackages.xml")).size(), 4u); // version, platform, Spot twice
}

TEST_F(ConfigModeTest, ThePlatformSelectsTheToolFilesThatAreLoaded)
{
    const fs::path arm64Only = toolsDir / "Arm64Only";
    WriteToolPackage(arm64Only, "6.3.10.10", "Arm64Only", {{"linux_arm64", "TbxApp", "lib.so", "", "x"}});

    // The platform limits which tool files are loaded, not which packages are visited. The arm64
    // package is still processed, finds nothing to load and is therefore not saved.
    Result result = RunConfig({"new", {arm7, arm64}, {SpotFolder(), arm64Only}, {}}, {"--platform", "arm7"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, ProcessingLines(arm7) + Loaded("Arm7", toolsDir / "Spot/arm7/libSpot.kext") +
                              Loaded("Arm7", toolsDir / "Spot/doc/readme.txt") +
                              SavedLine(stockDir / "new-14-arm7-6.3.10.10.dat") + ProcessingLines(arm64) +
                              "RoTbxUtil:    - No libraries were loaded for: " + arm64.string() + "\n");
    // Spot is merged into the arm64 package's manifest (nothing of it injected), Arm64Only nowhere.
    EXPECT_FALSE(fs::exists(stockDir / "new-0-nx-6.3.10.10.dat"));
    // Version, platform and Spot make three. Arm64Only has no file for arm7, so it is not listed
    // in this package.
    EXPECT_EQ(ManifestSummary(EntryOf(ReadArchive(stockDir / "new-14-arm7-6.3.10.10.dat"), "tbxPackages.xml")).size(),
              3u);
}

TEST_F(ConfigModeTest, AToolOfAnotherVersionIsLeftOut)
{
    const fs::path old = toolsDir / "Old";
    WriteToolPackage(old, "6.3.9.0", "Old", {{"arm7", "TbxApp", "old.kext", "", "old"}});

    Result result = RunConfig({"new", {arm7}, {old}, {}});

    // A version mismatch is written to standard error but does not fail the run. The tool is
    // passed over, and with nothing loaded no new package is saved.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "RoTbxUtil: ERROR - Version for Upgrade package != Tbx Package \n"
                          "RoTbxUtil: ERROR - 6.3.10.10 != Old(6.3.9.0)\n");
    EXPECT_EQ(result.out,
              ProcessingLines(arm7) + "RoTbxUtil:    - No libraries were loaded for: " + arm7.string() + "\n");
    EXPECT_FALSE(fs::exists(stockDir / "new-14-arm7-6.3.10.10.dat"));
}

TEST_F(ConfigModeTest, FindsTheManifestInsideATarDepthFirst)
{
    const fs::path source = toolsDir / "nested";
    // Deep lies two folders down and Decoy only one. A search that goes level by level would meet
    // Decoy's manifest first; one that follows folder a to its end before it turns to z finds
    // Deep.
    WriteToolPackage(source / "a" / "b", "6.3.10.10", "Deep", {{"arm7", "TbxApp", "deep.kext", "", "deep"}});
    WriteToolPackage(source / "z", "6.3.10.10", "Decoy", {{"arm7", "TbxApp", "decoy.kext", "", "decoy"}});
    TarFolder(source, toolsDir / "Deep.tar");
    fs::remove_all(source);

    Result result = RunConfig({"new", {arm7}, {toolsDir / "Deep.tar"}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The tar is unpacked in the temporary folder, so no folder may appear beside it.
    EXPECT_FALSE(fs::exists(toolsDir / "Deep"));
    EXPECT_EQ(EntryOf(ReadArchive(stockDir / "new-14-arm7-6.3.10.10.dat"), "data/12345-deep.kext"), "deep");
}

TEST_F(ConfigModeTest, DefaultStockPackagesComeFromThePackageFolder)
{
    // Written in the opposite order to the one expected below, so the result cannot rest on the
    // order of creation.
    WriteArchive(pkgDir / "14-a-6.3.10.10.dat", {{"script.xml", StockScript("arm7")}});
    WriteArchive(pkgDir / "0-b-6.3.10.10.dat", {{"script.xml", StockScript("arm7")}});
    // Names close to the accepted ones: no dash and an upper-case ending, another number, a bare
    // number, nothing after the dash, and a prefix that does not stand at the start. None of them
    // may show up in the output.
    for (const char* rejected : {"14.DAT", "15-c.dat", "14", "0-", "x14-d.dat"})
        WriteText(pkgDir / rejected, "not a package");

    // Two empty package entries count as none given, so the run falls back to the package folder.
    Result result = RunConfig({"new", {"", ""}, {}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The packages are taken in the order of their names, 0-b before 14-a. No tool was given, so
    // nothing is loaded or saved, and the run still exits with 0.
    EXPECT_EQ(result.out,
              "RoTbxUtil: No Stock packages specified. Using default stock images.\n" +
                  ProcessingLines(pkgDir / "0-b-6.3.10.10.dat") + "RoTbxUtil:    - No libraries were loaded for: " +
                  (pkgDir / "0-b-6.3.10.10.dat").string() + "\n" + ProcessingLines(pkgDir / "14-a-6.3.10.10.dat") +
                  "RoTbxUtil:    - No libraries were loaded for: " + (pkgDir / "14-a-6.3.10.10.dat").string() + "\n");
}

TEST_F(ConfigModeTest, ARelativeConfigurationNameIsFoundBesideTheUtility)
{
    // WriteConfig puts its file into the root under the name config.xml. The copy has another name
    // and lies in appDir, so a run that is given only "relative.xml" must look there.
    fs::copy_file(WriteConfig({"new", {arm7}, {SpotFolder()}, {}}), appDir / "relative.xml");

    Result result = Run({"--config", "relative.xml"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::exists(stockDir / "new-14-arm7-6.3.10.10.dat"));
}

TEST_F(ConfigModeTest, InstallDirectoryFilesAreCopiedOrSkipped)
{
    // SetUp made this folder. Without it the destination of Spot.dll has no place to go, which is
    // what both runs below depend on.
    fs::remove_all(install / "bin" / "win64" / "tools");

    // The second run needs the first one's outcome: Spot is listed in the install directory's
    // manifest even though its file was skipped. Otherwise the removal would find no listing and
    // fail as it does for a package that lacks the tool.
    Result copied = RunConfig({"new", {install}, {SpotFolder()}, {}});
    Result removed = RunConfig({"new", {install}, {}, {"Spot"}});

    const std::string target = (install / "bin/win64/tools/Spot.dll").string();
    EXPECT_EQ(copied.exitCode, 0) << copied.err;
    // The missing folder is no error. The message quotes the path of the file, not that of the
    // folder, and puts it in quotation marks, unlike the "Skipping File" line of the removal.
    EXPECT_EQ(copied.out,
              ProcessingLines(install) + "Directory does not exists (\"" + target + "\"), skipping file.\n");
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out, ProcessingLines(install) + "\n\tRoTbxUtil: Remove Package: Spot\nSkipping File: " + target +
                               " - Not Found\n");
    // The listing goes even though there was no file to delete, so a tool whose file is already
    // gone can still be removed.
    EXPECT_EQ(ManifestSummary(ReadText(install / "tbxPackages.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=win"}));
}
