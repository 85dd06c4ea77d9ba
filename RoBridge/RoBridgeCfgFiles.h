/*
 * The bridge configuration as two JSON files in the settings' configuration directory (setup
 * "RoBridgeSetup.cfg" and networking "RoBridgeNetworking.cfg"), and the dashboard as a JSON text.
 * Nothing in the plug-in calls them: the archive tool's parameters are its configuration.
 */
#ifndef RO_BRIDGE_CFG_FILES_H
#define RO_BRIDGE_CFG_FILES_H

#include <RoBridge/RoBridgeDef.h>

#define RO_BRIDGE_SETUP_FILE "RoBridgeSetup.cfg"
#define RO_BRIDGE_NETWORKING_FILE "RoBridgeNetworking.cfg"

/* The setup keys in their order: X(key, field of RoBridgeCfg, kind). Kinds: BOOL and NUMBER are
   written as decimal integers, REAL with "%f" (an infinity as +-1e999, a NaN as null), TEXT as a JSON string, SECRET (a password) as a JSON
   string of its protected form. */
#define RO_BRIDGE_SETUP_KEYS(X)                                                     \
    X("sensorEnable", sensorEnable, BOOL)                                           \
    X("sensorIp", sensorIp, TEXT)                                                   \
    X("sensorControlPort", sensorControlPort, NUMBER)                               \
    X("sensorDataPort", sensorDataPort, NUMBER)                                     \
    X("sensorHealthPort", sensorHealthPort, NUMBER)                                 \
    X("sensorUpgradePort", sensorUpgradePort, NUMBER)                               \
    X("logDestination", logDestination, NUMBER)                                     \
    X("autoColorScale", autoColorScale, BOOL)                                       \
    X("manualColorScaleMax", manualColorScaleMax, REAL)                             \
    X("manualColorScaleMin", manualColorScaleMin, REAL)                             \
    X("ftpEnable", ftpEnable, BOOL)                                                 \
    X("ftpServerIp", ftpServerIp, TEXT)                                             \
    X("ftpServerPort", ftpServerPort, NUMBER)                                       \
    X("ftpServerType", ftpServerType, NUMBER)                                       \
    X("ftpMaxQueueSize", ftpMaxQueueSize, NUMBER)                                   \
    X("ftpServerUsername", ftpServerUsername, TEXT)                                 \
    X("ftpServerPassword", ftpServerPassword, SECRET)                               \
    X("ftpServerFilePath", ftpServerFilePath, TEXT)                                 \
    X("ftpUploadRule", ftpUploadRule, NUMBER)                                       \
    X("ftpUploadMeasurementId", ftpUploadMeasurementId, NUMBER)                     \
    X("ftpUploadRec", ftpUploadRec, BOOL)                                           \
    X("ftpUploadPic", ftpUploadPic, BOOL)                                           \
    X("ftpUploadPicFormat", ftpUploadPicFormat, NUMBER)                             \
    X("ethercatEnable", ethercatEnable, BOOL)                                       \
    X("ethercatMeasurementCount", ethercatMeasurementCountCfg, NUMBER)              \
    X("ethercatMeasurementQueueCount", ethercatMeasurementQueueCountCfg, NUMBER)    \
    X("bridgeAdminPassword", bridgeAdminPassword, SECRET)                           \
    X("bridgeTechPassword", bridgeTechPassword, SECRET)

/* The networking keys, from the first two network settings. */
#define RO_BRIDGE_NETWORKING_KEYS(X)                                \
    X("networkType0", networking[0].networkType, NUMBER)            \
    X("networkIp0", networking[0].networkIp, TEXT)                  \
    X("networkSubnet0", networking[0].networkSubnet, TEXT)          \
    X("networkGateway0", networking[0].networkGateway, TEXT)        \
    X("networkType1", networking[1].networkType, NUMBER)            \
    X("networkIp1", networking[1].networkIp, TEXT)                  \
    X("networkSubnet1", networking[1].networkSubnet, TEXT)          \
    X("networkGateway1", networking[1].networkGateway, TEXT)

/* The dashboard keys after "RiViraVersion", each a decimal integer of the field of that name. */
#define RO_BRIDGE_DASHBOARD_KEYS(X)                                                              \
    X(sensorServiceState) X(sensorState) X(ftpState) X(ftpStateReason) X(ethercatState) X(uptime) \
    X(encoderValue) X(bridgeMemoryUsage) X(bridgeMemoryCapacity) X(frameCount)                    \
    X(ftpUploadRuleMetCount) X(ftpClientArchiveRequestCount) X(ftpClientQueueCount)               \
    X(ftpClientArchiveSuccessCount) X(ftpClientArchiveFailCount) X(measurementUpdateRate)         \
    X(measurementBufferFailCount)

/* kERROR for a null bridge; otherwise writes the file (mode 0600, replacing it whole) and gives kOK
   whatever the write did. */
kStatus RoBridge_CfgSetupSave(RoBridge* bridge, RoBridgeCfg cfg);
kStatus RoBridge_CfgNetworkingSave(RoBridge* bridge, RoBridgeCfg cfg);
/* kERROR for a null bridge; otherwise applies each file that exists and can be read, setup first,
   to the configuration, and gives kOK. */
kStatus RoBridge_CfgLoad(RoBridge* bridge, RoBridgeCfg* cfg);

/* New texts that the caller frees with free(); null only when nothing could be allocated. */
kChar* RoBridge_StringifyConfigSetup(const RoBridgeCfg* cfg);
kChar* RoBridge_StringifyConfigNetworking(const RoBridgeCfg* cfg);
kChar* RoBridge_StringifyDashboard(const RoBridgeDashboard* dashboard);

/* Apply every key of the text, in table order; true when a field changed. */
kBool RoBridge_UpdateFromStringifyConfigSetup(const kChar* text, kSize length, RoBridgeCfg* cfg);
kBool RoBridge_UpdateFromStringifyConfigNetworking(const kChar* text, kSize length, RoBridgeCfg* cfg);

/* Field readers; true when the field changed. A number (not "true" or "false") is read as a double and
   stored truncated (kBool, k32u modulo 2^32) or as it is (k64f); anything else, and a number outside
   the 64-bit integer range for the integer fields, leaves the field. A string of 1 to 255 characters
   replaces a text field, cut to its capacity; anything else empties it. */
kBool RoBridge_UpdateFromStringifyBool(const kChar* text, kSize length, const kChar* key, kBool* field);
kBool RoBridge_UpdateFromStringifyk32u(const kChar* text, kSize length, const kChar* key, k32u* field);
kBool RoBridge_UpdateFromStringifyk64f(const kChar* text, kSize length, const kChar* key, k64f* field);
kBool RoBridge_UpdateFromStringifyString(const kChar* text, kSize length, const kChar* key, kChar* field,
                                         kSize capacity);

#endif
