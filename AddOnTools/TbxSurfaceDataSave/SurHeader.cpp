/*
 * Fills the constant part of a Digital Surf header and streams the whole header out.
 * SurHeader_Init touches just the fields it names, so the caller zeroes the struct before it and
 * sets spacings, sizes and offsets after it, before SurHeader_Write. The field list drives both
 * the compile-time size check and the writes.
 */
#include "SurHeader.h"

#include <cstring>
#include <initializer_list>

namespace
{
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "header values are written in the machine's byte order");

#define SUR_FIELD_SIZE(TYPE, NAME, WIDTH) +sizeof(SurHeader::NAME)
// Expands to 12 + 2 + 2 + ... over the list. It catches a changed total, but not two fields
// swapped.
static_assert(SUR_SIGNATURE_SIZE SUR_HEADER_FIELDS(SUR_FIELD_SIZE) == SUR_HEADER_SIZE,
              "the header's fields fill its 512 bytes");
#undef SUR_FIELD_SIZE

void PutText(kChar* field, kSize width, const kChar* text)
{
    // strncpy zero-fills the rest: "mm" in 16 bytes leaves 14 zeros. A text of full width gets no
    // terminator.
    strncpy(field, text, width);
}
} // namespace

SurHeader* SurHeader_Init(SurHeader* header)
{
    header->signature = SUR_SIGNATURE;
    header->format = 0;
    header->objectCount = 1;
    header->versionNumber = 1;
    header->objectType = 2;
    header->materialCode = 1;
    header->acquisitionType = 10;
    header->rangeType = 0;
    header->specialPoints = 0;
    header->absoluteHeights = 1;
    header->gaugeResolution = 0.0f;
    header->bitsPerPoint = 16;
    header->xSpacing = header->ySpacing = header->zSpacing = 1.0f;
    header->xUnitRatio = header->yUnitRatio = header->zUnitRatio = 1.0f;

    PutText(header->xAxisName, sizeof(header->xAxisName), "X");
    PutText(header->yAxisName, sizeof(header->yAxisName), "Y");
    PutText(header->zAxisName, sizeof(header->zAxisName), "Z");
    // The width comes from a member because sizeof(unit) would give the pointer's size; all six
    // fields are 16 wide.
    for (kChar* unit : {header->xStepUnit, header->yStepUnit, header->zStepUnit, header->xLengthUnit,
                        header->yLengthUnit, header->zLengthUnit})
        PutText(unit, sizeof(header->xStepUnit), "mm");
    return header;
}

// One write per field; the values are in the machine's byte order, which is the file's (little-endian).
kStatus SurHeader_Write(const SurHeader* header, kStream stream)
{
    kCheck(kStream_Write(stream, header->signature, SUR_SIGNATURE_SIZE));
#define SUR_FIELD_WRITE(TYPE, NAME, WIDTH) kCheck(kStream_Write(stream, &header->NAME, sizeof(header->NAME)));
    SUR_HEADER_FIELDS(SUR_FIELD_WRITE)
#undef SUR_FIELD_WRITE
    return kOK;
}
