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

kInlineFx(void) xkArray1_CheckItemSize(kArray1 array, kSize itemSize)
{
    kArray1Class* obj = xkCastIn(xkARRAY1_X_PATH, kArray1, array);

    xkCheckIn(xkARRAY1_X_PATH, xkType_IsPointerCompatible(obj->itemType, itemSize));
}

/* Reports an item size other than the array's own (the AsT variants). */
kInlineFx(void) xkArray1_CheckItemSizeExact(kArray1 array, kSize itemSize)
{
    xkCheckIn(xkARRAY1_X_PATH, itemSize == xkCastIn(xkARRAY1_X_PATH, kArray1, array)->itemSize);
}

kEndHeader()

#endif
