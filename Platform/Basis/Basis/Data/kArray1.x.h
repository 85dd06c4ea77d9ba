/* Internal record of the one-dimensional array and its verifying cast. */
#ifndef BASIS_K_ARRAY1_X_H
#define BASIS_K_ARRAY1_X_H

#define xkARRAY1_X_PATH "../../../Platform/Basis/Basis/Data/kArray1.x"

kBeginHeader()

typedef kObject kArray1;

typedef struct kArray1Class
{
    kObjectClass base;
    kAlloc valueAlloc;
    kType itemType;
    kSize itemSize;
    kSize allocSize;
    kPointer items;
    kSize length;
    kBool isAttached;
    kMemoryAlignment alignment;
} kArray1Class;

extern kExportData(kType) xxkArray1_type;

kDeclareCastFx(kArray1, kArray1Class, xkARRAY1_X_PATH)

kEndHeader()

#endif
