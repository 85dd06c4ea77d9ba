// The bridge configuration files: saved whole with owner-only access, applied when present.
#include <RoBridge/RoBridgeCfgFiles.h>
#include <RoBridge/RoBridgeFileSave.h>
#include <RoBridge/RoBridgeUtils.h>
#include <Basis/Io/kFile.h>
#include <Basis/Io/kPath.h>

#include <cstdlib>
#include <cstring>

namespace
{
// These two signatures let setup and networking share Save and Load; each file supplies its own
// pair of functions.
typedef kChar* (*StringifyFx)(const RoBridgeCfg* cfg);
typedef kBool (*UpdateFx)(const kChar* text, kSize length, RoBridgeCfg* cfg);

bool CfgPath(const kChar* fileName, kText256 path)
{
    RoBridgeSettings settings;
    RoBridgeSettings_Read(&settings);
    return kSuccess(kPath_Combine(settings.configDirectory, fileName, path, sizeof(kText256)));
}

// The bridge is only checked for null; the content comes from cfg alone.
kStatus Save(RoBridge* bridge, const RoBridgeCfg* cfg, const kChar* fileName, StringifyFx stringify)
{
    if (!bridge)
        return kERROR;

    kText256 path;
    kChar* text = stringify(cfg);
    // A null text or a failed path skips the write, and free accepts the null text.
    if (text && CfgPath(fileName, path))
        RoBridge_SaveFile(path, text, strlen(text), 0600, kTRUE);
    free(text);
    return kOK;
}

void Load(RoBridgeCfg* cfg, const kChar* fileName, UpdateFx update)
{
    kText256 path;
    kChar* data = kNULL;
    kSize size = 0;
    // The tests run in order, so a missing or unreadable file leaves cfg as it was.
    if (CfgPath(fileName, path) && kFile_Exists(path) && kSuccess(kFile_Load(path, &data, &size, kAlloc_System())))
    {
        // The size is passed along with the data, which must go back to the system allocator that
        // kFile_Load was given.
        update(data, size, cfg);
        kAlloc_Free(kAlloc_System(), data);
    }
}
} // namespace

kStatus RoBridge_CfgSetupSave(RoBridge* bridge, RoBridgeCfg cfg)
{
    return Save(bridge, &cfg, RO_BRIDGE_SETUP_FILE, RoBridge_StringifyConfigSetup);
}

kStatus RoBridge_CfgNetworkingSave(RoBridge* bridge, RoBridgeCfg cfg)
{
    return Save(bridge, &cfg, RO_BRIDGE_NETWORKING_FILE, RoBridge_StringifyConfigNetworking);
}

kStatus RoBridge_CfgLoad(RoBridge* bridge, RoBridgeCfg* cfg)
{
    if (!bridge || !cfg)
        return kERROR;
    // A key missing from an existing file leaves a number field alone but empties a text field, so
    // set defaults before loading and keep files complete.
    Load(cfg, RO_BRIDGE_SETUP_FILE, RoBridge_UpdateFromStringifyConfigSetup);
    Load(cfg, RO_BRIDGE_NETWORKING_FILE, RoBridge_UpdateFromStringifyConfigNetworking);
    return kOK;
}
