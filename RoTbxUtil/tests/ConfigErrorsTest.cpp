// Configuration mode failures: the lines of every level, innermost first, and the exit code.
#include "ConfigFixture.h"

using namespace UtilTest;

namespace
{
class ConfigErrorsTest : public ConfigFixture
{
protected:
    // Standard error without the lines of the tar program itself.
    static std::string OwnLines(const std::string& err)
    {
        std::string own;
        for (const std::string& line : Lines(err))
        {
            // With position 0, rfind can match at the start of the line only. A plain find would
            // also drop the utility's own "RoTbxUtil: Failed to untar: ...", which holds "tar: "
            // inside "untar: ".
            if (line.rfind("tar: ", 0) != 0)
                own += line + "\n";
        }
        return own;
    }
};

// The two lines that precede the final RunLine when work on a package fails, the inner level
// first. A failure while a tool package is loaded prints toolFailed in their place.
const std::string packageFailed = "RoTbxUtil: Failed injecting files into upgrade package.\n"
                                  "RoTbxUtil: Failed process upgrade package.\n";
const std::string toolFailed = "RoTbxUtil: Failed to load tbx manifest file from tbx package(s).\n";
} // namespace

TEST_F(ConfigErrorsTest, AConfigurationWithoutOutputPrefixFails)
{
    // WriteConfig leaves the OutputPrefix element out for nullopt. The stock package is a usable
    // one, so the missing prefix is all that can end the run.
    Config config{std::nullopt, {StockPackage("14-a-6.3.10.10.dat", "arm7")}, {}, {}};

    Result result = RunConfig(config);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "RoTbxUtil: Failed to load config file.\n" + RunLine("kERROR_NOT_FOUND"));
}

TEST_F(ConfigErrorsTest, NoStockPackageAnywhereEndsTheRun)
{
    // The package folder must not exist yet in this run, so the folder is created only after it. A
    // missing folder raises an exception and gives an extra error line; an empty one gives just
    // the line that no package was found. Both exit with 1.
    Result missingFolder = RunConfig({"new", {}, {}, {}});
    fs::create_directories(pkgDir);
    Result emptyFolder = RunConfig({"new", {}, {}, {}});

    const std::string noneFound = "RoTbxUtil: Could not find any packages to process.\n";
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_EQ(missingFolder.out, "RoTbxUtil: No Stock packages specified. Using default stock images.\n"
                                 "*** Exception thrown ***\nStatus: -999\nReason: kERROR_NOT_FOUND\n");
    EXPECT_EQ(missingFolder.err, "RoTbxUtil: Failed finding stock packages.\n" + noneFound);
    EXPECT_EQ(emptyFolder.exitCode, 1);
    EXPECT_EQ(emptyFolder.err, noneFound);
}

TEST_F(ConfigErrorsTest, AToolPackageWithoutManifestFails)
{
    // The folder exists but is empty, so the kERROR_NOT_FOUND below comes from the absent manifest
    // and not from an absent tool package.
    fs::create_directories(toolsDir / "Empty");

    Result result = RunConfig({"new", {StockPackage("14-a-6.3.10.10.dat", "arm7")}, {toolsDir / "Empty"}, {}});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, toolFailed + RunLine("kERROR_NOT_FOUND"));
}

TEST_F(ConfigErrorsTest, ADamagedTarFileFails)
{
    // These bytes form no tar header, so the tar program itself runs and fails. The "Result: 2"
    // expected below is its exit status. Its own messages differ between systems, which is why
    // OwnLines takes them out before the comparison.
    WriteText(toolsDir / "Broken.tar", std::string(1024, 'x'));

    Result result = RunConfig({"new", {StockPackage("14-a-6.3.10.10.dat", "arm7")}, {toolsDir / "Broken.tar"}, {}});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(OwnLines(result.err), "RoTbxUtil: Failed to untar: " + (toolsDir / "Broken.tar").string() +
                                        "\nRoTbxUtil: Result: 2\n" + toolFailed + RunLine("kERROR"));
}

TEST_F(ConfigErrorsTest, AMissingTarProgramFails)
{
    // The tar file has to be made before the run, which gets a PATH that leads only to the test's
    // root, where no tar program lies. 127 is the status a shell reports for a command it cannot
    // find, unlike the 2 of a tar program that ran and failed.
    const fs::path tar = SpotTar();

    Result result =
        RunConfig({"new", {StockPackage("14-a-6.3.10.10.dat", "arm7")}, {tar}, {}}, {}, {"PATH=" + root.string()});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "RoTbxUtil: Failed to untar: " + tar.string() + "\nRoTbxUtil: Result: 127\n" + toolFailed +
                              RunLine("kERROR"));
}

TEST_F(ConfigErrorsTest, AToolToRemoveThatAPackageLacksEndsTheRunAfterEarlierPackages)
{
    const fs::path arm7 = StockPackage("14-arm7-6.3.10.10.dat", "arm7");
    const fs::path arm64 = StockPackage("0-nx-6.3.10.10.dat", "linux_arm64");
    // A first run makes a package that does hold Spot. The run under test then meets one package
    // with the tool and, after it, one without.
    ASSERT_EQ(RunConfig({"new", {arm7}, {SpotFolder()}, {}}).exitCode, 0);
    const fs::path withSpot = stockDir / "new-14-arm7-6.3.10.10.dat";

    Result result = RunConfig({"clean", {withSpot, arm64}, {}, {"Spot"}});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, packageFailed + RunLine("Package Spot not found in archive"));
    // Packages are finished one after the other. The first result is already saved when the second
    // package fails, and it is not taken back.
    EXPECT_TRUE(fs::exists(stockDir / "clean-new-14-arm7-6.3.10.10.dat"));
    EXPECT_FALSE(fs::exists(stockDir / "clean-0-nx-6.3.10.10.dat"));
}

// The walk for the first name meets the listing without a name after the tools listed before it.
TEST_F(ConfigErrorsTest, AListedToolWithoutNameFailsTheRemovalWhereItStands)
{
    const fs::path arm64 = root / "stock" / "0-nx-6.3.10.10.dat";
    std::string script = StockScript("linux_arm64");
    // The entry goes in front of the Run element, among the script's other children, so that the
    // first listing of A has a file entry that can be removed.
    script.insert(script.find("  <Run"), "  <File name=\"/t/a1\" source=\"data/a1\"/>\n");
    // The manifest lists A with a file, then a tool without a name, then A again. The walk has to
    // pass the nameless listing to reach the second A.
    const std::string manifest =
        "<TbxAppPackage><SentrelVersion>6.3.10.10</SentrelVersion><Platform>linux_arm64</Platform>"
        "<TbxApp name=\"A\"><File type=\"TbxApp\"><Source>s</Source><Destination>/t/a1</Destination></File></TbxApp>"
        "<TbxApp/><TbxApp name=\"A\"/></TbxAppPackage>";
    WriteArchive(arm64, {{"script.xml", script}, {"data/a1", "a1"}, {"tbxPackages.xml", manifest}});

    Result result = RunConfig({"clean", {arm64}, {}, {"A"}});

    EXPECT_EQ(result.exitCode, 1);
    // There is one "Remove Package" line although A is listed twice: the walk stopped at the
    // nameless listing between the two.
    EXPECT_EQ(result.out, ProcessingLines(arm64) + "\n\tRoTbxUtil: Remove Package: A\n" +
                              "*** Exception thrown ***\nStatus: -999\nReason: kERROR_NOT_FOUND\n");
    EXPECT_EQ(result.err, packageFailed + RunLine("kERROR_NOT_FOUND"));
    EXPECT_FALSE(fs::exists(stockDir / "clean-0-nx-6.3.10.10.dat"));
}

TEST_F(ConfigErrorsTest, AWindowsEntryWithoutDestinationFailsEveryPackageOfItsVersion)
{
    const fs::path tool = toolsDir / "WinOnly";
    // The empty fourth value is the destination. The other platforms have a default for it, as
    // SpotFolder's arm7 and arm64 libraries show, but Windows has none.
    WriteToolPackage(tool, "6.3.10.10", "WinOnly", {{"win", "TbxApp", "w.dll", "", "w"}});

    // The stock package is an arm7 one and has no use for a Windows file, yet the run fails,
    // because the tool's version matches the package's. One bad Windows entry therefore blocks the
    // tool for device packages too.
    Result result = RunConfig({"new", {StockPackage("14-arm7-6.3.10.10.dat", "arm7")}, {tool}, {}});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, packageFailed + RunLine("Default Destination for Windows Platform is Not Supported"));
}

TEST_F(ConfigErrorsTest, AnUnreadableConfigurationFails)
{
    // The text breaks off inside a closing tag. It is written by hand because WriteConfig can
    // produce only well-formed XML, and under the name config.xml because RunLine expects that
    // name.
    WriteText(root / "config.xml", "<Config><OutputPrefix>new</Output");

    Result result = Run({"--config", (root / "config.xml").string()});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "*** Exception thrown ***\nStatus: -984\nReason: kERROR_FORMAT\n");
    EXPECT_EQ(result.err, RunLine("kERROR_FORMAT"));
}

// Entry names carry only the file's name: a second tool whose file of the same name goes elsewhere would
// overwrite the first one's data, and removing either would delete the other's.
TEST_F(ConfigErrorsTest, TwoToolsShippingFilesOfOneNameToTwoPlacesAreRefused)
{
    const fs::path arm64 = StockPackage("0-nx-6.3.10.10.dat", "linux_arm64");
    const fs::path a = toolsDir / "A", b = toolsDir / "B";
    WriteToolPackage(a, "6.3.10.10", "A", {{"linux_arm64", "TbxApp", "lib.so", "/app_main/A/lib.so", "A bytes"}});
    WriteToolPackage(b, "6.3.10.10", "B", {{"linux_arm64", "TbxApp", "lib.so", "/app_main/B/lib.so", "B bytes"}});
    // Both files end in "lib.so", so both would become the entry data/12345-lib.so. The message
    // names the destination that holds the entry already, which is A's in either run.
    const std::string refused = packageFailed + RunLine("Entry data/12345-lib.so already holds /app_main/A/lib.so");

    // The clash is tried in two ways: both tools in one run, and B put into a package that an
    // earlier run filled with A. The second way shows that the check also covers entries found in
    // the package.
    Result together = RunConfig({"new", {arm64}, {a, b}, {}});
    ASSERT_EQ(RunConfig({"withA", {arm64}, {a}, {}}).exitCode, 0);
    Result later = RunConfig({"withB", {stockDir / "withA-0-nx-6.3.10.10.dat"}, {b}, {}});

    EXPECT_EQ(together.exitCode, 1);
    // The injection line appears twice, here and at the head of packageFailed. A failed injection
    // prints it at two levels, while the failed removals above print it once.
    EXPECT_EQ(together.err, "RoTbxUtil: Failed injecting files into upgrade package.\n" + refused);
    EXPECT_FALSE(fs::exists(stockDir / "new-0-nx-6.3.10.10.dat"));
    EXPECT_EQ(later.exitCode, 1);
    EXPECT_EQ(later.err, "RoTbxUtil: Failed injecting files into upgrade package.\n" + refused);
    EXPECT_FALSE(fs::exists(stockDir / "withB-withA-0-nx-6.3.10.10.dat"));
    // The refused run leaves the package it read as it was, with A's bytes under the shared entry
    // name.
    EXPECT_EQ(EntryOf(ReadArchive(stockDir / "withA-0-nx-6.3.10.10.dat"), "data/12345-lib.so"), "A bytes");
}
