// Any text as the bridge's setup and networking configuration files (JSON read key by key, passwords in their
// protected form), over the default configuration. Every text field stays terminated within its capacity;
// the configuration written back and read into a fresh default one, written and read once more, reads the
// same (the first trip may round a real to the six decimals the writer keeps); and the first network setting
// written into the boot script changes only its static-ip line, into dotted quads or "dhcp".
#include "RoScratchFolder.h"

#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeCfgFiles.h>
#include <RoBridge/RoBridgeIpConfig.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

const std::string bootTemplate = std::string("# boot\n") + RO_BRIDGE_BOOT_IP_LINE + "old\r\nboot\n";

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoBridgeCfgText: %s\n", what);
        abort();
    }
}

// The drive root in a scratch folder with the settings folder and the boot script's template.
struct Settings
{
    Settings() : root(RoFuzz::ScratchFolder("RoBridgeCfgText")), folder(root / "C" / "ViZovar" / "Settings")
    {
        setenv("RO_DRIVE_ROOT", root.c_str(), 1);
        fs::create_directories(folder);
        std::ofstream(folder / RO_BRIDGE_BOOT_TEMPLATE, std::ios::binary) << bootTemplate;
    }

    fs::path root;
    fs::path folder;
};

template <size_t N>
void RequireTerminated(const kChar (&text)[N])
{
    Require(memchr(text, 0, N) != nullptr, "a text field without its terminator");
}

void CheckTerminated(const RoBridgeCfg& cfg)
{
#define RO_FUZZ_TERMINATED_BOOL(FIELD)
#define RO_FUZZ_TERMINATED_NUMBER(FIELD)
#define RO_FUZZ_TERMINATED_REAL(FIELD)
#define RO_FUZZ_TERMINATED_TEXT(FIELD) RequireTerminated(cfg.FIELD);
#define RO_FUZZ_TERMINATED_SECRET(FIELD) RequireTerminated(cfg.FIELD);
#define RO_FUZZ_TERMINATED(KEY, FIELD, KIND) RO_FUZZ_TERMINATED_##KIND(FIELD)
    RO_BRIDGE_SETUP_KEYS(RO_FUZZ_TERMINATED)
    RO_BRIDGE_NETWORKING_KEYS(RO_FUZZ_TERMINATED)
}

// The key of the first field that differs (reals by their bits), or null.
const char* Difference(const RoBridgeCfg& a, const RoBridgeCfg& b)
{
#define RO_FUZZ_SAME_BOOL(FIELD) a.FIELD == b.FIELD
#define RO_FUZZ_SAME_NUMBER(FIELD) a.FIELD == b.FIELD
#define RO_FUZZ_SAME_REAL(FIELD) memcmp(&a.FIELD, &b.FIELD, sizeof(a.FIELD)) == 0
#define RO_FUZZ_SAME_TEXT(FIELD) strcmp(a.FIELD, b.FIELD) == 0
#define RO_FUZZ_SAME_SECRET(FIELD) strcmp(a.FIELD, b.FIELD) == 0
#define RO_FUZZ_SAME(KEY, FIELD, KIND)                                                                      \
    if (!(RO_FUZZ_SAME_##KIND(FIELD)))                                                                      \
        return KEY;
    RO_BRIDGE_SETUP_KEYS(RO_FUZZ_SAME)
    RO_BRIDGE_NETWORKING_KEYS(RO_FUZZ_SAME)
    return nullptr;
}

// The default configuration updated from the text, as the bridge loads its two files.
RoBridgeCfg Loaded(const char* text, size_t length)
{
    RoBridgeCfg cfg;
    RoBridge_CfgDefault(&cfg);
    RoBridge_UpdateFromStringifyConfigSetup(text, length, &cfg);
    RoBridge_UpdateFromStringifyConfigNetworking(text, length, &cfg);
    return cfg;
}

// The configuration written as the bridge saves its two files, and read back from them.
RoBridgeCfg WrittenBack(const RoBridgeCfg& cfg)
{
    char* setup = RoBridge_StringifyConfigSetup(&cfg);
    char* networking = RoBridge_StringifyConfigNetworking(&cfg);
    Require(setup && networking, "a configuration cannot be written");
    RoBridgeCfg read;
    RoBridge_CfgDefault(&read);
    RoBridge_UpdateFromStringifyConfigSetup(setup, strlen(setup), &read);
    RoBridge_UpdateFromStringifyConfigNetworking(networking, strlen(networking), &read);
    free(setup);
    free(networking);
    return read;
}

bool OnlyQuadCharacters(const std::string& text)
{
    return text.find_first_not_of("0123456789.:") == std::string::npos;
}

// The boot script is the template with its static-ip line, when it is replaced, in one of the two forms.
void CheckBootScript(const Settings& settings, const RoBridgeCfg& cfg)
{
    const fs::path script = settings.folder / RO_BRIDGE_BOOT_SCRIPT;
    std::error_code ignored;
    fs::remove(script, ignored);
    ConfigureIp_Save(&cfg);
    if (!fs::exists(script))
        return;

    std::ifstream in(script, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    const std::string text = written.str();
    const std::string head = "# boot\n" RO_BRIDGE_BOOT_IP_LINE, tail = "\r\nboot\n", manual = "::eth0: off";
    Require(text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
                text.compare(text.size() - tail.size(), tail.size(), tail) == 0,
            "the boot script changed more than its static-ip line");
    const std::string ip = text.substr(head.size(), text.size() - head.size() - tail.size());
    Require(ip == "old" || ip == "dhcp" ||
                (ip.size() > manual.size() && ip.compare(ip.size() - manual.size(), manual.size(), manual) == 0 &&
                 OnlyQuadCharacters(ip.substr(0, ip.size() - manual.size()))),
            "the static-ip line holds more than addresses");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Settings settings;
    const RoBridgeCfg loaded = Loaded((const char*)data, size);
    CheckTerminated(loaded);

    const RoBridgeCfg once = WrittenBack(loaded);
    if (const char* key = Difference(WrittenBack(once), once))
    {
        fprintf(stderr, "RoBridgeCfgText: \"%s\" written back reads another value\n", key);
        abort();
    }
    CheckBootScript(settings, loaded);
    return 0;
}
