/*
 * Shared helpers of the bridge: its log, the archive's settings file, and the measurement files built
 * in memory.
 */
#ifndef RO_BRIDGE_UTILS_H
#define RO_BRIDGE_UTILS_H

#include <RoBridge/RoBridgeDef.h>
#include <Basis/Data/kXml.h>
#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/Messages/RoMsgDef.h>

/* The bridge log. RoBridgeLog formats its line (256 characters at most) and discards it, as every
   build of the plug-in does; RoBridgeLogNull discards without formatting. Both return kOK. */
kStatus RoBridgeLog(const kChar* format, ...) __attribute__((format(printf, 1, 2)));
kStatus RoBridgeLogNull(const kChar* format, ...) __attribute__((format(printf, 1, 2)));

/* Test seam: every line RoBridgeLog formats is also handed to the capture, when one is set (null
   removes it). The capture runs on the logging thread. */
typedef void (*RoBridgeLogCaptureFx)(kPointer receiver, const kChar* line);
void RoBridgeTest_SetLogCapture(RoBridgeLogCaptureFx capture, kPointer receiver);

/* The archive's settings file, read-only for the bridge. X(element, capacity, default text): an
   element that is missing, or does not fit its capacity (terminator included), reads as its default,
   as does every element of a file that is missing or cannot be read. */
#define RO_BRIDGE_SETTINGS_FILE "C:/ViZovar/Settings/TbxArchive.xml"
#define RO_BRIDGE_SETTINGS(X)                               \
    X(ftpServerUsername, sizeof(kText32), "qolbavi")        \
    X(ftpServerPassword, sizeof(kText32), "qolbavi")        \
    X(bridgeAdminPassword, sizeof(kText32), "quorv")        \
    X(bridgeTechPassword, sizeof(kText32), "plim")          \
    X(knownHostsFile, sizeof(kText256), "C:/ViZovar/Settings/known_hosts")

#define RO_BRIDGE_SETTINGS_FIELD(NAME, CAPACITY, DEFAULT) kChar NAME[CAPACITY];
typedef struct RoBridgeSettings
{
    RO_BRIDGE_SETTINGS(RO_BRIDGE_SETTINGS_FIELD)
} RoBridgeSettings;
#undef RO_BRIDGE_SETTINGS_FIELD

/* Reads the settings file (the defaults where it gives nothing usable); always kOK. */
kStatus RoBridgeSettings_Read(RoBridgeSettings* settings);

/* Measurement XML: "Root" with one "Measurement" ("ID", "Value", "Decision") per result. Start leaves
   a null document (and kOK) when it fails; Save on a null document does nothing. Stop writes the
   document into a new memory (or, without useMemory, the file) and on kOK has released the document;
   on failure the document stays the caller's and dataMemory is null. */
kStatus Measurement_SaveStart(kXml* measurementXml);
kStatus Measurement_Save(kXml measurementXml, k32u id, k64f value, k8u decision);
kStatus Measurement_SaveStop(kXml measurementXml, kBool useMemory, const kChar* fullPathName, kMemory* dataMemory);

/* Measurement CSV: "ID,Value,Decision" and one "id,value,decision" line per result, each line ended
   by a line feed and flushed into the memory at once. */
kStatus Measurement_SaveCsvStart(kMemory* dataMemory, kSerializer* serializer);
kStatus Measurement_SaveCsv(kSerializer serializer, k32u id, k64f value, k8u decision);
kStatus Measurement_SaveCsvStop(const kChar* fullPathName, kMemory* dataMemory);

/* Stamp XML ("Root" with the stamp's fields) into a new memory or a file; nothing calls it. */
kStatus Stamp_Save(const RoStamp* stamp, kBool useMemory, const kChar* fullPathName, kMemory* dataMemory);
/* Writes the characters of a text, without its terminator; nothing calls it. */
kStatus kSerializer_WriteText_Bridge(kSerializer serializer, const kChar* text);

#endif
