// The boot-script IP configuration: refused addresses write nothing, every address reaches the script
// only as a dotted quad, static and DHCP lines replace the template's, and no command is ever run.
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgeIpConfig.h>
#include <RoPeers/PeerProcess.h>

#include <gtest/gtest.h>

namespace
{
// The folder used as long as no settings file names another. TestDrive maps such drive paths to
// real files, which Native returns.
const std::string kTemplate = "C:/ViZovar/Settings/" RO_BRIDGE_BOOT_TEMPLATE;
const std::string kScript = "C:/ViZovar/Settings/" RO_BRIDGE_BOOT_SCRIPT;
// Two configure lines, one ended by a carriage return and line feed, the other by the end of the
// text, among lines with mixed line ends. Both must be replaced and the rest kept byte for byte.
const std::string kTemplateText = "setenv bootdelay 1\r\nconfigure-static-ip=setenv ip 1.2.3.4:1.2.3.1::255.0.0.0::eth0: off\r\n"
                                  "run boot\nconfigure-static-ip=setenv ip dhcp";
} // namespace

TEST(RoBridgeIpConfig, WritesTheScriptOnlyForUsableAddresses)
{
    struct Case
    {
        const char* name;
        const char* address;
        const char* mask;
        const char* gateway;
        RoBridgeNetworkType type;
        kStatus status;
        const char* line; // null: no script
        const char* log;
    };
    const char* invalidIp = "ConfigureIp_Save_Internal, Invalid IP detected\n";
    const char* invalidSubnet = "ConfigureIp_Save_Internal, Invalid subnet detected\n";
    // The line is built as address:gateway::mask::eth0: off. DHCP accepts an empty mask and
    // gateway, yet the address is still checked, as the "any" row shows. A line break copied from
    // an address would start a script line of its own, so such text is refused as a whole; a bad
    // gateway is reported as an invalid IP, a bad mask as an invalid subnet.
    std::vector<Case> cases = {
        {"manual", "192.168.1.20", "255.255.255.0", "192.168.1.1", BRIDGE_NETWORK_TYPE_MANUAL, kOK,
         "configure-static-ip=setenv ip 192.168.1.20:192.168.1.1::255.255.255.0::eth0: off",
         "ConfigureIp_Save No actual Interface change\n"},
        {"dhcp", "192.168.1.20", "", "", BRIDGE_NETWORK_TYPE_DHCP, kOK, "configure-static-ip=setenv ip dhcp",
         "ConfigureIp_Save No actual Interface change\n"},
        {"loopback", "127.0.0.1", "255.0.0.0", "127.0.0.2", BRIDGE_NETWORK_TYPE_MANUAL, kERROR, nullptr, invalidIp},
        {"any", "0.0.0.0", "255.0.0.0", "10.0.0.1", BRIDGE_NETWORK_TYPE_DHCP, kERROR, nullptr, invalidIp},
        {"broadcast", "255.255.255.255", "255.0.0.0", "10.0.0.1", BRIDGE_NETWORK_TYPE_MANUAL, kERROR, nullptr, invalidIp},
        {"zero mask", "10.0.0.5", "0.0.0.0", "10.0.0.1", BRIDGE_NETWORK_TYPE_MANUAL, kERROR, nullptr, invalidSubnet},
        {"newline in address", "10.0.0.5\nrun evil", "255.0.0.0", "10.0.0.1", BRIDGE_NETWORK_TYPE_MANUAL, kERROR,
         nullptr, invalidIp},
        {"newline in gateway", "10.0.0.5", "255.0.0.0", "10.0.0.1\nrun evil", BRIDGE_NETWORK_TYPE_MANUAL, kERROR,
         nullptr, invalidIp},
        {"text in mask", "10.0.0.5", "255.0.0.0;reset", "10.0.0.1", BRIDGE_NETWORK_TYPE_MANUAL, kERROR, nullptr,
         invalidSubnet},
        {"leading zeros", "010.0.0.5", "255.0.0.0", "10.0.0.1", BRIDGE_NETWORK_TYPE_MANUAL, kERROR, nullptr, invalidIp},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new drive per case, so a script written by an earlier case cannot be mistaken for one
        // of a refused address.
        TestDrive drive;
        drive.Write(kTemplate, kTemplateText);
        BridgeLogLines log;

        EXPECT_EQ(ConfigureIp_Save_Internal(test.address, test.mask, test.gateway, test.type), test.status);
        // Compares the whole log, so a refusal gives its single message and nothing after it.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{test.log});
        if (!test.line)
        {
            EXPECT_FALSE(std::filesystem::exists(drive.Native(kScript)));
            continue;
        }
        // Each replaced line keeps the line end of the template line.
        std::string line = test.line;
        EXPECT_EQ(RoPeers::ReadFile(drive.Native(kScript)),
                  "setenv bootdelay 1\r\n" + line + "\r\nrun boot\n" + line);
    }
}

// The address is valid, so the call gets as far as opening the template. The failure then shows in
// two log lines and the absent script, while the status stays kOK.
TEST(RoBridgeIpConfig, MissingTemplateIsLoggedAndStillOk)
{
    TestDrive drive;
    BridgeLogLines log;
    EXPECT_EQ(ConfigureIp_Save_Internal("10.0.0.5", "255.0.0.0", "10.0.0.1", BRIDGE_NETWORK_TYPE_MANUAL), kOK);
    EXPECT_TRUE(log.Contains("ConfigureIp_Save_Internal, cannot open template file\n"));
    EXPECT_TRUE(log.Contains("  ConfigureIp_Save exception: "));
    EXPECT_FALSE(std::filesystem::exists(drive.Native(kScript)));
}

TEST(RoBridgeIpConfig, SaveTakesTheFirstNetworkSetting)
{
    TestDrive drive;
    drive.Write("D:/Boot/" RO_BRIDGE_BOOT_TEMPLATE, "configure-static-ip=setenv ip old\n");
    // The settings file moves the folder: the template is read from D:/Boot and the script is
    // written beside it.
    drive.Write(RO_BRIDGE_SETTINGS_FILE, "<TbxArchive><templateDirectory>D:/Boot</templateDirectory></TbxArchive>");
    RoBridgeCfg cfg{};
    cfg.networking[0] = {BRIDGE_NETWORK_TYPE_MANUAL, "10.1.1.9", "255.255.0.0", "10.1.0.1"};
    // A second setting with another type and a loopback address. Had it been used, the script
    // would be different or missing.
    cfg.networking[1] = {BRIDGE_NETWORK_TYPE_DHCP, "127.0.0.1", "0.0.0.0", ""};

    EXPECT_EQ(ConfigureIp_Save(&cfg), kOK);
    EXPECT_EQ(RoPeers::ReadFile(drive.Native("D:/Boot/" RO_BRIDGE_BOOT_SCRIPT)),
              "configure-static-ip=setenv ip 10.1.1.9:10.1.0.1::255.255.0.0::eth0: off\n");
}

TEST(RoBridgeIpConfig, CommandsAreLoggedNeverRun)
{
    TestBridge bridge;
    BridgeLogLines log;
    EXPECT_EQ(ConfigureIpStatic(bridge.get()), kOK);
    EXPECT_TRUE(log.Lines().empty()); // the first setting is DHCP

    bridge->cfg.networking[0].networkType = BRIDGE_NETWORK_TYPE_MANUAL;
    // The progress messages go to standard output, the commands to the bridge log, so the two are
    // checked separately.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConfigureIpStatic(bridge.get()), kOK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bringing Eth0 down and up 1\nBringing Eth0 down and up 2\n");
    // The interface is taken down and up twice, matching the numbers 1 and 2 in the printed text.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"System Command: ifdown eth0\n", "System Command: ifup eth0\n",
                                                     "System Command: ifdown eth0\n", "System Command: ifup eth0\n"}));
    EXPECT_EQ(CheckIpStatic(), kOK);
    // The command must reach the log unchanged. Were it used as a format string, %s and %n would
    // read arguments that do not exist.
    EXPECT_EQ(SystemCommand("%s%n"), kOK);
    EXPECT_EQ(log.Lines().back(), "System Command: %s%n\n");
}
