// Inject mode: one library into one upgrade package, saved over itself.
#include "UtilHarness.h"

using namespace UtilTest;

namespace
{
// The literal is split after \x7f because E is a hex digit and would otherwise be read as part of
// the escape. The length must be given since the text holds a NUL: 1 + 12 + 1 + 5 = 19 bytes,
// where a plain C string would stop after 13.
const std::string firmware = std::string("\x7f"
                                         "ELF firmware\0bytes",
                                         19);
// The stock script's own File entry in the form ScriptFiles returns: name, source and controllers,
// joined by bars. Tests put it first in their expected lists to show that injecting keeps it in
// place.
const std::string firmwareFile = "rosensorappzynq7k.kapp|data/00001-app|Q1";

// Gives each test a small arm7 package of its own under root, so a test may overwrite it freely. A
// test makes a library with Library, runs the tool on both paths, then reads the package back to
// see what was saved.
class InjectModeTest : public UtilFixture
{
protected:
    void SetUp() override
    {
        // Must come first: the lines below build on root, which belongs to the base fixture.
        UtilFixture::SetUp();
        package = root / "14-arm7-6.3.10.10.dat";
        // The firmware entry has no part in an injection, so finding its bytes again shows that
        // the other entries survive the rewrite.
        WriteArchive(package, {{"script.xml", StockScript("arm7")}, {"data/00001-app", firmware}});
    }

    // Returns the path it wrote, so a call can stand directly in an argument list. A second call
    // with the same name writes to the same path.
    fs::path Library(const std::string& name, const std::string& content = "library bytes")
    {
        WriteText(root / "build" / name, content);
        return root / "build" / name;
    }

    fs::path package;
};
} // namespace

TEST_F(InjectModeTest, AddsTheLibraryWithItsScriptEntryAndKeepsTheRest)
{
    // The NUL in the middle, 4 + 1 + 5 = 10 bytes, would expose any step that treats the library
    // as text and cuts it after "kext".
    fs::path library = Library("MyTool.kext", std::string("kext\0bytes", 10));

    Result result = Run({"--file", library.string(), "--archive", package.string()});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    Entries entries = ReadArchive(package);
    // The order matters here: untouched entries first, then the rewritten script.xml, then the new
    // library, although the fixture listed script.xml first.
    EXPECT_EQ(EntryNames(entries),
              (std::vector<std::string>{"data/00001-app", "script.xml", "data/12345-tbxappMyTool.kext"}));
    EXPECT_EQ(EntryOf(entries, "data/12345-tbxappMyTool.kext"), std::string("kext\0bytes", 10));
    EXPECT_EQ(EntryOf(entries, "data/00001-app"), firmware);
    EXPECT_EQ(ScriptFiles(EntryOf(entries, "script.xml")),
              (std::vector<std::string>{firmwareFile, "tbxappMyTool.kext|data/12345-tbxappMyTool.kext|Q1,Q3,Q3-uC"}));
    // Compares what ScriptFiles does not cover, so an injection that disturbs the rest of the
    // script fails even when the File entries are right.
    EXPECT_EQ(ScriptOthers(EntryOf(entries, "script.xml")), ScriptOthers(StockScript("arm7")));
}

TEST_F(InjectModeTest, TheExtensionChoosesTheControllers)
{
    // The cases share one package, so the names differ in more than letter case; otherwise a later
    // library would replace an earlier one.
    const struct
    {
        const char* file;
        const char* controllers;
    } cases[] = {
        {"a.kext", "Q1,Q3,Q3-uC"},
        {"b.so", "TX2,Xavier NX"},
        {"c.SO", ""}, // the comparison is case-sensitive
        {"d.dll", ""},
        {"e", ""},
    };
    // Grows with each pass and is compared once after the loop, which also proves that earlier
    // libraries stay and that new entries are appended in order.
    std::vector<std::string> expected = {firmwareFile};

    for (const auto& c : cases)
    {
        Result result = Run({"--file", Library(c.file).string(), "--archive", package.string()});
        EXPECT_EQ(result.exitCode, 0) << c.file << result.err;
        // With no matching extension the controller part is empty but the entry is still written:
        // "e" gives "tbxappe|data/12345-tbxappe|".
        expected.push_back(std::string("tbxapp") + c.file + "|data/12345-tbxapp" + c.file + "|" + c.controllers);
    }
    EXPECT_EQ(ScriptFiles(EntryOf(ReadArchive(package), "script.xml")), expected);
}

TEST_F(InjectModeTest, ALibraryNamedWithoutFolderIsFoundInTheWorkingFolder)
{
    WriteText(root / "Plain.so", "plain");

    // Both paths are bare file names, so neither has a parent folder to work from; they resolve
    // because the tool runs with root as its working folder.
    Result result = Run({"--file", "Plain.so", "--archive", package.filename().string()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(EntryOf(ReadArchive(package), "data/12345-tbxappPlain.so"), "plain");
}

TEST_F(InjectModeTest, ReinjectingUnderAnotherLetterCaseReplacesTheOldFile)
{
    // An assertion that ends the test, since without a first installation there would be nothing
    // to replace.
    ASSERT_EQ(Run({"--file", Library("Tool.so", "old").string(), "--archive", package.string()}).exitCode, 0);

    Result result = Run({"--file", Library("TOOL.so", "new").string(), "--archive", package.string()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    Entries entries = ReadArchive(package);
    // EntryOf yields this marker for a name the archive lacks, which tells a removed entry from an
    // empty one.
    EXPECT_EQ(EntryOf(entries, "data/12345-tbxappTool.so"), "<absent>");
    EXPECT_EQ(EntryOf(entries, "data/12345-tbxappTOOL.so"), "new");
    EXPECT_EQ(ScriptFiles(EntryOf(entries, "script.xml")),
              (std::vector<std::string>{firmwareFile, "tbxappTOOL.so|data/12345-tbxappTOOL.so|TX2,Xavier NX"}));
}

TEST_F(InjectModeTest, EveryEarlierInstallationOfTheDevicePathIsRemoved)
{
    // The two old installations have sources outside the data/12345- naming scheme, so their data
    // can be found only through the source attribute. The unrelated entry between them catches a
    // removal that stops at the first match or takes too much.
    const std::string script = "<Script>"
                               "<File name=\"tbxappX.so\" source=\"data/a\"><Or/></File>"
                               "<File name=\"keep.kapp\" source=\"data/keep\"><Or/></File>"
                               "<File name=\"TBXAPPX.SO\" source=\"data/b\"><Or/></File>"
                               "</Script>";
    WriteArchive(package, {{"script.xml", script}, {"data/a", "a"}, {"data/b", "b"}, {"data/keep", "k"}});

    Result result = Run({"--file", Library("X.so", "x").string(), "--archive", package.string()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    Entries entries = ReadArchive(package);
    EXPECT_EQ(EntryNames(entries), (std::vector<std::string>{"data/keep", "script.xml", "data/12345-tbxappX.so"}));
    // The trailing bar after data/keep is the empty controller list of its <Or/> element.
    EXPECT_EQ(ScriptFiles(EntryOf(entries, "script.xml")),
              (std::vector<std::string>{"keep.kapp|data/keep|", "tbxappX.so|data/12345-tbxappX.so|TX2,Xavier NX"}));
}

TEST_F(InjectModeTest, APackageReachedThroughLinksIsSavedWhereTheyLeadAndTheLinksStay)
{
    fs::create_directories(root / "links");
    fs::create_symlink(package, root / "links" / "absolute.dat");
    // A relative target counts from the folder that holds the link, so ".." leads from links back
    // to root. The chain below needs two such steps.
    fs::create_symlink("../14-arm7-6.3.10.10.dat", root / "links" / "relative.dat");
    fs::create_symlink("relative.dat", root / "links" / "chain.dat");
    const char* const links[] = {"absolute.dat", "relative.dat", "chain.dat"};

    // Each pass injects a library named after its link, so a pass cannot succeed on an entry left
    // by the one before.
    for (const char* link : links)
    {
        Result result = Run({"--file", Library(std::string(link) + ".so").string(), "--archive",
                             (root / "links" / link).string()});

        EXPECT_EQ(result.exitCode, 0) << link << result.err;
        // Saving by renaming a new file onto the given path would replace the link itself; the
        // next check reads the real package to see that the change arrived there.
        EXPECT_TRUE(fs::is_symlink(root / "links" / link)) << link;
        EXPECT_EQ(EntryOf(ReadArchive(package), std::string("data/12345-tbxapp") + link + ".so"), "library bytes")
            << link;
    }
}

TEST_F(InjectModeTest, AFailureLeavesThePackageAsItWas)
{
    MakeInstallDirectory(root / "install", {6, 3, 10, 10});
    const fs::path noScript = root / "noscript.dat";
    WriteArchive(noScript, {{"data/00001-app", firmware}});
    const std::string injectFailed = "RoTbxUtil: Failed injecting files into upgrade package.\n";
    // Failures met while injecting report two lines, those met on opening the archive just the
    // second. The Library calls write their file while this table is built, so the snapshot must
    // be taken after it.
    const struct
    {
        const char* label;
        fs::path library;
        fs::path archive;
        std::string err;
    } cases[] = {
        {"missing library", root / "build" / "missing.so", package,
         injectFailed + "RoTbxUtil: Failed to inject library to archive. Error: kERROR_NOT_FOUND\n"},
        {"package without script", Library("a.so"), noScript,
         injectFailed + "RoTbxUtil: Failed to inject library to archive. Error: kERROR_NOT_FOUND\n"},
        {"install directory", Library("a.so"), root / "install",
         "RoTbxUtil: Failed to inject library to archive. Error: kERROR_FORMAT\n"},
        {"missing package", Library("a.so"), root / "missing.dat",
         "RoTbxUtil: Failed to inject library to archive. Error: kERROR_NOT_FOUND\n"},
    };
    const auto before = Snapshot(root);

    for (const auto& c : cases)
    {
        Result result = Run({"--file", c.library.string(), "--archive", c.archive.string()});

        EXPECT_EQ(result.exitCode, 1) << c.label;
        EXPECT_EQ(result.err, c.err) << c.label;
        EXPECT_EQ(Lines(result.out).front(), "*** Exception thrown ***") << c.label;
    }
    // Covers the whole of root, so a half-written package or a leftover temporary file there fails
    // the test too.
    EXPECT_EQ(Snapshot(root), before);
}

TEST_F(InjectModeTest, ManifestModeWinsWhenAllThreeFlagsAreGiven)
{
    const auto before = ReadText(package);

    // The library exists and the package accepts libraries, so the unchanged bytes below can only
    // come from the choice of mode.
    Result result = Run({"--file", Library("a.so").string(), "--manifest", "out.xml", "--archive", package.string()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Manifest saved at out.xml\n");
    EXPECT_EQ(ReadText(package), before);
    EXPECT_TRUE(fs::exists(root / "out.xml"));
}
