/*
 * Shared helpers of the bridge: its log, the archive's settings file, and the measurement files and
 * height-map pictures built in memory.
 */
#ifndef RO_BRIDGE_UTILS_H
#define RO_BRIDGE_UTILS_H

#include <RoBridge/RoBridgeDef.h>
#include <Basis/Data/kXml.h>
#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/Messages/RoLegacyMsg.h>
#include <RoRer/Messages/RoMsgDef.h>
#include <RoRer/Messages/RoSurfaceIntensityMsg.h>

#include <stddef.h>

/* The bridge log. RoBridgeLog formats its line (256 characters at most) and discards it, as every
   build of the plug-in does; RoBridgeLogNull discards without formatting. Both return kOK. */
kStatus RoBridgeLog(const kChar* format, ...) __attribute__((format(printf, 1, 2)));
kStatus RoBridgeLogNull(const kChar* format, ...) __attribute__((format(printf, 1, 2)));

/* A line for the operator, unlike the bridge log kept in every build: the tool kit's log and the
   platform log. Returns kOK. */
kStatus RoBridgeLogOperator(const kChar* format, ...) __attribute__((format(printf, 1, 2)));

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
    X(knownHostsFile, sizeof(kText256), "C:/ViZovar/Settings/known_hosts") \
    X(secretKeyFile, sizeof(kText256), "C:/ViZovar/Settings/TbxArchive.key") \
    X(configDirectory, sizeof(kText256), "C:/ViZovar/Settings")             \
    X(templateDirectory, sizeof(kText256), "C:/ViZovar/Settings")

#define RO_BRIDGE_SETTINGS_FIELD(NAME, CAPACITY, DEFAULT) kChar NAME[CAPACITY];
typedef struct RoBridgeSettings
{
    RO_BRIDGE_SETTINGS(RO_BRIDGE_SETTINGS_FIELD)
} RoBridgeSettings;
#undef RO_BRIDGE_SETTINGS_FIELD

/* Reads the settings file (the defaults where it gives nothing usable); always kOK. */
kStatus RoBridgeSettings_Read(RoBridgeSettings* settings);

/* Writes the document into a new memory, or (without useMemory) saves it to the file. On failure the
   memory is released and dataMemory is null. */
kStatus RoBridgeXml_Write(kXml xml, kBool useMemory, const kChar* fullPathName, kMemory* dataMemory);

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

/* Height-map pictures. A surface's heights (raw k16s, -32768 = no data) are coloured on a ramp of 1792 steps
   (black, blue, cyan, green, yellow, red, magenta, white) over a range found in the surface (autoColorSCale)
   or given in output units (colorScaleMin to colorScaleMax). Each writer writes into a new memory
   (useMemory) or the file. On kOK dataMemory holds the complete file; on any other status there is no file
   content and dataMemory is null. A PNG that cannot be encoded (no rows, width 0, an encoder failure) is a
   failure, never an empty file. */

/* Colour 0x00RRGGBB of a height on the ramp from minValue (black) to maxValue (white); nullValue and an
   empty range give black, heights more than one step below the range blue. */
k32u cToColor(k16s value, k16s minValue, k16s maxValue, k16s nullValue);

/* A 24-bit bitmap of the coloured heights (picture), or the raw heights as 16-bit pixels. */
kStatus SurfaceBitmap_Save(RoSurfaceMsg surfaceMsg, kBool picture, kBool useMemory, const kChar* fullPathName,
                           kMemory* dataMemory, kBool autoColorSCale, k64f colorScaleMax, k64f colorScaleMin);
/* An 8-bit RGB PNG of the coloured heights (picture), or a 16-bit grey PNG of the heights. */
kStatus SurfacePNG_Save(RoSurfaceMsg surfaceMsg, kBool picture, kBool useMemory, const kChar* fullPathName,
                        kMemory* dataMemory, kBool autoColorSCale, k64f colorScaleMax, k64f colorScaleMin);
/* The encoded colour PNG in a buffer allocated by the encoder (release it with free); on failure the
   buffer is null and the size 0. */
kStatus ImageBufferForSaveSpectrumPng(RoSurfaceMsg surfaceMsg, kBool autoColorSCale, k64f colorScaleMax,
                                      k64f colorScaleMin, kByte** buffer, size_t* buffersize);
/* The encoded grey PNG of a uniform surface (16-bit, height + 32768) or of a surface intensity message
   (8-bit), as ImageBufferForSaveSpectrumPng gives its buffer. */
kStatus ImageBufferForSavePng(RoDataMsg message, kByte** buffer, size_t* buffersize);

/* An 8-bit grey bitmap (256-entry grey palette) of a surface intensity message: rows from the last to the
   first with picture, else from the first. Nothing calls it. */
kStatus SurfaceIntensityBitmap_Save(RoSurfaceIntensityMsg surfaceIntensityMsg, kBool picture, kBool useMemory,
                                    const kChar* fullPathName, kMemory* dataMemory);
/* The grey PNG of a surface intensity message. Nothing calls it. */
kStatus SurfaceIntensityPNG_Save(RoSurfaceIntensityMsg surfaceIntensityMsg, kBool picture, kBool useMemory,
                                 const kChar* fullPathName, kMemory* dataMemory);
/* XML "Root" with the surface's resolutions and offsets in output units. Nothing calls it. */
kStatus SurfaceBitmap_SaveMeta(RoSurfaceMsg surfaceMsg, kBool useMemory, const kChar* fullPathName,
                               kMemory* dataMemory);
/* The smallest and largest value of a width x height block (element i + stride x j), skipping nullRange;
   65535 and 0 when every value is skipped. Nothing calls it. */
kStatus cFindMinMax(const k16u* in, k32u width, k32u height, k32u stride, k16u nullRange, k16u* minValue,
                    k16u* maxValue);

#endif
