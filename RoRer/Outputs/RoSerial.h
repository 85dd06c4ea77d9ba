/*
 * RoSerial: the output's "Serial": the serial protocol among those offered, the measurements sent (among those
 * offered), the Selcom settings and the ASCII text settings (RoAsciiConfig without operation and ports).
 *
 * Lists are read and written through 8,192 characters. Getters sync (status ignored); setters only store and
 * mark. The protocol, Selcom rate and format setters check the value against the offered list fetched through
 * its synchronising getter, RoSerial_AddSource against the offered measurements as held: a value not offered
 * is kERROR (0), nothing changed. An option-at or source-at past its count calls the assertion hook and gives 0.
 */
#ifndef RO_RER_OUTPUTS_RO_SERIAL_H
#define RO_RER_OUTPUTS_RO_SERIAL_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Outputs/RoAsciiConfig.h>

/* Lays out the serial output's record and declares the calls that work on it: life cycle, XML
   transfer, source edits and generated accessors. Callers hold a plain kObject handle, which the
   functions cast to the record. The record keeps the chosen values next to the options offered for
   them, so a setter can compare the two. One macro list yields both the declarations and the
   definitions of the accessors, which keeps their signatures in step. Setters and source edits
   reach the sensor through the stored pointer in order to mark its configuration as modified. */
kBeginHeader()

typedef kObject RoSerial;

/* Embedded by value and without functions of its own: RoSerial_Init constructs its two lists and
   RoSerial_VRelease disposes of them. A list added here must be added to both. */
typedef struct RoSelcomConfig
{
    /* The row tables move this field as I32s, so its storage has to stay 32 bits wide. */
    RoSelcomFormat format;
    kArrayList formatOptions; /* k32u */
    k32u rate;
    kArrayList rateOptions; /* k32u */
    /* Set independently of dataScaleMax; the record keeps no order between the two. */
    k64f dataScaleMin;
    k64f dataScaleMax;
    /* Init gives it 3000; the other Selcom values start at zero. */
    k64u delay;
} RoSelcomConfig;

/* Init clears everything behind base by size, so a new member starts at zero without further code,
   but it must be plain data that may be overwritten with zero bytes. The base has to stay first,
   since the handle is cast to this struct. */
typedef struct RoSerialClass
{
    kObjectClass base;
    /* Borrowed: neither shared in Init nor released in VRelease, so the sensor must outlive this
       object. */
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Serial" element last read */
    /* Init selects RO_SERIAL_PROTOCOL_SENTREL while protocolOptions is still empty, so before the
       first read the value need not be among the options. */
    k32u protocol;                /* a RoSerialProtocol, held as its accessors take it */
    kArrayList protocolOptions;   /* k32u */
    kArrayList measurementOptions; /* k32u */
    /* Holds ids, in the order they were added, whereas removal goes by position: with 7 and 9
       selected, index 0 drops 7. */
    kArrayList measurementSources; /* k32u */
    /* False after construction. A read takes it from the "used" attribute, with 1 as the default,
       and no accessor exposes it. */
    kBool outputUsed;
    RoSelcomConfig selcom;
    RoAsciiConfig ascii;
} RoSerialClass;

RO_DECLARE_CLASS(RoSerial, kObject)

kStatus RoSerial_Construct(RoSerial* serial, kObject sensor, kAlloc allocator);
/* Expects raw memory that is not yet a valid object, which is why it casts without a type check;
   RoSerial_Construct supplies that memory. */
kStatus RoSerial_Init(RoSerial serial, kType type, kObject sensor, kAlloc alloc);
/* Registered in the release slot of the type, so it runs when the object is destroyed or when Init
   fails partway. */
kStatus RoSerial_VRelease(RoSerial serial);

/* Reading and writing both answer kERROR_PARAMETER for a handle that is refused. */
kStatus RoSerial_Read(RoSerial serial, kXml xml, kXmlItem item);
kStatus RoSerial_Write(RoSerial serial, kXml xml, kXmlItem item);

kStatus RoSerial_AddSource(RoSerial serial, k32u sourceId);
/* Later entries move down after a removal, so remove several from the highest index first: taking
   index 1 out of 4, 6, 8 leaves 8 at index 1. */
kStatus RoSerial_RemoveSource(RoSerial serial, kSize index);
kStatus RoSerial_ClearSources(RoSerial serial);

/* Each entry gives the accessor kind, function name, value type and field; a VSET entry adds a
   check that is written in terms of the setter's own object and value. With protocols 0 and 2
   offered, setting 1 fails that check and the field keeps its value. The selected sources have a
   count and an at accessor but no list getter, so changes to them go through the three source
   functions, which also mark the sensor. A new setting needs its entry here and its rows in the
   read and write tables. */
#define RO_SERIAL_ACCESSORS(X)                                                                                   \
    X(RoSerial, GET, RoSerial_ProtocolOptionList, kArrayList, protocolOptions)                                   \
    X(RoSerial, COUNT, RoSerial_ProtocolOptionCount, kSize, protocolOptions)                                     \
    X(RoSerial, AT, RoSerial_ProtocolOptionAt, k32u, protocolOptions)                                            \
    X(RoSerial, GET, RoSerial_Protocol, k32u, protocol)                                                          \
    X(RoSerial, VSET, RoSerial_SetProtocol, k32u, protocol,                                                      \
      RoCheck::OptionB(RoSerial_ProtocolOptionList(object), value))                                              \
    X(RoSerial, GET, RoSerial_OptionList, kArrayList, measurementOptions)                                        \
    X(RoSerial, COUNT, RoSerial_OptionCount, kSize, measurementOptions)                                          \
    X(RoSerial, AT, RoSerial_OptionAt, k32u, measurementOptions)                                                 \
    X(RoSerial, COUNT, RoSerial_SourceCount, kSize, measurementSources)                                          \
    X(RoSerial, AT, RoSerial_SourceAt, k32u, measurementSources)                                                 \
    X(RoSerial, GET, RoSerial_SelcomRateOptionList, kArrayList, selcom.rateOptions)                              \
    X(RoSerial, COUNT, RoSerial_SelcomRateOptionCount, kSize, selcom.rateOptions)                                \
    X(RoSerial, AT, RoSerial_SelcomRateOptionAt, k32u, selcom.rateOptions)                                       \
    X(RoSerial, GET, RoSerial_SelcomRate, k32u, selcom.rate)                                                     \
    X(RoSerial, VSET, RoSerial_SetSelcomRate, k32u, selcom.rate,                                                 \
      RoCheck::OptionB(RoSerial_SelcomRateOptionList(object), value))                                            \
    X(RoSerial, GET, RoSerial_SelcomFormatOptionList, kArrayList, selcom.formatOptions)                          \
    X(RoSerial, COUNT, RoSerial_SelcomFormatOptionCount, kSize, selcom.formatOptions)                            \
    X(RoSerial, AT, RoSerial_SelcomFormatOptionAt, RoSelcomFormat, selcom.formatOptions)                         \
    X(RoSerial, GET, RoSerial_SelcomFormat, RoSelcomFormat, selcom.format)                                       \
    X(RoSerial, VSET, RoSerial_SetSelcomFormat, RoSelcomFormat, selcom.format,                                   \
      RoCheck::OptionB(RoSerial_SelcomFormatOptionList(object), value))                                          \
    X(RoSerial, GET, RoSerial_SelcomDataScaleMin, k64f, selcom.dataScaleMin)                                     \
    X(RoSerial, USET, RoSerial_SetSelcomDataScaleMin, k64f, selcom.dataScaleMin)                                 \
    X(RoSerial, GET, RoSerial_SelcomDataScaleMax, k64f, selcom.dataScaleMax)                                     \
    X(RoSerial, USET, RoSerial_SetSelcomDataScaleMax, k64f, selcom.dataScaleMax)                                 \
    X(RoSerial, GET, RoSerial_SelcomDelay, k64u, selcom.delay)                                                   \
    X(RoSerial, USET, RoSerial_SetSelcomDelay, k64u, selcom.delay)                                               \
    X(RoSerial, TEXT, RoSerial_AsciiDelimiter, const kChar*, ascii.delimiter)                                    \
    X(RoSerial, SETTEXT, RoSerial_SetAsciiDelimiter, const kChar*, ascii.delimiter)                              \
    X(RoSerial, TEXT, RoSerial_AsciiTerminator, const kChar*, ascii.terminator)                                  \
    X(RoSerial, SETTEXT, RoSerial_SetAsciiTerminator, const kChar*, ascii.terminator)                            \
    X(RoSerial, TEXT, RoSerial_AsciiInvalidValue, const kChar*, ascii.invalidValue)                              \
    X(RoSerial, SETTEXT, RoSerial_SetAsciiInvalidValue, const kChar*, ascii.invalidValue)                        \
    X(RoSerial, TEXT, RoSerial_AsciiCustomDataFormat, const kChar*, ascii.customFormat)                          \
    X(RoSerial, SETTEXT, RoSerial_SetAsciiCustomDataFormat, const kChar*, ascii.customFormat)                    \
    X(RoSerial, GET, RoSerial_AsciiCustomFormatEnabled, kBool, ascii.customFormatEnabled)                        \
    X(RoSerial, USET, RoSerial_EnableAsciiCustomFormat, kBool, ascii.customFormatEnabled)                        \
    X(RoSerial, GET, RoSerial_AsciiStandardFormat, RoAsciiStandardFormatMode, ascii.standardFormatMode)          \
    X(RoSerial, USET, RoSerial_SetAsciiStandardFormat, RoAsciiStandardFormatMode, ascii.standardFormatMode)

RO_SERIAL_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
