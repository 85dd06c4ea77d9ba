/* Internal record of the two-dimensional array and its verifying cast. */
#ifndef BASIS_K_ARRAY2_X_H
#define BASIS_K_ARRAY2_X_H

/* Holds the state that the kArray2 accessors read through the cast, plus the item size check their
   typed variants run first. */
#define xkARRAY2_X_PATH "../../../Platform/Basis/Basis/Data/kArray2.x"

kBeginHeader()

typedef kObject kArray2;

typedef struct kArray2Class
{
    kObjectClass base;
    kAlloc valueAlloc;
    kType itemType;
    kSize itemSize;
    kSize allocSize;
    kPointer items;
    /* Only the column count scales an index: with 4 columns, item (2, 1) is number 2 * 4 + 1 = 9. */
    kSize length[2]; /* rows, columns */
    kBool isAttached;
    kMemoryAlignment alignment;
} kArray2Class;

extern kExportData(kType) xxkArray2_type;

kDeclareCastFx(kArray2, kArray2Class, xkARRAY2_X_PATH)

kInlineFx(void) xkArray2_CheckItemSize(kArray2 array, kSize itemSize)
{
    kArray2Class* obj = xkCastIn(xkARRAY2_X_PATH, kArray2, array);

    /* Returns no result, so the typed accessors go on to compute the address even after a
       mismatch. */
    xkCheckIn(xkARRAY2_X_PATH, xkType_IsPointerCompatible(obj->itemType, itemSize));
}

kEndHeader()

#endif
