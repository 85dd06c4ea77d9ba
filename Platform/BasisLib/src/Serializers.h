// Internal parts of the platform's serializers: the kdat6 class, and the helpers with which the
// containers' kdat6 versions write and read their item types and items.
#ifndef BASIS_LIB_SERIALIZERS_H
#define BASIS_LIB_SERIALIZERS_H

#include <Basis/Io/kDat6Serializer.h>

namespace BasisLib
{
kStatus RegisterDat6SerializerType(kAssembly assembly);

// Bytes that reads can still take: what is left of the innermost section, and no more than the stream
// holds when it knows its end.
k64u ReadableBytes(kSerializer serializer);

// Registers the type's "kdat6" version with its write and read functions.
kStatus AddDat6Version(kType type, const kChar* guid, kSerializerObjectSerializeFx write,
                       kSerializerObjectDeserializeFx read);

// A type name: a one-byte length and the characters. Reading finds the type among the registered ones
// (kERROR_NOT_FOUND when none has the name).
kStatus WriteTypeName(kSerializer serializer, kType type);
kStatus ReadTypeName(kSerializer serializer, kType* type);

// Whether items of the type can travel: objects, and values made of numbers and texts
// (kERROR_UNSUPPORTED for addresses and values holding handles).
kStatus CheckItemType(kType type);
// kERROR_FORMAT when count items of the type cannot fit in what is left of the current section, so
// nothing is allocated for a count that the data cannot hold.
kStatus CheckItemCount(kSerializer serializer, kType type, k64u count);
// Items by value: numbers in the serializer's byte order, field by field; objects as nested objects.
kStatus WriteItems(kSerializer serializer, kType type, const void* items, kSize count);
// Reads into zeroed items. An object of a type other than the item type fails with kERROR_FORMAT;
// objects read before a failure stay in the items for the caller to dispose.
kStatus ReadItems(kSerializer serializer, kType type, void* items, kSize count, kAlloc allocator);
} // namespace BasisLib

#endif
