// Tool packages are outside input: what they hold or name cannot reach outside their folders, and no
// path or name is run by a shell or used as a format.
#include "ConfigFixture.h"

using namespace UtilTest;

namespace
{
// Sets up an ordinary package, a tool folder that loads without trouble and a file outside both.
// Each test then changes one thing, so a refusal can be traced to that change.
class SafetyTest : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        arm7 = StockPackage("14-arm7-6.3.10.10.dat", "arm7");
        // The target for paths that climb out; it has to exist, or tar could not pack it by name.
        WriteText(root / "outside.txt", "outside");
        source = toolsDir / "src";
        WriteToolPackage(source, "6.3.10.10", "Evil", {{"arm7", "TbxApp", "evil.kext", "", "evil"}});
    }

    // Packs the source folder plus extra members given by name (GNU tar keeps them as written).
    fs::path Tar(const std::string& name, const std::vector<std::string>& extra)
    {
        fs::path tar = toolsDir / name;
        // Without --absolute-names, GNU tar strips a leading slash or ../ when it creates an
        // archive, and the test would lose its subject. The closing dot packs the source folder,
        // which is why its members are reported as ./name.
        std::vector<std::string> command = {"tar",        "--create",    "--absolute-names", "--file",
                                            tar.string(), "--directory", source.string(),    "."};
        // Extras follow the dot and may be options too, as in the device case, which passes
        // --transform.
        command.insert(command.end(), extra.begin(), extra.end());
        // The fatal ASSERT form needs a function returning void, so a failure here is recorded and
        // the path is returned anyway.
        EXPECT_EQ(RunCommand(command), 0) << name;
        return tar;
    }

    fs::path arm7, source;
};

const std::string toolFailed = "RoTbxUtil: Failed to load tbx manifest file from tbx package(s).\n";
} // namespace

TEST_F(SafetyTest, ATarWhoseMembersReachOutsideIsRefusedBeforeAnythingIsUnpacked)
{
    // Each link is packed and removed before the next is made, so a tar holds one offending member
    // and the message can name it exactly. The table below packs its own tars once the folder is
    // plain again.
    fs::create_symlink("../../outside.txt", source / "linkUp");
    fs::path linkUp = Tar("LinkUp.tar", {});
    fs::remove(source / "linkUp");
    fs::create_symlink((root / "outside.txt").string(), source / "linkAbsolute");
    fs::path linkAbsolute = Tar("LinkAbsolute.tar", {});
    fs::remove(source / "linkAbsolute");
    // The device is renamed from /dev/null to null while packing. Its name then stays inside the
    // folder, and just its type can be the ground for refusal.
    const struct
    {
        fs::path tar;
        std::string member;
    } cases[] = {
        {Tar("Parent.tar", {"../../outside.txt"}), "../../outside.txt"},
        {Tar("Absolute.tar", {(root / "outside.txt").string()}), (root / "outside.txt").string()},
        {Tar("Device.tar", {"--transform", "s,^/dev/null$,null,", "/dev/null"}), "null"},
        {linkUp, "./linkUp"},
        {linkAbsolute, "./linkAbsolute"},
    };
    // Removed after the last tar is built and before the listing is taken, so the loop depends on
    // the tar files alone.
    fs::remove_all(source);
    const auto before = Files();

    for (const auto& c : cases)
    {
        // The four parts are the output prefix, the packages to change, the tool packages to add
        // and the names to remove.
        Result result = RunConfig({"new", {arm7}, {c.tar}, {}});

        EXPECT_EQ(result.exitCode, 1) << c.tar;
        EXPECT_EQ(result.err, "RoTbxUtil: Unsafe member in tool package: " + c.member + "\n" + toolFailed +
                                  RunLine("Unsafe tool package: " + c.tar.string()))
            << c.tar;
        // An empty temporary folder shows that harmless members, which come before the offending
        // extras, were not left there either.
        EXPECT_TRUE(fs::is_empty(tmpDir)) << c.tar;
    }
    EXPECT_EQ(Files(), before);
}

TEST_F(SafetyTest, ShellCharactersInATarNameAreJustCharacters)
{
    // The names break out of double quotes, use both forms of command substitution, and break out
    // of single quotes. They hold no slash, so each is still one file name.
    const std::string names[] = {
        "a b\";touch pwned1;\".tar",
        "$(touch pwned2)`touch pwned3`.tar",
        "x'; touch pwned4 #&|<>%s%n.tar",
    };

    for (const std::string& name : names)
    {
        fs::path tar = Tar(name, {});
        // The name is also the output prefix, so it passes through both the unpacking and the
        // saving of the result.
        Result result = RunConfig({name, {arm7}, {tar}, {}});

        EXPECT_EQ(result.exitCode, 0) << name << result.err;
        // The unpack folder differs from run to run, so it is replaced by a fixed marker before
        // the search.
        EXPECT_NE(WithUnpackedFolder(result.out).find("RoTbxUtil:    - Loaded Library for Arm7: <unpacked>/evil.kext\n"),
                  std::string::npos)
            << result.out;
        EXPECT_TRUE(fs::exists(stockDir / (name + "-14-arm7-6.3.10.10.dat"))) << name;
    }
    // The touch commands use relative names, so the marker would appear in the working folder of
    // whatever shell ran them; both likely folders are checked.
    for (const char* marker : {"pwned1", "pwned2", "pwned3", "pwned4"})
    {
        EXPECT_FALSE(fs::exists(root / marker)) << marker;
        EXPECT_FALSE(fs::exists(appDir / marker)) << marker;
    }
}

// A folder beside the tar file may hold links that tar would write through, or stale files that would be
// taken for the package's: the package is unpacked into a new folder that is removed after the run.
TEST_F(SafetyTest, ATarIsUnpackedIntoANewFolderNotIntoTheFolderBesideIt)
{
    const fs::path nested = toolsDir / "nested", elsewhere = root / "elsewhere", beside = toolsDir / "Nest";
    WriteToolPackage(nested, "6.3.10.10", "Nest", {{"arm7", "TbxApp", "lib/nest.kext", "", "nest"}});
    // The folder is deleted once packed, so the library can come from nowhere but the tar.
    TarFolder(nested, toolsDir / "Nest.tar");
    fs::remove_all(nested);
    fs::create_directories(elsewhere);
    fs::create_directories(beside);
    // The tar holds lib/nest.kext. Unpacked into Nest, it would follow this link and land as
    // elsewhere/nest.kext.
    fs::create_symlink(elsewhere, beside / "lib");
    WriteText(beside / "stale.txt", "stale");
    const auto besideBefore = Snapshot(beside);

    Result result = RunConfig({"new", {arm7}, {toolsDir / "Nest.tar"}, {}});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(Snapshot(beside), besideBefore);
    EXPECT_TRUE(fs::is_empty(tmpDir));
    // Shows that the run did its work: the empty checks above would also pass if nothing had been
    // unpacked. The lib/ folder does not become part of the entry name.
    EXPECT_EQ(EntryOf(ReadArchive(stockDir / "new-14-arm7-6.3.10.10.dat"), "data/12345-nest.kext"), "nest");
}

TEST_F(SafetyTest, ASourceOutsideItsToolPackageIsRefused)
{
    const fs::path up = toolsDir / "Up", viaLink = toolsDir / "ViaLink";
    WriteToolPackage(up, "6.3.10.10", "Up", {{"arm7", "TbxApp", "../../outside.txt", "", ""}});
    WriteToolPackage(viaLink, "6.3.10.10", "ViaLink", {{"arm7", "TbxApp", "lib.kext", "", ""}});
    // The name lib.kext looks harmless and lies inside the package, so the check has to follow the
    // link to its target, not just inspect the text of the path.
    fs::create_symlink(root / "outside.txt", viaLink / "lib.kext");
    const fs::path absolute = toolsDir / "Absolute";
    WriteToolPackage(absolute, "6.3.10.10", "Absolute", {{"arm7", "TbxApp", (root / "outside.txt").string(), "", ""}});
    const struct
    {
        fs::path tool;
        std::string source;
    } cases[] = {
        {up, "../../outside.txt"},
        {viaLink, "lib.kext"},
        {absolute, (root / "outside.txt").string()},
    };

    for (const auto& c : cases)
    {
        // The tools are given as folders, so the member check for tar files does not apply and the
        // source check has to refuse on its own.
        Result result = RunConfig({"new", {arm7}, {c.tool}, {}});

        EXPECT_EQ(result.exitCode, 1) << c.tool;
        EXPECT_EQ(result.err, "RoTbxUtil: Failed to load tbxapp platform files.\n" + toolFailed +
                                  RunLine("Source leaves the tool package: " + c.source))
            << c.tool;
    }
    // One check after the loop is enough, because the three cases would save under the same name.
    EXPECT_FALSE(fs::exists(stockDir / "new-14-arm7-6.3.10.10.dat"));
}

TEST_F(SafetyTest, AnInstallDestinationOutsideTheDirectoryIsRefused)
{
    const fs::path tool = toolsDir / "Escape";
    // The source e.dll is inside the tool package; just the destination climbs out, so loading
    // succeeds and the refusal comes at the copy.
    WriteToolPackage(tool, "6.3.10.10", "Escape", {{"win", "TbxApp", "e.dll", "../escaped.dll", "e"}});
    WriteText(root / "victim.txt", "victim");
    // The install directory's own manifest decides what a removal deletes, so its destinations
    // need the same limit as those of a tool package.
    WriteText(install / "tbxPackages.xml",
              "<TbxAppPackage><SentrelVersion>6.3.10.10</SentrelVersion><Platform>win</Platform>"
              "<TbxApp name=\"Victim\"><File type=\"TbxApp\"><Source>v</Source>"
              "<Destination>../victim.txt</Destination></File></TbxApp></TbxAppPackage>");
    const std::string installFailed = "RoTbxUtil: Failed injecting files into upgrade package.\n"
                                      "RoTbxUtil: Failed process upgrade package.\n";

    Result copy = RunConfig({"new", {install}, {tool}, {}});
    // The path is refused before the file is deleted. The message names the file and the final
    // line repeats the reason, as for the copy.
    Result remove = RunConfig({"new", {install}, {}, {"Victim"}});

    EXPECT_EQ(copy.exitCode, 1);
    EXPECT_EQ(copy.err, "RoTbxUtil: Failed injecting files into RoZ package: Path leaves the install directory: "
                        "../escaped.dll\n" +
                            installFailed + RunLine("Path leaves the install directory: ../escaped.dll"));
    EXPECT_FALSE(fs::exists(root / "escaped.dll"));
    EXPECT_EQ(remove.exitCode, 1);
    EXPECT_EQ(remove.err, "RoTbxUtil: Failed Removing file from upgrade package: ../victim.txt.\n" + installFailed +
                              RunLine("Path leaves the install directory: ../victim.txt"));
    // Reads the content, so overwriting the file would be caught as well as deleting it.
    EXPECT_EQ(ReadText(root / "victim.txt"), "victim");
}

TEST_F(SafetyTest, NamesFromPackagesAreNeverFormats)
{
    // The package holds no app of this name, so the name itself is quoted in the error and must
    // come out letter for letter.
    Result result = RunConfig({"new", {arm7}, {}, {"%s%n%x"}});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "RoTbxUtil: Failed injecting files into upgrade package.\n"
                          "RoTbxUtil: Failed process upgrade package.\n" +
                              RunLine("Package %s%n%x not found in archive"));
}
