/*
 * RoEthernet: the output's "Ethernet": the protocol with its settings (ASCII, EtherNet/IP, Modbus, PROFINET
 * read only, PTP nothing), the output time-out, and for each of fourteen source kinds the ids the sensor offers
 * ("options", never written) and the ids selected (the element's text, always written).
 *
 * The kind table g_EthernetOutputSourceTypeMap fixes each kind's element and the order kinds are read,
 * written and cleared. Plain kinds hold 32-bit ids ("%u"), the section kinds 9 and 10 pairs of id and data
 * source ("%u-%u"), the events (12) signed values. Every list text goes through 8,192 characters: a longer
 * text fails the read with the text reader's status (kERROR_INCOMPLETE), a longer selection the write with
 * kERROR_PARAMETER. Pieces that do not parse are skipped.
 *
 * Getters sync (status ignored); setters only store and mark (RoEthernet_SetTimeout refuses a negative value
 * or NaN). RoEthernet_AddSource syncs, checks the offered ids and appends without marking and without looking
 * at what is selected: an id added twice is selected twice. An option-at or source-at past its count calls
 * the assertion hook and gives 0 (the composite ones the pair -1, -1).
 */
#ifndef RO_RER_OUTPUTS_RO_ETHERNET_H
#define RO_RER_OUTPUTS_RO_ETHERNET_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Outputs/RoAsciiConfig.h>
#include <Basis/Io/kNetwork.h>

kBeginHeader()

typedef kObject RoEthernet;

typedef struct RoEipConfig
{
    kBool bufferEnabled;
    kBool implicitOutputEnabled;
    RoEndianType endianOutputType;
    RoImplicitTriggerOverride implicitTriggerOverride;
} RoEipConfig;

typedef struct RoModbusConfig
{
    kBool bufferEnabled;
} RoModbusConfig;

typedef struct RoProfinetConfig
{
    kIpAddress ipAddress;
    kIpAddress subnetMask;
    kIpAddress gateway;
    kString deviceName;
} RoProfinetConfig;

typedef struct RoPtpConfig
{
    k8u notUsed;
} RoPtpConfig;

typedef struct RoValueNamePair
{
    k32s value;
    const kChar* name;
} RoValueNamePair;

/* X(KIND, ELEMENT, OPTIONS, SOURCES): the kind table's rows in order, with the record's two lists. */
#define RO_ETHERNET_SOURCE_KINDS(X)                                                                              \
    X(RO_OUTPUT_SOURCE_VIDEO, "Videos", videoOptions, videoSources)                                              \
    X(RO_OUTPUT_SOURCE_RANGE, "Ranges", rangeOptions, rangeSources)                                              \
    X(RO_OUTPUT_SOURCE_PROFILE, "Profiles", profileOptions, profileSources)                                      \
    X(RO_OUTPUT_SOURCE_SURFACE, "Surfaces", surfaceOptions, surfaceSources)                                      \
    X(RO_OUTPUT_SOURCE_SECTION, "SurfaceSections", sectionOptions, sectionSources)                               \
    X(RO_OUTPUT_SOURCE_RANGE_INTENSITY, "RangeIntensities", rangeIntensityOptions, rangeIntensitySources)        \
    X(RO_OUTPUT_SOURCE_PROFILE_INTENSITY, "ProfileIntensities", profileIntensityOptions, profileIntensitySources) \
    X(RO_OUTPUT_SOURCE_SURFACE_INTENSITY, "SurfaceIntensities", surfaceIntensityOptions, surfaceIntensitySources) \
    X(RO_OUTPUT_SOURCE_SECTION_INTENSITY, "SurfaceSectionsIntensities", sectionIntensityOptions,                 \
      sectionIntensitySources)                                                                                   \
    X(RO_OUTPUT_SOURCE_MEASUREMENT, "Measurements", measurementOptions, measurementSources)                      \
    X(RO_OUTPUT_SOURCE_TRACHEID, "Tracheids", tracheidOptions, tracheidSources)                                  \
    X(RO_OUTPUT_SOURCE_EVENT, "Events", eventOptions, events)                                                    \
    X(RO_OUTPUT_SOURCE_FEATURE, "Features", featureOptions, featureSources)                                      \
    X(RO_OUTPUT_SOURCE_TOOLDATA, "ToolDataOutputs", toolDataOptions, toolDataSources)

#define RO_ETHERNET_SOURCE_KIND_COUNT 14

extern const RoValueNamePair g_EthernetOutputSourceTypeMap[RO_ETHERNET_SOURCE_KIND_COUNT];

typedef struct RoEthernetClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Ethernet" element last read */
    kArrayList videoOptions, videoSources;
    kArrayList rangeOptions, rangeSources;
    kArrayList rangeIntensityOptions, rangeIntensitySources;
    kArrayList profileOptions, profileSources;
    kArrayList profileIntensityOptions, profileIntensitySources;
    kArrayList surfaceIntensityOptions, surfaceIntensitySources;
    kArrayList surfaceOptions, surfaceSources;
    kArrayList sectionIntensityOptions, sectionIntensitySources; /* RoOutputCompositeSource */
    kArrayList sectionOptions, sectionSources;                   /* RoOutputCompositeSource */
    kArrayList measurementOptions, measurementSources;
    kArrayList eventOptions, events; /* k32s (RoEventType) */
    kArrayList tracheidOptions, tracheidSources;
    kArrayList featureOptions, featureSources;
    kArrayList toolDataOptions, toolDataSources;
    kBool timeoutEnabledAvail;
    kBool timeoutEnabled;
    k64f timeout;
    kBool outputUsed;
    RoEthernetProtocol protocol;
    RoEipConfig eip;
    RoModbusConfig modbus;
    RoAsciiConfig ascii;
    RoProfinetConfig profinet;
    RoPtpConfig ptp;
} RoEthernetClass;

RO_DECLARE_CLASS(RoEthernet, kObject)

kStatus RoEthernet_Construct(RoEthernet* ethernet, kObject sensor, kAlloc allocator);
kStatus RoEthernet_Init(RoEthernet ethernet, kType type, kObject sensor, kAlloc alloc);
kStatus RoEthernet_VRelease(RoEthernet ethernet);

kStatus RoEthernet_Read(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_Write(RoEthernet ethernet, kXml xml, kXmlItem item);
/* The parts of the read and the write. */
kStatus RoEthernet_ReadAscii(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_ReadEip(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_ReadModbus(RoEthernet ethernet, kXml xml, kXmlItem item);
/* A malformed address or a missing child: the failure, logged "%s: error %d reading Profinet configuration". */
kStatus RoEthernet_ReadProfinet(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_ReadPtp(RoEthernet ethernet, kXml xml, kXmlItem item);
/* The kinds' lists from the element last read. */
kStatus RoEthernet_ReadAllOutputConfig(RoEthernet ethernet);
kStatus RoEthernet_WriteAscii(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_WriteEip(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_WriteModbus(RoEthernet ethernet, kXml xml, kXmlItem item);
kStatus RoEthernet_WriteAllOutputConfig(RoEthernet ethernet, kXml xml, kXmlItem item);

/* A kind's lists (null for a kind without lists). */
kArrayList RoEthernet_OptionList(RoEthernet ethernet, RoOutputSource type);
kArrayList RoEthernet_SourceList(RoEthernet ethernet, RoOutputSource type);

/* A list text into a kind's list: kERROR_STATE for a kind without lists. */
kStatus RoEthernet_ParseOutputList(RoOutputSource type, const kChar* text, kArrayList list);
kStatus RoEthernet_ParseOutputOptionList(RoEthernet ethernet, RoOutputSource type, const kChar* text);
kStatus RoEthernet_ParseOutputSourceList(RoEthernet ethernet, RoOutputSource type, const kChar* text);
/* "id-dataSource" pieces joined by ","; pieces that do not parse are skipped. */
kStatus RoEthernet_ParseCompositeOptionList(const kChar* text, kArrayList list);
/* One piece of length characters: kERROR_PARAMETER when empty, kERROR_MALFORMED without "-" or a number. */
kStatus RoEthernet_ParseHelperComposite(const kChar* text, kSize length, RoOutputCompositeSource* value);
kBool RoEthernet_CheckCompositeSource(const RoOutputCompositeSource* optionList, kSize count,
                                      RoOutputCompositeSource value);

kSize RoEthernet_OptionCount(RoEthernet ethernet, RoOutputSource type);
k32u RoEthernet_OptionAt(RoEthernet ethernet, RoOutputSource type, kSize index);
kSize RoEthernet_SourceCount(RoEthernet ethernet, RoOutputSource type);
k32u RoEthernet_SourceAt(RoEthernet ethernet, RoOutputSource type, kSize index);
kStatus RoEthernet_AddSource(RoEthernet ethernet, RoOutputSource type, k32s sourceId);
kStatus RoEthernet_RemoveSource(RoEthernet ethernet, RoOutputSource type, kSize index);
kStatus RoEthernet_ClearSources(RoEthernet ethernet, RoOutputSource type);
kStatus RoEthernet_ClearAllSources(RoEthernet ethernet);

kSize RoEthernet_CompositeOptionCount(RoEthernet ethernet, RoOutputSource type);
RoOutputCompositeSource RoEthernet_CompositeOptionAt(RoEthernet ethernet, RoOutputSource type, kSize index);
kSize RoEthernet_CompositeSourceCount(RoEthernet ethernet, RoOutputSource type);
RoOutputCompositeSource RoEthernet_CompositeSourceAt(RoEthernet ethernet, RoOutputSource type, kSize index);
kStatus RoEthernet_AddCompositeSource(RoEthernet ethernet, RoOutputSource type, RoOutputCompositeSource option);
kStatus RoEthernet_RemoveCompositeSource(RoEthernet ethernet, RoOutputSource type, kSize index);

/* The events: no synchronisation. */
kSize RoEthernet_EventOptionCount(RoEthernet ethernet);
RoEventType RoEthernet_EventOptionAt(RoEthernet ethernet, kSize index);
kSize RoEthernet_EventCount(RoEthernet ethernet);
RoEventType RoEthernet_EventAt(RoEthernet ethernet, kSize index);
kStatus RoEthernet_AddEvent(RoEthernet ethernet, RoEventType type);
kStatus RoEthernet_RemoveEvent(RoEthernet ethernet, kSize index);
kStatus RoEthernet_ClearEvents(RoEthernet ethernet);

/* The PROFINET addresses, read only (sync first). */
const kIpAddress* RoEthernet_ProfinetIpAddress(RoEthernet ethernet);
const kIpAddress* RoEthernet_ProfinetSubnetMask(RoEthernet ethernet);
const kIpAddress* RoEthernet_ProfinetGateway(RoEthernet ethernet);

#define RO_ETHERNET_ACCESSORS(X)                                                                                 \
    X(RoEthernet, GET, RoEthernet_Protocol, RoEthernetProtocol, protocol)                                        \
    X(RoEthernet, USET, RoEthernet_SetProtocol, RoEthernetProtocol, protocol)                                    \
    X(RoEthernet, GET, RoEthernet_Timeout, k64f, timeout)                                                        \
    X(RoEthernet, VSET, RoEthernet_SetTimeout, k64f, timeout, (value >= 0.0) ? kOK : kERROR_PARAMETER)           \
    X(RoEthernet, GET, RoEthernet_TimeoutEnabled, kBool, timeoutEnabled)                                         \
    X(RoEthernet, USET, RoEthernet_EnableTimeout, kBool, timeoutEnabled)                                         \
    X(RoEthernet, GET, RoEthernet_TimeoutEnabledIsAvailable, kBool, timeoutEnabledAvail)                         \
    X(RoEthernet, GET, RoEthernet_AsciiOperation, RoAsciiOperation, ascii.operation)                             \
    X(RoEthernet, USET, RoEthernet_SetAsciiOperation, RoAsciiOperation, ascii.operation)                         \
    X(RoEthernet, GET, RoEthernet_AsciiControlPort, k32u, ascii.controlPort)                                     \
    X(RoEthernet, USET, RoEthernet_SetAsciiControlPort, k32u, ascii.controlPort)                                 \
    X(RoEthernet, GET, RoEthernet_AsciiHealthPort, k32u, ascii.healthPort)                                       \
    X(RoEthernet, USET, RoEthernet_SetAsciiHealthPort, k32u, ascii.healthPort)                                   \
    X(RoEthernet, GET, RoEthernet_AsciiDataPort, k32u, ascii.dataPort)                                           \
    X(RoEthernet, USET, RoEthernet_SetAsciiDataPort, k32u, ascii.dataPort)                                       \
    X(RoEthernet, TEXT, RoEthernet_AsciiDelimiter, const kChar*, ascii.delimiter)                                \
    X(RoEthernet, SETTEXT, RoEthernet_SetAsciiDelimiter, const kChar*, ascii.delimiter)                          \
    X(RoEthernet, TEXT, RoEthernet_AsciiTerminator, const kChar*, ascii.terminator)                              \
    X(RoEthernet, SETTEXT, RoEthernet_SetAsciiTerminator, const kChar*, ascii.terminator)                        \
    X(RoEthernet, TEXT, RoEthernet_AsciiInvalidValue, const kChar*, ascii.invalidValue)                          \
    X(RoEthernet, SETTEXT, RoEthernet_SetAsciiInvalidValue, const kChar*, ascii.invalidValue)                    \
    X(RoEthernet, TEXT, RoEthernet_AsciiCustomDataFormat, const kChar*, ascii.customFormat)                      \
    X(RoEthernet, SETTEXT, RoEthernet_SetAsciiCustomDataFormat, const kChar*, ascii.customFormat)                \
    X(RoEthernet, GET, RoEthernet_AsciiCustomFormatEnabled, kBool, ascii.customFormatEnabled)                    \
    X(RoEthernet, USET, RoEthernet_EnableAsciiCustomFormat, kBool, ascii.customFormatEnabled)                    \
    X(RoEthernet, GET, RoEthernet_AsciiStandardFormat, RoAsciiStandardFormatMode, ascii.standardFormatMode)      \
    X(RoEthernet, USET, RoEthernet_SetAsciiStandardFormat, RoAsciiStandardFormatMode, ascii.standardFormatMode)  \
    X(RoEthernet, GET, RoEthernet_EIPBufferingEnabled, kBool, eip.bufferEnabled)                                 \
    X(RoEthernet, USET, RoEthernet_SetEIPBufferingEnabled, kBool, eip.bufferEnabled)                             \
    X(RoEthernet, GET, RoEthernet_EIPImplicitOutputEnabled, kBool, eip.implicitOutputEnabled)                    \
    X(RoEthernet, USET, RoEthernet_SetEIPImplicitOutputEnabled, kBool, eip.implicitOutputEnabled)                \
    X(RoEthernet, GET, RoEthernet_EIPEndianOutputType, RoEndianType, eip.endianOutputType)                       \
    X(RoEthernet, USET, RoEthernet_SetEIPEndianOutputType, RoEndianType, eip.endianOutputType)                   \
    X(RoEthernet, GET, RoEthernet_EIPImplicitTriggerOverride, RoImplicitTriggerOverride,                         \
      eip.implicitTriggerOverride)                                                                               \
    X(RoEthernet, USET, RoEthernet_SetEIPImplicitTriggerOverride, RoImplicitTriggerOverride,                     \
      eip.implicitTriggerOverride)                                                                               \
    X(RoEthernet, GET, RoEthernet_ModbusBufferingEnabled, kBool, modbus.bufferEnabled)                           \
    X(RoEthernet, USET, RoEthernet_SetModbusBufferingEnabled, kBool, modbus.bufferEnabled)                       \
    X(RoEthernet, TEXT, RoEthernet_ProfinetDeviceName, const kChar*, profinet.deviceName)

RO_ETHERNET_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
