// The first byte of a kDat6Reader input chooses how the rest is read.
#ifndef FUZZ_KDAT6_READER_OPTIONS_H
#define FUZZ_KDAT6_READER_OPTIONS_H

#include <Basis/Io/kDat6Serializer.h>

enum : unsigned char
{
    optionWideSizes = 0x1, // 64-bit section sizes
    optionBigEndian = 0x2,
};

inline kStatus ApplyOptions(kSerializer serializer, unsigned char options)
{
    kCheck(kSerializer_SetSizeEncoding(serializer, (options & optionWideSizes) ? 8 : 4));
    return kSerializer_SetEndianness(serializer, (options & optionBigEndian) ? kENDIANNESS_BIG : kENDIANNESS_LITTLE);
}

#endif
