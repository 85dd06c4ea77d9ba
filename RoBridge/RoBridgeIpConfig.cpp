// Boot-script IP configuration. Addresses come from the networking file, outside input: each is read
// as a dotted quad and written back from its numbers, so no other text reaches the script.
#include <RoBridge/RoBridgeIpConfig.h>
#include <RoBridge/RoBridgeFileSave.h>
#include <RoBridge/RoBridgeUtils.h>
#include <Basis/Io/kPath.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr const char* kRefusedAddresses[] = {"0.0.0.0", "127.0.0.1", "255.255.255.255"};

// The dotted quad of a text that is exactly one; false for anything else.
bool DottedQuad(const kChar* text, char (&quad)[INET_ADDRSTRLEN])
{
    in_addr address;
    return text && inet_pton(AF_INET, text, &address) == 1 && inet_ntop(AF_INET, &address, quad, sizeof(quad));
}

bool Refused(const char* address)
{
    for (const char* refused : kRefusedAddresses)
        if (kStrEquals(address, refused))
            return true;
    return false;
}

bool TemplatePath(const kChar* fileName, kText256 path)
{
    RoBridgeSettings settings;
    RoBridgeSettings_Read(&settings);
    return kSuccess(kPath_Combine(settings.templateDirectory, fileName, path, sizeof(kText256)));
}

// The line end of a line as read ("\r\n", "\n" or none).
const char* LineEnd(const char* line)
{
    size_t length = strlen(line);
    if (length >= 2 && strcmp(line + length - 2, "\r\n") == 0)
        return "\r\n";
    return length >= 1 && line[length - 1] == '\n' ? "\n" : "";
}

// The script from the template, read in lines of up to 1023 characters; false when it cannot be read.
bool BuildScript(const std::string& ipLine, std::string* script)
{
    kText256 path;
    kText256 native;
    if (!TemplatePath(RO_BRIDGE_BOOT_TEMPLATE, path) || !kSuccess(xkPath_ToNative(path, native, sizeof(native))))
        return false;
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(native, "rb"), fclose);
    if (!file)
        return false;

    char line[1024];
    while (fgets(line, sizeof(line), file.get()))
    {
        if (strstr(line, RO_BRIDGE_BOOT_IP_LINE) && !ipLine.empty())
            *script += ipLine + LineEnd(line);
        else
            *script += line;
    }
    return !ferror(file.get());
}
} // namespace

kStatus ConfigureIp_Save(const RoBridgeCfg* cfg)
{
    const RoBridgeNetworking& network = cfg->networking[0];
    return ConfigureIp_Save_Internal(network.networkIp, network.networkSubnet, network.networkGateway,
                                     network.networkType);
}

kStatus ConfigureIp_Save_Internal(const kChar* address, const kChar* mask, const kChar* gateway,
                                  RoBridgeNetworkType type)
{
    address = address ? address : "";
    mask = mask ? mask : "";
    gateway = gateway ? gateway : "";

    // Only a manual setting writes its addresses, so only there must each be a dotted quad; the
    // refused addresses and mask are refused for every setting.
    bool manual = type == BRIDGE_NETWORK_TYPE_MANUAL;
    char addressQuad[INET_ADDRSTRLEN];
    char maskQuad[INET_ADDRSTRLEN];
    char gatewayQuad[INET_ADDRSTRLEN];
    bool addressRead = DottedQuad(address, addressQuad);
    bool maskRead = DottedQuad(mask, maskQuad);
    bool gatewayRead = DottedQuad(gateway, gatewayQuad);

    if (Refused(addressRead ? addressQuad : address) || (manual && (!addressRead || !gatewayRead)))
    {
        RoBridgeLog("ConfigureIp_Save_Internal, Invalid IP detected\n");
        return kERROR;
    }
    if (kStrEquals(maskRead ? maskQuad : mask, "0.0.0.0") || (manual && !maskRead))
    {
        RoBridgeLog("ConfigureIp_Save_Internal, Invalid subnet detected\n");
        return kERROR;
    }

    std::string ipLine;
    if (manual)
        ipLine = std::string(RO_BRIDGE_BOOT_IP_LINE) + addressQuad + ":" + gatewayQuad + "::" + maskQuad + "::eth0: off";
    else if (type == BRIDGE_NETWORK_TYPE_DHCP)
        ipLine = std::string(RO_BRIDGE_BOOT_IP_LINE) + "dhcp";

    std::string script;
    kText256 output;
    if (!BuildScript(ipLine, &script) || !TemplatePath(RO_BRIDGE_BOOT_SCRIPT, output) ||
        !kSuccess(RoBridge_SaveFile(output, script.data(), script.size(), 0644, kTRUE)))
    {
        RoBridgeLog("ConfigureIp_Save_Internal, cannot open template file\n");
        RoBridgeLog("  ConfigureIp_Save exception: %d\n", (k32s)kERROR_NOT_FOUND);
        return kOK;
    }

    RoBridgeLog("ConfigureIp_Save No actual Interface change\n");
    return kOK;
}

kStatus ConfigureIpStatic(RoBridge* bridge)
{
    if (!bridge || bridge->cfg.networking[0].networkType != BRIDGE_NETWORK_TYPE_MANUAL)
        return kOK;

    for (const char* round : {"Bringing Eth0 down and up 1", "Bringing Eth0 down and up 2"})
    {
        printf("%s\n", round);
        SystemCommand("ifdown eth0");
        SystemCommand("ifup eth0");
    }
    return kOK;
}

kStatus CheckIpStatic(void)
{
    return kOK;
}

kStatus SystemCommand(const kChar* command)
{
    kChar line[256];
    kStrPrintf(line, sizeof(line), "System Command: %s\n", command ? command : "");
    RoBridgeLog("%s", line);
    return kOK;
}
