/*
 * The 512-byte header of a Digital Surf file as the writer fills it. The signature refers to its text;
 * every other field holds its value as the file stores it (little-endian, texts zero-padded to their
 * width). SUR_HEADER_FIELDS lists them in file order: type, name, and the array width of a text or
 * reserved block (empty for a single value).
 */
#ifndef SUR_HEADER_H
#define SUR_HEADER_H

#include <Basis/Basis.h>
#include <Basis/Io/kStream.h>

/* Twelve characters with the space. The literal's terminating zero is a thirteenth byte that must
   stay out of the file, so the length to write comes from SUR_SIGNATURE_SIZE and not from sizeof. */
#define SUR_SIGNATURE "DIGITAL SURF"
/* Has to be changed together with the text above. The size check in SurHeader.cpp adds this number
   to the field sizes, but nothing compares it with the literal's real length. A larger value would
   shift every field after the signature and read past the text. */
#define SUR_SIGNATURE_SIZE 12
/* Bytes in the file, not sizeof(SurHeader). The struct holds a pointer in place of the 12
   signature characters, and the compiler pads it, so this number must not be used to allocate,
   clear or copy a SurHeader; use sizeof for that. */
#define SUR_HEADER_SIZE 512

/* The order here is the file layout: an entry's offset is 12 plus the sizes of the entries before
   it. So format lies at 12, gaugeResolution at 90, bitsPerPoint at 98, pointsPerLine at 108 and
   tStepUnit at 499, ending at 512. Moving an entry moves its bytes in the file without any compile
   error when the total stays the same. A new entry has to take its bytes from an existing block,
   or the sum exceeds 512 and the build stops. The third argument is left empty for single values,
   but its comma is still needed because X takes three arguments. */
#define SUR_HEADER_FIELDS(X)                                                                                  \
    X(k16u, format, )                                                                                         \
    X(k16u, objectCount, )                                                                                    \
    X(k16u, versionNumber, )                                                                                  \
    X(k16u, objectType, )                                                                                     \
    X(kChar, objectName, [30])                                                                                \
    X(kChar, operatorName, [30])                                                                              \
    X(k16u, materialCode, )                                                                                   \
    X(k16u, acquisitionType, )                                                                                \
    X(k16u, rangeType, )                                                                                      \
    X(k16u, specialPoints, )                                                                                  \
    X(k16u, absoluteHeights, )                                                                                \
    X(k32f, gaugeResolution, )                                                                                \
    X(kByte, reserved, [4])                                                                                   \
    X(k16u, bitsPerPoint, )                                                                                   \
    X(k32s, zMin, )                                                                                           \
    X(k32s, zMax, )                                                                                           \
    X(k32u, pointsPerLine, )                                                                                  \
    X(k32u, lineCount, )                                                                                      \
    X(k32u, totalPoints, )                                                                                    \
    X(k32f, xSpacing, )                                                                                       \
    X(k32f, ySpacing, )                                                                                       \
    X(k32f, zSpacing, )                                                                                       \
    X(kChar, xAxisName, [16])                                                                                 \
    X(kChar, yAxisName, [16])                                                                                 \
    X(kChar, zAxisName, [16])                                                                                 \
    X(kChar, xStepUnit, [16])                                                                                 \
    X(kChar, yStepUnit, [16])                                                                                 \
    X(kChar, zStepUnit, [16])                                                                                 \
    X(kChar, xLengthUnit, [16])                                                                               \
    X(kChar, yLengthUnit, [16])                                                                               \
    X(kChar, zLengthUnit, [16])                                                                               \
    X(k32f, xUnitRatio, )                                                                                     \
    X(k32f, yUnitRatio, )                                                                                     \
    X(k32f, zUnitRatio, )                                                                                     \
    X(k16u, imprint, )                                                                                        \
    X(k16u, inversion, )                                                                                      \
    X(k16u, levelling, )                                                                                      \
    X(kByte, obsolete, [12])                                                                                  \
    X(k16u, seconds, )                                                                                        \
    X(k16u, minutes, )                                                                                        \
    X(k16u, hours, )                                                                                          \
    X(k16u, day, )                                                                                            \
    X(k16u, month, )                                                                                          \
    X(k16u, year, )                                                                                           \
    X(k16u, dayOfWeek, )                                                                                      \
    X(k32f, measurementDuration, )                                                                            \
    X(k32u, unused, )                                                                                         \
    X(kByte, obsolete2, [6])                                                                                  \
    X(k16u, commentSize, )                                                                                    \
    X(k16u, privateZoneSize, )                                                                                \
    X(kByte, clientZone, [128])                                                                               \
    X(k32f, xOffset, )                                                                                        \
    X(k32f, yOffset, )                                                                                        \
    X(k32f, zOffset, )                                                                                        \
    X(k32f, tSpacing, )                                                                                       \
    X(k32f, tOffset, )                                                                                        \
    X(kChar, tAxisName, [13])                                                                                 \
    X(kChar, tStepUnit, [13])

/* Turns an entry into a member declaration: X(k16u, format, ) becomes "k16u format;" and X(kChar,
   objectName, [30]) becomes "kChar objectName [30];". The width carries its own brackets so that
   an empty one yields a plain value and not an array. */
#define SUR_HEADER_FIELD(TYPE, NAME, WIDTH) TYPE NAME WIDTH;

/* The memory layout differs from the file's, so the struct can't be written as one block. The file
   has gaugeResolution at offset 90, which is no multiple of 4, so the compiler usually inserts two
   bytes before it here, and again before zMin. Writing member by member leaves those padding bytes
   out. Because the members come from the same list as the writes, a field added there is declared,
   counted and written without further edits. */
typedef struct SurHeader
{
    /* Kept outside the list because SurHeader_Write has to write the characters it points to,
       while a list entry is written from its own address and would put the pointer's bytes into
       the file. SurHeader_Init points it at a string literal, so there is nothing to free and
       copies of the struct may share it. Zeroing the struct clears it, so SurHeader_Init has to
       come after the zeroing. */
    const kChar* signature;
    /* Declares the 500 bytes that follow the signature in the file. Values that SurHeader_Init
       doesn't set, such as zMin, zMax, pointsPerLine, lineCount, totalPoints and the offsets, are
       written as they stand, with no check that they agree with each other. */
    SUR_HEADER_FIELDS(SUR_HEADER_FIELD)
} SurHeader;

#undef SUR_HEADER_FIELD

/* Puts the fixed values into a zeroed header: signature, byte order 0, one object, version 1, object
   type 2 (surface), material code 1, acquisition type 10, absolute heights 1, 16 bits per point, spacings
   and unit ratios 1.0, axis names "X", "Y", "Z", every unit "mm"; everything else stays zero. */
SurHeader* SurHeader_Init(SurHeader* header);

/* Writes the header field by field in file order, SUR_HEADER_SIZE bytes in all. */
kStatus SurHeader_Write(const SurHeader* header, kStream stream);

#endif
