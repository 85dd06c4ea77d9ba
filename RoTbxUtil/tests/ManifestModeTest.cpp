// Manifest mode: the package manifest of an upgrade package or install directory, stored or created.
#include "UtilHarness.h"

using namespace UtilTest;

namespace
{
const std::string storedManifest = "<TbxAppPackage><SentrelVersion>6.3.9.1</SentrelVersion><Platform>arm7</Platform>"
                                   "<TbxApp name=\"Spot\"><File type=\"TbxApp\"><Source>libSpot.kext</Source>"
                                   "<Destination>libSpot.kext</Destination></File></TbxApp></TbxAppPackage>";

// The same manifest as ManifestSummary flattens it. An app becomes its name, a colon, and type,
// source and destination joined by bars, with a semicolon closing each file.
std::vector<std::string> StoredSummary()
{
    return {"SentrelVersion=6.3.9.1", "Platform=arm7", "TbxApp=Spot:TbxApp|libSpot.kext|libSpot.kext;"};
}

using ManifestModeTest = UtilFixture;
} // namespace

TEST_F(ManifestModeTest, WritesTheStoredManifestOfAPackage)
{
    const fs::path package = root / "14-arm7-6.3.10.10.dat";
    // The package also holds a usable script, so creating a manifest would succeed as well; the
    // stored one must take precedence.
    WriteArchive(package, {{"script.xml", StockScript("arm7")}, {"tbxPackages.xml", storedManifest}});
    const std::string before = ReadText(package);

    Result result = Run({"--manifest", (root / "out.xml").string(), "--archive", package.string()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Manifest saved at " + (root / "out.xml").string() + "\n");
    EXPECT_EQ(result.err, "");
    // Compares content through the summary, so layout and whitespace of the written XML are free
    // to change.
    EXPECT_EQ(ManifestSummary(ReadText(root / "out.xml")), StoredSummary());
    // Compares the raw bytes, since reading a manifest must not save the package again.
    EXPECT_EQ(ReadText(package), before);
}

TEST_F(ManifestModeTest, CreatesAManifestFromTheScriptAndTheFileName)
{
    const struct
    {
        const char* fileName;
        std::string script;
        const char* version;
        const char* platform;
    } cases[] = {
        {"14-arm7-6.3.10.10.dat", StockScript("arm7"), "6.3.10.10", "arm7"},
        {"14-linux-6.3.10.10.dat", StockScript("linux_arm7"), "6.3.10.10", "linux_arm7"},
        {"0-nx-6.3.10.10.dat", StockScript("linux_arm64"), "6.3.10.10", "linux_arm64"},
        {"tx2.dat.7.1.0.2", "<Script><File name=\"a\" source=\"b\"><Or><Eq value=\"TX2\"/></Or></File></Script>",
         "7.1.0.2", "linux_arm64"},
        {"both-6.3.10.10.dat", "Q1 rosensorapp.kapp rosensorappzynq7k.kapp", "6.3.10.10", "arm7"},
        // Whole numbers, and of several candidates the rightmost.
        {"14-10.2.0.5.dat", StockScript("arm7"), "10.2.0.5", "arm7"},
        {"14-1.2.3.4.5.dat", StockScript("arm7"), "2.3.4.5", "arm7"},
        {"6.3.10.9-to-6.3.10.10.dat", StockScript("arm7"), "6.3.10.10", "arm7"},
    };

    for (const auto& c : cases)
    {
        const fs::path package = root / c.fileName;
        WriteArchive(package, {{"script.xml", c.script}});

        // Every pass writes the same out.xml. Neighbouring cases differ in version or platform, so
        // a file left from the pass before cannot satisfy the check.
        Result result = Run({"--manifest", "out.xml", "--archive", package.string()});

        EXPECT_EQ(result.exitCode, 0) << c.fileName << result.err;
        EXPECT_EQ(ManifestSummary(ReadText(root / "out.xml")),
                  (std::vector<std::string>{std::string("SentrelVersion=") + c.version,
                                            std::string("Platform=") + c.platform}))
            << c.fileName;
    }
}

TEST_F(ManifestModeTest, ReadsTheManifestOfAnInstallDirectory)
{
    const fs::path install = root / "RoAccelerator";
    // 300 does not fit in one byte and 65535 is the largest 16-bit value, so reading a part too
    // narrowly or as signed would change the printed version.
    MakeInstallDirectory(install, {7, 0, 300, 65535});

    // Must run before the next line stores a manifest in the folder; after that the tool reads the
    // stored one and no longer creates its own.
    Result created = Run({"--manifest", "created.xml", "--archive", install.string()});
    WriteText(install / "tbxPackages.xml", storedManifest);
    Result stored = Run({"--manifest", "stored.xml", "--archive", install.string()});

    EXPECT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(ManifestSummary(ReadText(root / "created.xml")),
              (std::vector<std::string>{"SentrelVersion=7.0.300.65535", "Platform=win"}));
    EXPECT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(ManifestSummary(ReadText(root / "stored.xml")), StoredSummary());
}

TEST_F(ManifestModeTest, AnInstallDirectoryGivenAsADrivePathIsReadThere)
{
    MakeInstallDirectory(root / "drives" / "C" / "Acc", {6, 3, 10, 10});

    // The variable names the folder that holds one subfolder per drive letter, so C:/Acc is read
    // at drives/C/Acc. The folder exists nowhere else, and a run that ignored the mapping would
    // fail.
    Result result = Run({"--manifest", "out.xml", "--archive", "C:/Acc"}, {"RO_DRIVE_ROOT=" + (root / "drives").string()});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ManifestSummary(ReadText(root / "out.xml")),
              (std::vector<std::string>{"SentrelVersion=6.3.10.10", "Platform=win"}));
}

TEST_F(ManifestModeTest, ReportsWhatCannotBeOpened)
{
    // The first name has no four-part number. The second has one, but its script names both Q1 and
    // TX2, which leaves the platform undecided.
    const fs::path noVersion = root / "14-arm7.dat", q1AndTx2 = root / "14-q1-6.3.10.10.dat";
    // This file name carries a valid version, so the failure comes from the absent script.xml.
    const fs::path noScript = root / "14-noscript-6.3.10.10.dat", text = root / "notes.txt";
    const fs::path noDll = root / "install", plainFolder = root / "folder";
    WriteArchive(noVersion, {{"script.xml", StockScript("arm7")}});
    WriteArchive(q1AndTx2, {{"script.xml", "Q1 TX2"}});
    WriteArchive(noScript, {{"data/x", "x"}});
    WriteText(text, "not an archive");
    // The executable alone makes the folder count as an install directory. It therefore fails
    // later, at the version, while the plain folder is rejected as an archive path.
    WriteText(noDll / "bin" / "win64" / "RoAccelerator.exe", "MZ");
    fs::create_directories(plainFolder);
    const std::string failed = "RoTbxUtil: Failed to extract manifest file. Error: ";
    // Status and reason are separate: a path of the wrong kind gives 0, whereas the others give
    // negative codes. Only standard output shows the status.
    const struct
    {
        fs::path path;
        int status;
        std::string reason;
    } cases[] = {
        {root / "missing.dat", -999, "Path not found: " + (root / "missing.dat").string()},
        {text, 0, "Invalid Archive Path: " + text.string()},
        {plainFolder, 0, "Invalid Archive Path: " + plainFolder.string()},
        {noVersion, -984, "Could not retrieve Sentrel version"},
        {q1AndTx2, -999, "Could not determine platform"},
        {noScript, -999, "kERROR_NOT_FOUND"},
        {noDll, -999, "Could not retrieve SDK version"},
    };

    for (const auto& c : cases)
    {
        Result result = Run({"--manifest", "out.xml", "--archive", c.path.string()});

        EXPECT_EQ(result.exitCode, 1) << c.path;
        EXPECT_EQ(result.out,
                  "*** Exception thrown ***\nStatus: " + std::to_string(c.status) + "\nReason: " + c.reason + "\n")
            << c.path;
        EXPECT_EQ(result.err, failed + c.reason + "\n") << c.path;
        // Checked in each pass, because a failed run must not leave even an empty manifest behind.
        EXPECT_FALSE(fs::exists(root / "out.xml"));
    }
}

TEST_F(ManifestModeTest, PathsArePrintedAsTheyAreNeverAsFormats)
{
    // As a format, %n would write to memory and %s would read through a missing argument, so an
    // exact echo of the text shows it was passed as data.
    const fs::path odd = root / "%s%n%d %x";

    Result failed = Run({"--manifest", "out.xml", "--archive", odd.string()});
    WriteArchive(root / "14-%n-6.3.10.10.dat", {{"script.xml", StockScript("arm7")}});
    // Covers the success message and the output path as well, with a directive in the archive name
    // too.
    Result saved = Run({"--manifest", "%s%n.xml", "--archive", (root / "14-%n-6.3.10.10.dat").string()});

    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "RoTbxUtil: Failed to extract manifest file. Error: Path not found: " + odd.string() + "\n");
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, "Manifest saved at %s%n.xml\n");
    EXPECT_TRUE(fs::exists(root / "%s%n.xml"));
}
