/* kArray2: a two-dimensional array of items held by value, row-major and contiguous. */
#ifndef BASIS_K_ARRAY2_H
#define BASIS_K_ARRAY2_H

#define xkARRAY2_PATH "../../../Platform/Basis/Basis/Data/kArray2"

#include <Basis/Basis.h>
#include <Basis/Data/kArray2.x.h>

kBeginHeader()

/* A zero-filled array of length0 rows and length1 columns; a null allocator means the application allocator. */
kExportFx(kStatus) kArray2_Construct(kArray2* array, kType itemType, kSize length0, kSize length1, kAlloc allocator);
kExportFx(kStatus) kArray2_Allocate(kArray2 array, kType itemType, kSize length0, kSize length1);
/* Uses the caller's items (length0 rows of length1 items, no gap) from now on; the array never frees them. */
kExportFx(kStatus) kArray2_Attach(kArray2 array, void* items, kType itemType, kSize length0, kSize length1);
kExportFx(kStatus) kArray2_Zero(kArray2 array);

/* Rows (0) or columns (1); a dimension above 1 is reported and has length 0 (there is no such field
   to read). */
kInlineFx(kSize) kArray2_Length(kArray2 array, kSize dimension)
{
    kArray2Class* obj = xkCastIn(xkARRAY2_PATH, kArray2, array);

    xkCheckIn(xkARRAY2_PATH, dimension <= 1);
    return (dimension <= 1) ? obj->length[dimension] : 0;
}

kInlineFx(kSize) kArray2_Count(kArray2 array)
{
    kArray2Class* obj = xkCastIn(xkARRAY2_PATH, kArray2, array);

    return obj->length[0] * obj->length[1];
}

kInlineFx(kType) kArray2_ItemType(kArray2 array)
{
    return xkCastIn(xkARRAY2_PATH, kArray2, array)->itemType;
}

kInlineFx(kSize) kArray2_ItemSize(kArray2 array)
{
    return xkCastIn(xkARRAY2_PATH, kArray2, array)->itemSize;
}

kInlineFx(kPointer) kArray2_Data(kArray2 array)
{
    return xkCastIn(xkARRAY2_PATH, kArray2, array)->items;
}

kInlineFx(kSize) kArray2_DataSize(kArray2 array)
{
    kArray2Class* obj = xkCastIn(xkARRAY2_PATH, kArray2, array);

    return obj->length[0] * obj->length[1] * obj->itemSize;
}

/* Address of the item at (index0, index1); no check. */
kInlineFx(kPointer) kArray2_DataAt(kArray2 array, kSSize index0, kSSize index1)
{
    kArray2Class* obj = xkCastIn(xkARRAY2_PATH, kArray2, array);

    return kPointer_ItemOffset(obj->items, index0 * (kSSize)obj->length[1] + index1, obj->itemSize);
}

/* Address of the item; a row and a column past their lengths are each reported, then computed anyway. */
kInlineFx(kPointer) kArray2_At(kArray2 array, kSize index0, kSize index1)
{
    kArray2Class* obj = xkCastIn(xkARRAY2_PATH, kArray2, array);

    xkCheckIn(xkARRAY2_PATH, index0 < obj->length[0]);
    xkCheckIn(xkARRAY2_PATH, index1 < obj->length[1]);
    return kArray2_DataAt(array, (kSSize)index0, (kSSize)index1);
}

kInlineFx(kPointer) xkArray2_DataT(kArray2 array, kSize itemSize)
{
    xkArray2_CheckItemSize(array, itemSize);
    return kArray2_Data(array);
}

kInlineFx(kPointer) xkArray2_AtT(kArray2 array, kSize index0, kSize index1, kSize itemSize)
{
    xkArray2_CheckItemSize(array, itemSize);
    return kArray2_At(array, index0, index1);
}

kInlineFx(kPointer) xkArray2_DataAtT(kArray2 array, kSSize index0, kSSize index1, kSize itemSize)
{
    xkArray2_CheckItemSize(array, itemSize);
    return kArray2_DataAt(array, index0, index1);
}

#define kArray2_DataT(ARRAY, TYPE) ((TYPE*)xkArray2_DataT(ARRAY, sizeof(TYPE)))
#define kArray2_AtT(ARRAY, INDEX0, INDEX1, TYPE) ((TYPE*)xkArray2_AtT(ARRAY, INDEX0, INDEX1, sizeof(TYPE)))
#define kArray2_DataAtT(ARRAY, INDEX0, INDEX1, TYPE) ((TYPE*)xkArray2_DataAtT(ARRAY, INDEX0, INDEX1, sizeof(TYPE)))

kEndHeader()

#endif
