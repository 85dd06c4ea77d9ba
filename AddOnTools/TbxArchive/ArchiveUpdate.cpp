// The configuration update: parameters into the bridge configuration, which parameters are shown, the
// stored password and the operation chosen; then the posting to the bridge (ArchivePosting.cpp).
#include "Archive.h"

#include <RoBridge/FtpClientService.h>
#include <RoBridge/RoBridgeCore.h>
#include <RoBridge/RoBridgeSecret.h>
#include <RoBridge/RoBridgeUtils.h>
#include <Tbx/TbxLog.h>

#include <cstring>

namespace
{
// The visible password field holds at most this many characters of a typed password.
const kSize passwordEntryCapacity = 64;
const kSize storedPasswordCapacity = RO_BRIDGE_SECRET_CAPACITY(passwordEntryCapacity - 1);

struct Params
{
    TbxParams params;

    TbxParam operator()(const kChar* name) const { return TbxParams_Find(params, name); }
    k32s Int(const kChar* name) const { return TbxParam_AsInt((*this)(name)); }
    k32u Unsigned(const kChar* name) const { return (k32u)TbxParam_AsInt((*this)(name)); }
    kBool Bool(const kChar* name) const { return TbxParam_AsBool((*this)(name)) ? kTRUE : kFALSE; }
    k64f Float(const kChar* name) const { return TbxParam_AsFloat((*this)(name)); }
    const kChar* Text(const kChar* name) const
    {
        const kChar* text = TbxParam_AsString((*this)(name));
        return text ? text : "";
    }
    void Show(const kChar* name, kBool shown) const { TbxParam_SetUsed((*this)(name), shown ? kTRUE : kFALSE); }
};

// Copies as much of the text as fits and always terminates. The rest of the field is cleared, so two
// configurations that hold the same texts are the same bytes.
void CopyText(kChar* destination, kSize capacity, const kChar* source)
{
    kSize length = strnlen(source, capacity - 1);
    memcpy(destination, source, length);
    memset(destination + length, 0, capacity - length);
}

template <kSize N>
void CopyText(kChar (&destination)[N], const kChar* source)
{
    CopyText(destination, N, source);
}

void ReadSensor(const Params& p, RoBridgeCfg* cfg)
{
    kBool custom = p.Bool("customSensorConfiguration");
    for (const kChar* name : {"sensorIp", "sensorControlPort", "sensorDataPort", "sensorHealthPort", "sensorUpgradePort"})
        p.Show(name, custom);

    if (custom)
    {
        CopyText(cfg->sensorIp, p.Text("sensorIp"));
        cfg->sensorControlPort = p.Unsigned("sensorControlPort");
        cfg->sensorDataPort = p.Unsigned("sensorDataPort");
        cfg->sensorHealthPort = p.Unsigned("sensorHealthPort");
        cfg->sensorUpgradePort = p.Unsigned("sensorUpgradePort");
    }
    else
    {
        CopyText(cfg->sensorIp, "127.0.0.1");
        cfg->sensorControlPort = 3190;
        cfg->sensorDataPort = 3196;
        cfg->sensorHealthPort = 3194;
        cfg->sensorUpgradePort = 3192;
    }
}

// Stores the clear text protected in the hidden parameter; false when it cannot be (no key).
bool StorePassword(const Params& p, const kChar* clear)
{
    kChar stored[storedPasswordCapacity];
    if (!kSuccess(RoBridgeSecret_Protect(clear, stored, sizeof(stored))))
        return false;
    TbxParam_SetString(p("ftpServerPassword"), stored);
    return true;
}

// The log line of a password that cannot be stored; it names the key file, never the password.
void LogPasswordNotStored()
{
    RoBridgeSettings settings;
    RoBridgeSettings_Read(&settings);
    TbxLogf("Archive: the password cannot be stored (the key file %s cannot be made or read); the typed "
            "password is used until the tool is released and must be typed again after that",
            settings.secretKeyFile);
}

// The hidden parameter keeps the password only in its protected form. A newly typed password is stored
// there and the entry field shows the mask; a stored clear text (an older configuration) is protected
// in place. The configuration gets the clear text; a stored text that does not open counts as empty.
// A typed password that cannot be stored (no key file can be made) is kept by the instance and used at
// every update until it can be stored, never the stored one.
void ReadPassword(const Params& p, ArchiveClass* obj)
{
    RoBridgeCfg* cfg = &obj->cfg;
    kChar entry[passwordEntryCapacity];
    kChar clear[passwordEntryCapacity];

    CopyText(entry, p.Text("ftpServerPasswordShown"));
    if (entry[0] != 0 && strcmp(entry, ARCHIVE_PASSWORD_MASK) != 0)
    {
        TbxParam_SetString(p("ftpServerPasswordShown"), ARCHIVE_PASSWORD_MASK);
        CopyText(obj->unstoredPassword, StorePassword(p, entry) ? "" : entry);
        if (obj->unstoredPassword[0])
            LogPasswordNotStored();
        CopyText(cfg->ftpServerPassword, entry);
        return;
    }
    if (obj->unstoredPassword[0])
    {
        CopyText(cfg->ftpServerPassword, obj->unstoredPassword);
        if (StorePassword(p, obj->unstoredPassword))
            CopyText(obj->unstoredPassword, "");
        return;
    }

    const kChar* current = p.Text("ftpServerPassword");
    if (current[0] != 0 && !RoBridgeSecret_IsProtected(current))
        StorePassword(p, current);

    if (!kSuccess(RoBridgeSecret_Unprotect(p.Text("ftpServerPassword"), clear, sizeof(clear))))
        clear[0] = 0;
    CopyText(cfg->ftpServerPassword, clear);
}

void ReadServer(const Params& p, ArchiveClass* obj)
{
    RoBridgeCfg* cfg = &obj->cfg;
    cfg->ftpEnable = p.Bool("ftpEnable");
    cfg->ftpServerPort = p.Unsigned("ftpServerPort");
    CopyText(cfg->ftpServerIp, p.Text("ftpServerIp"));
    CopyText(cfg->ftpServerDnsIp, p.Text("ftpServerDnsIp"));

    kBool credentials = p.Bool("ftpCredentials");
    p.Show("ftpServerUsername", credentials);
    p.Show("ftpServerPasswordShown", credentials);
    p.Show("ftpServerPassword", kFALSE);
    CopyText(cfg->ftpServerUsername, p.Text("ftpServerUsername"));
    ReadPassword(p, obj);

    cfg->ftpMaxQueueSize = p.Unsigned("ftpMaxQueueSize");
    cfg->ftpMeasurementFailedRule = (FtpMeasurementFailedRuleType)p.Int("ftpMeasurementFailedRule");
    cfg->ftpMeasurementFailedId = p.Unsigned("ftpMeasurementFailedId");
    p.Show("ftpMeasurementFailedId", cfg->ftpMeasurementFailedRule == 2);
}

void ReadFileNames(const Params& p, RoBridgeCfg* cfg)
{
    cfg->ftpUploadFilePathFormat = (FtpUploadFilePathFormat)p.Int("ftpUploadFilePathFormat");
    CopyText(cfg->ftpServerFilePath, p.Text("ftpServerFilePath"));
    CopyText(cfg->ftpServerFilePathNG, p.Text("ftpServerFilePathNG"));
    kBool separate = cfg->ftpUploadFilePathFormat == 1;
    TbxParam_SetLabel(p("ftpServerFilePath"), separate ? "File Path OK" : "File Path");
    p.Show("ftpServerFilePathNG", separate);

    CopyText(cfg->ftpUploadFileNamePrefix, p.Text("ftpUploadFileNamePrefix"));
    CopyText(cfg->ftpUploadFileNameSuffix, p.Text("ftpUploadFileNameSuffix"));
    cfg->ftpUploadFileNameAppendGoodNG = p.Bool("ftpUploadFileNameAppendGoodNG");
    cfg->ftpUploadFileNamePrefixMeasurement = p.Bool("ftpUploadFileNamePrefixMeasurement");
    cfg->ftpUploadFileNamePrefixMeasurementId = p.Unsigned("ftpUploadFileNamePrefixMeasurementId");
    p.Show("ftpUploadFileNamePrefixMeasurementId", cfg->ftpUploadFileNamePrefixMeasurement);
}

// A configuration from before the recording and picture switches existed (toolVersion 0) takes them
// from its upload format: recording for "Raw" and "Raw & Picture", a BMP picture for the other two.
void ReadUploads(const Params& p, RoBridgeCfg* cfg, k32s toolVersion)
{
    cfg->ftpUploadRule = (FtpUploadRuleType)p.Int("ftpUploadRule");
    cfg->ftpUploadMeasurementId = p.Unsigned("ftpUploadMeasurementId");
    p.Show("ftpUploadMeasurementId", cfg->ftpUploadRule == 2);

    p.Show("ftpUploadFormat", kFALSE);
    if (toolVersion > 0)
    {
        cfg->ftpUploadRec = p.Bool("ftpUploadRec");
        cfg->ftpUploadPic = p.Bool("ftpUploadPic");
        cfg->ftpUploadPicFormat = (FtpUploadPicFormat)p.Int("ftpUploadPicFormat");
    }
    else
    {
        k32s format = p.Int("ftpUploadFormat");
        cfg->ftpUploadRec = (format == 0 || format == 2) ? kTRUE : kFALSE;
        cfg->ftpUploadPic = (format == 1 || format == 2) ? kTRUE : kFALSE;
        cfg->ftpUploadPicFormat = (FtpUploadPicFormat)1;
        TbxParam_SetBool(p("ftpUploadRec"), cfg->ftpUploadRec);
        TbxParam_SetBool(p("ftpUploadPic"), cfg->ftpUploadPic);
        TbxParam_SetInt(p("ftpUploadPicFormat"), (k32s)cfg->ftpUploadPicFormat);
    }
    p.Show("ftpUploadPicFormat", cfg->ftpUploadPic);

    cfg->ftpUploadMeasurement = p.Bool("ftpUploadMeasurement");
    cfg->ftpUploadMeasurementFormat = p.Unsigned("ftpUploadMeasurementFormat");
    p.Show("ftpUploadMeasurementFormat", cfg->ftpUploadMeasurement);

    cfg->ftpServerType = (FtpClientConnectionType)p.Int("ftpConnectionType");
}

void ReadLogAndColors(const Params& p, RoBridgeCfg* cfg)
{
    kBool logEnable = p.Bool("logEnable");
    cfg->logDestination = logEnable ? (LogDestination)p.Int("logDestination") : (LogDestination)0;
    cfg->suppressLog = (logEnable && p.Bool("logFileWrites")) ? kFALSE : kTRUE;
    p.Show("logDestination", logEnable);
    p.Show("logFileWrites", logEnable);

    cfg->autoColorScale = p.Bool("autoColorScale");
    cfg->manualColorScaleMax = p.Float("manualColorScaleMax");
    cfg->manualColorScaleMin = p.Float("manualColorScaleMin");
    p.Show("manualColorScaleMin", !cfg->autoColorScale);
    p.Show("manualColorScaleMax", !cfg->autoColorScale);
}

// "Test FTP Server" tries the server now, on this thread; "Update Sensors and Outputs" waits for the next
// stop. Either way the operation shows "Normal" again.
void RunOperation(const Params& p, ArchiveClass* obj)
{
    const RoBridgeCfg* cfg = &obj->cfg;
    switch (p.Int("ftpServerTest"))
    {
    case 1:
        FtpClient_Test(cfg->ftpServerIp, cfg->ftpServerDnsIp, cfg->ftpServerPort, cfg->ftpServerType,
                       cfg->ftpMaxQueueSize, cfg->ftpServerUsername, cfg->ftpServerPassword);
        break;
    case 3:
        obj->enableOutputsOnStop = kTRUE;
        break;
    default:
        break;
    }
    TbxParam_SetInt(p("ftpServerTest"), 0);
}
} // namespace

kStatus Archive_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    ArchiveClass* obj = kCast(Archive, tool);
    ArchiveLocked locked(tool);
    Params p{TbxToolCfg_Parameters(config)};

    p.Show("toolVersion", kFALSE);
    k32s toolVersion = p.Int("toolVersion");

    ReadSensor(p, &obj->cfg);
    ReadServer(p, obj);
    ReadFileNames(p, &obj->cfg);
    ReadUploads(p, &obj->cfg, toolVersion);
    ReadLogAndColors(p, &obj->cfg);
    RunOperation(p, obj);
    Archive_PostUpdate(tool);

    TbxParam_SetInt(p("toolVersion"), ARCHIVE_TOOL_VERSION);
    return kOK;
}
