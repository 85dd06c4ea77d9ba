// The command line: usage, flag errors, platform check and mode choice, with exact output and exit codes.
#include "UtilHarness.h"

using namespace UtilTest;

namespace
{
// The cases below compare standard output with this whole text, for runs that exit 0 and for runs
// that exit 1, so a changed word or space in the utility's usage needs the same change here.
const std::string usage =
    "Usage: \n"
    "       RoTbxUtil.exe --file <libFilePath> --archive <archiveFilePath>\n"
    "       RoTbxUtil.exe --manifest <outManifestFileName> --archive <archiveFilePath>\n"
    "       RoTbxUtil.exe --config <configFileName> [--platform <platform>]\n"
    "           <configFileName> - Should be in same directory as application i.e sample_config.xml\n"
    "           <platform> - Platform to build for. Options are ['arm7', 'linux_arm7', 'linux_arm64', 'win', "
    "'all']. Default is 'all'.\n"
    "\n"
    "If archive and file are explicitly specified, archive will be overwritten\n";

const std::string platformError =
    "ERROR: Platform must be specified ['arm7', 'linux_arm7', 'linux_arm64', 'win', 'all'].\n\n";
const std::string noFlags = "ERROR: No flags specified.\n\n";

// The flag is quoted as it was typed, known or not, so "--bogus" and "-" give the same sentence as
// "--archive". This text ends in one line break, the two errors above in two.
std::string FlagError(const std::string& flag)
{
    return "ERROR: No arguments specified with flag '" + flag + "'\n";
}

// One command line and what it must give. The label is printed with a failed expectation, since
// the cases share one test body and a line number alone would not tell them apart.
struct Case
{
    const char* label;
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
};

using CommandLineTest = UtilFixture;
} // namespace

TEST_F(CommandLineTest, PrintsUsageAndErrorsWithoutRunningAMode)
{
    // A thousand characters, so that an overlong platform must end in the same error as a short
    // wrong one.
    const std::string longPlatform(1000, 'a');
    // The arguments are taken from left to right. "--archive -h" fails at --archive, because the
    // next word begins with "-" and is no value. "--platform ARM7 -h" exits 0, so the platform's
    // value is judged only after the scan. "--help --archive" exits 0 too, as nothing behind the
    // help flag is looked at.
    const Case cases[] = {
        {"no arguments", {}, 1, ""},
        {"-h", {"-h"}, 0, ""},
        {"--help", {"--help"}, 0, ""},
        {"help after an invalid platform", {"--config", "c.xml", "--platform", "ARM7", "-h"}, 0, ""},
        {"help ends the scan", {"--help", "--archive"}, 0, ""},
        {"flag error before help wins", {"--archive", "-h"}, 1, FlagError("--archive")},
        {"value flag as last argument", {"--archive"}, 1, FlagError("--archive")},
        {"value flag followed by a flag", {"--archive", "--file", "lib.so"}, 1, FlagError("--archive")},
        {"unknown flag followed by a flag", {"--bogus", "--archive", "a.dat"}, 1, FlagError("--bogus")},
        {"a value cannot begin with -", {"--file", "-lib.so", "--archive", "a.dat"}, 1, FlagError("--file")},
        {"a lone dash", {"-"}, 1, FlagError("-")},
        {"platform as last argument", {"--config", "c.xml", "--platform"}, 1, FlagError("--platform")},
        {"upper-case platform", {"--config", "c.xml", "--platform", "ARM7"}, 1, platformError},
        {"unknown platform", {"--config", "c.xml", "--platform", "linux"}, 1, platformError},
        {"platform longer than its buffer", {"--config", "c.xml", "--platform", longPlatform}, 1, platformError},
        {"archive alone", {"--archive", "a.dat"}, 1, noFlags},
        {"file alone", {"--file", "lib.so"}, 1, noFlags},
        {"manifest alone", {"--manifest", "m.xml"}, 1, noFlags},
        {"unknown flag with a value is skipped", {"--bogus", "value", "--archive", "a.dat"}, 1, noFlags},
        {"a stray word is skipped", {"word"}, 1, noFlags},
    };

    for (const Case& c : cases)
    {
        Result result = Run(c.arguments);

        EXPECT_EQ(result.exitCode, c.exitCode) << c.label;
        EXPECT_EQ(result.out, usage) << c.label;
        EXPECT_EQ(result.err, c.err) << c.label;
    }
}

TEST_F(CommandLineTest, AFlagGivenTwiceKeepsTheLaterValue)
{
    // The path quoted in the error tells which of the two values was kept: second.dat.
    Result result = Run({"--archive", "first.dat", "--manifest", "m.xml", "--archive", "second.dat"});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "RoTbxUtil: Failed to extract manifest file. Error: Path not found: second.dat\n");
}

TEST_F(CommandLineTest, ConfigurationWinsOverTheOtherModes)
{
    Result result = Run({"--archive", "a.dat", "--manifest", "m.xml", "--config", "missing.xml"});

    EXPECT_EQ(result.exitCode, 1);
    // Only the last line is compared. It belongs to configuration mode and names missing.xml,
    // which shows the mode that was chosen whatever the lines before it say.
    EXPECT_EQ(Lines(result.err).back(),
              "RoTbxUtil: Failed updating upgrade packages using configuration file: missing.xml Error: "
              "kERROR_NOT_FOUND");
    EXPECT_FALSE(fs::exists(root / "m.xml"));
}
