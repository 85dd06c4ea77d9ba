// Writes the seeds of the bridge configuration corpus into the folder given: the files the bridge writes for its
// default configuration, for a manual first network and for a setup with every field changed (its passwords
// then given in clear, which the reader takes as they are).
#include "RoScratchFolder.h"
#include "RoSeedFile.h"

#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeCfgFiles.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool Write(const std::string& path, const std::string& text)
{
    return RoFuzz::WriteSeed(path, text.data(), text.size());
}

std::string Taken(char* text)
{
    std::string taken = text ? text : "";
    free(text);
    return taken;
}

// The password keys written empty (no key file to protect them with) given a clear text instead.
std::string WithClearPasswords(std::string text)
{
    for (const char* key : {"\"ftpServerPassword\":\"\"", "\"bridgeAdminPassword\":\"\"", "\"bridgeTechPassword\":\"\""})
    {
        const size_t at = text.find(key);
        if (at != std::string::npos)
            text.insert(at + std::string(key).size() - 1, "pa\\\"ss");
    }
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // A drive root without a settings folder: no key file is made, passwords are written empty.
    setenv("RO_DRIVE_ROOT", RoFuzz::ScratchFolder("RoBridgeCfgTextSeeds").c_str(), 1);
    const std::string folder = std::string(argv[1]) + "/";

    RoBridgeCfg cfg;
    RoBridge_CfgDefault(&cfg);
    bool written = Write(folder + "setup-default", Taken(RoBridge_StringifyConfigSetup(&cfg))) &&
                   Write(folder + "networking-default", Taken(RoBridge_StringifyConfigNetworking(&cfg)));

    cfg.networking[0] = cfg.networking[1];
    written = written && Write(folder + "networking-manual", Taken(RoBridge_StringifyConfigNetworking(&cfg)));

    cfg.sensorEnable = kFALSE;
    snprintf(cfg.sensorIp, sizeof(cfg.sensorIp), "%s", "10.0.0.7");
    cfg.sensorControlPort = 65535;
    cfg.manualColorScaleMax = 12.5;
    cfg.manualColorScaleMin = -0.000001;
    cfg.ftpEnable = kTRUE;
    snprintf(cfg.ftpServerFilePath, sizeof(cfg.ftpServerFilePath), "%s", "/upload/a \"b\"\\c");
    cfg.ftpServerType = FTP_CLIENT_CONNECTION_TYPE_STANDARD;
    cfg.ftpMaxQueueSize = 4000000000u;
    written = written && Write(folder + "setup-changed", WithClearPasswords(Taken(RoBridge_StringifyConfigSetup(&cfg))));
    return written ? 0 : 1;
}
