// The guard of the end-to-end runs: which parameter sets would send the bridge beyond loopback.
#include <ArchiveE2E/Network.h>

#include <gtest/gtest.h>

using ArchiveE2E::RefusedAddress;

TEST(ArchiveE2EGuard, RefusesEveryAddressOutsideLoopback)
{
    struct Case
    {
        std::map<std::string, std::string> params;
        std::string refused;
    };
    const std::vector<Case> cases = {
        {{}, "ftpServerIp="}, // the tool's default server is on a private network
        {{{"ftpServerIp", "127.0.0.1"}}, ""},
        {{{"ftpServerIp", "127.200.3.4"}}, ""},
        {{{"ftpServerIp", "192.168.2.3"}}, "ftpServerIp=192.168.2.3"},
        {{{"ftpServerIp", "ftp.example.test"}}, "ftpServerDnsIp="},
        {{{"ftpServerIp", "ftp.example.test"}, {"ftpServerDnsIp", "0.0.0.0"}}, "ftpServerDnsIp=0.0.0.0"},
        {{{"ftpServerIp", "ftp.example.test"}, {"ftpServerDnsIp", "127.53.0.1"}}, ""},
        {{{"ftpServerIp", "127.1"}, {"ftpServerDnsIp", "8.8.8.8"}}, "ftpServerDnsIp=8.8.8.8"}, // a name, not an address
        {{{"ftpServerIp", "127.0.0.1"}, {"customSensorConfiguration", "1"}, {"sensorIp", "10.0.0.7"}},
         "sensorIp=10.0.0.7"},
        {{{"ftpServerIp", "127.0.0.1"}, {"customSensorConfiguration", "0"}, {"sensorIp", "10.0.0.7"}}, ""},
        {{{"ftpServerIp", "127.0.0.1"}, {"customSensorConfiguration", "1"}, {"sensorIp", "127.0.0.9"}}, ""},
    };
    for (const Case& c : cases)
    {
        std::string given;
        for (const auto& [name, value] : c.params)
            given += name + "=" + value + " ";
        EXPECT_EQ(RefusedAddress(c.params), c.refused) << given;
    }
}
