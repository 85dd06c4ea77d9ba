/* Internal record of the growable list and its verifying cast. */
#ifndef BASIS_K_ARRAY_LIST_X_H
#define BASIS_K_ARRAY_LIST_X_H

#define xkARRAY_LIST_X_PATH "../../../Platform/Basis/Basis/Data/kArrayList.x"

kBeginHeader()

typedef struct kArrayListClass
{
    kObjectClass base;
    kType itemType;
    kSize itemSize;
    kSize allocSize; /* bytes allocated for items */
    kPointer items;
    kSize count;
    kSize capacity;
    kBool isAttached;
} kArrayListClass;

extern kExportData(kType) xxkArrayList_type;

kDeclareCastFx(kArrayList, kArrayListClass, xkARRAY_LIST_X_PATH)

/* Reports, once, an item size that does not fit the list's item type. */
kInlineFx(void) xkArrayList_CheckItemSize(kArrayListClass* obj, kSize itemSize)
{
    xkCheckIn(xkARRAY_LIST_X_PATH, xkType_IsPointerCompatible(obj->itemType, itemSize));
}

/* Reports an item size other than the list's own (the AsT variants). */
kInlineFx(void) xkArrayList_CheckItemSizeExact(kArrayListClass* obj, kSize itemSize)
{
    xkCheckIn(xkARRAY_LIST_X_PATH, itemSize == obj->itemSize);
}

kEndHeader()

#endif
