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

/* Object files: a file holding one stored object (the kdat6 form of the object, nothing before or after).
   The compression type and level are taken for the platform's signature; the object is stored as it is. */
kExportFx(kStatus) kDat6Serializer_SaveCompressed(kObject object, const kChar* path, k32s compressionType,
                                                  k32s compressionLevel);
/* Loads the object of an object file; only registered classes are built, and a file that holds no whole
   object fails with the read's status (a missing file kERROR_NOT_FOUND). */
kExportFx(kStatus) kLoad6(kObject* object, const kChar* path, kAlloc allocator);

kEndHeader()

#endif
