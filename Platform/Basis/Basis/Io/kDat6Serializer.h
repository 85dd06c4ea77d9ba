/*
 * kDat6Serializer: the platform's general object format. An object is written as a type reference
 * (its class name and the guid of its "kdat6" serialization version, or a dictionary id once the
 * dictionary is on), then its body in a sized section written by the version's serialize function.
 * Lists, arrays, images and texts have versions of their own. A reader accepts only registered
 * classes with a matching version, and the types a container expects.
 */
#ifndef BASIS_IO_K_DAT6_SERIALIZER_H
#define BASIS_IO_K_DAT6_SERIALIZER_H

#include <Basis/Io/kSerializer.h>

kBeginHeader()

typedef kSerializer kDat6Serializer;

extern kExportData(kType) xxkDat6Serializer_type;

/* The format name and version of the serializer and of the platform's own "kdat6" versions. */
#define kDAT6_FORMAT "kdat6"
#define kDAT6_FORMAT_VERSION "6.0.0.0"

kExportFx(kStatus) kDat6Serializer_Construct(kDat6Serializer* serializer, kStream stream, kAlloc allocator);
/* With the dictionary on, a type is written by name once and then by a number. Writer and reader must
   agree; Reset forgets the dictionary. */
kExportFx(kStatus) kDat6Serializer_EnableDictionary(kDat6Serializer serializer, kBool enable);

kEndHeader()

#endif
