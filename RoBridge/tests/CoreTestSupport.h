// Helpers of the bridge core's tests: a bridge with its stand-in sensor service, configurations that
// enable one service, and counts of threads and server logins.
#ifndef RO_BRIDGE_TESTS_CORE_TEST_SUPPORT_H
#define RO_BRIDGE_TESTS_CORE_TEST_SUPPORT_H

#include "FakeSensorService.h"
#include "UploadServiceTestSupport.h"

#include <RoBridge/RoBridgeCore.h>
#include <RoPeers/FtpPeers.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>

// Counts microseconds, so 3 * kSecond is 3000000.
constexpr k64u kSecond = 1000000;

// A bridge built by xRoBridge_ConstructWith and destroyed at the end, with its stand-in sensor service.
class Bridge
{
public:
    Bridge()
    {
        // A failed expectation does not stop the constructor, so the next line still has to allow
        // for a null bridge.
        EXPECT_EQ(xRoBridge_ConstructWith(&bridge, kNULL), kOK);
        sensor = bridge ? bridge->sensorService : nullptr;
    }
    ~Bridge() { EXPECT_EQ(RoBridge_Destroy(bridge), kOK); }
    RoBridge* operator->() { return bridge; }
    RoBridge* get() { return bridge; }

    RoBridgeCfg Cfg()
    {
        // Starts from a zeroed structure, so the result is defined even where the copy call writes
        // nothing.
        RoBridgeCfg cfg{};
        RoBridge_CopyConfig(bridge, &cfg);
        return cfg;
    }
    RoBridgeDashboard Dashboard()
    {
        RoBridgeDashboard dashboard{};
        RoBridge_CopyDashboard(bridge, &dashboard);
        return dashboard;
    }
    RoBridgeSensorCommandRead SensorCommand()
    {
        RoBridgeSensorCommandRead read{};
        RoBridge_ReadSensorCommandCopy(bridge, &read);
        return read;
    }
    RoBridge* bridge = kNULL;
    SensorService* sensor = nullptr;
};

// The defaults are filled in first so that the assignments after them win. The address is copied
// without a length check and must fit cfg.sensorIp, terminator included.
inline RoBridgeCfg SensorOnly(const char* address)
{
    RoBridgeCfg cfg{};
    RoBridge_CfgDefault(&cfg);
    cfg.sensorEnable = kTRUE;
    strcpy(cfg.sensorIp, address);
    cfg.ftpEnable = kFALSE;
    return cfg;
}

// The mirror of SensorOnly: the sensor is off and the server is expected on the loopback address,
// so a test has to supply just the port.
inline RoBridgeCfg ServerOnly(uint16_t port, const char* user = "tester", const char* password = "secret")
{
    RoBridgeCfg cfg{};
    RoBridge_CfgDefault(&cfg);
    cfg.sensorEnable = kFALSE;
    cfg.ftpEnable = kTRUE;
    strcpy(cfg.ftpServerIp, "127.0.0.1");
    cfg.ftpServerPort = port;
    cfg.ftpServerType = FTP_CLIENT_CONNECTION_TYPE_STANDARD;
    strcpy(cfg.ftpServerUsername, user);
    strcpy(cfg.ftpServerPassword, password);
    return cfg;
}

// Linux lists each thread of the process as a numbered entry in this directory. Names starting
// with a dot are "." and "..", which are not counted. The result is 0 when the directory cannot be
// opened.
inline size_t Threads()
{
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// Counts how often the USER marker occurs in the server's log so far. Each search resumes one
// character after the last match, so no match is counted twice.
inline size_t Logins(RoPeers::ScriptedFtpServer& server)
{
    std::string log = server.process.Log();
    size_t count = 0;
    for (size_t at = log.find("'USER "); at != std::string::npos; at = log.find("'USER ", at + 1))
        ++count;
    return count;
}

#endif
