/* Lookups of what a type registered: its fields and enumerators in registration order, an enumerator
   by name or by value, and the value equality the platform applies to two values of a value type. */
#ifndef BASIS_TEST_K_TYPE_LOOKUP_H
#define BASIS_TEST_K_TYPE_LOOKUP_H

#include <Basis/Basis.h>

kBeginHeader()

kExportFx(kSize) BasisTest_FieldCount(kType type);
/* The field at index in registration order; null past the end. */
kExportFx(const kFieldInfo*) BasisTest_FieldAt(kType type, kSize index);
/* The first field of that name; null when there is none. */
kExportFx(const kFieldInfo*) BasisTest_FindField(kType type, const kChar* name);

kExportFx(kSize) BasisTest_EnumeratorCount(kType type);
kExportFx(const kEnumeratorInfo*) BasisTest_EnumeratorAt(kType type, kSize index);
/* The first enumerator, in registration order, with that name or that value; null when there is none. */
kExportFx(const kEnumeratorInfo*) BasisTest_FindEnumeratorByName(kType type, const kChar* name);
kExportFx(const kEnumeratorInfo*) BasisTest_FindEnumeratorByValue(kType type, k32s value);

/* Compares two values of a finalised value type through its VEquals operation (its own or the
   platform's); 0 for anything else. */
kExportFx(kBool) BasisTest_ValueEquals(kType type, const void* value, const void* other);

kEndHeader()

#endif
