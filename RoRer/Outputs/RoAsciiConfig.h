/*
 * RoAsciiConfig: the ASCII protocol settings of the Ethernet and serial outputs ("Ascii"), and the rows of
 * its text settings that both outputs read and write the same way. The Ethernet output adds the operation and
 * the three ports; the serial output leaves them 0.
 *
 * Read only inside a present "Ascii" (every text and "CustomFormatEnabled" required, "StandardFormatMode"
 * optional, kept when absent); written always, in the rows' order.
 */
#ifndef RO_RER_OUTPUTS_RO_ASCII_CONFIG_H
#define RO_RER_OUTPUTS_RO_ASCII_CONFIG_H

#include <RoRer/RoDef.h>
#include <Basis/Data/kString.h>

kBeginHeader()

typedef struct RoAsciiConfig
{
    RoAsciiOperation operation;
    k32u controlPort;
    k32u dataPort;
    k32u healthPort;
    kString customFormat;
    kBool customFormatEnabled;
    RoAsciiStandardFormatMode standardFormatMode;
    kString delimiter;
    kString terminator;
    kString invalidValue;
} RoAsciiConfig;

kEndHeader()

/* The text settings of the record at RECORD's field `ascii`, in reading and writing order (RoConfigRows.h). */
#define RO_ASCII_TEXT_ROWS(RECORD)                                                                               \
    RO_ROW(String, "Ascii/Delimiter", RECORD, ascii.delimiter),                                                  \
        RO_ROW(String, "Ascii/Terminator", RECORD, ascii.terminator),                                            \
        RO_ROW(String, "Ascii/InvalidValue", RECORD, ascii.invalidValue),                                        \
        RO_ROW(String, "Ascii/CustomDataFormat", RECORD, ascii.customFormat),                                    \
        RO_ROW(Bool, "Ascii/CustomFormatEnabled", RECORD, ascii.customFormatEnabled),                            \
        RO_ROW_OPTIONAL(I32s, "Ascii/StandardFormatMode", RECORD, ascii.standardFormatMode)

/* The texts of the record, created empty in the order customFormat, delimiter, invalidValue, terminator; as
   one checked step of an Init (kCheck). */
#define RO_ASCII_CONSTRUCT_TEXTS(ASCII, ALLOC)                                                                   \
    kCheck(kString_Construct(&(ASCII).customFormat, "", ALLOC));                                                 \
    kCheck(kString_Construct(&(ASCII).delimiter, "", ALLOC));                                                    \
    kCheck(kString_Construct(&(ASCII).invalidValue, "", ALLOC));                                                 \
    kCheck(kString_Construct(&(ASCII).terminator, "", ALLOC))

#define RO_ASCII_DESTROY_TEXTS(FIELD)                                                                            \
    RO_DESTROY(FIELD.customFormat), RO_DESTROY(FIELD.delimiter), RO_DESTROY(FIELD.invalidValue),                 \
        RO_DESTROY(FIELD.terminator)

#endif
