/* Internal record of the hash map and its verifying cast. */
#ifndef BASIS_K_MAP_X_H
#define BASIS_K_MAP_X_H

#define xkMAP_X_PATH "../../../Platform/Basis/Basis/Data/kMap.x"

kBeginHeader()

/* The address of an item record; its key and value lie at the map's field offsets from it. */
typedef kPointer kMapItem;

/* Where a field lies in an item record, and its type. */
typedef struct xkStructField
{
    kType type;
    kSize offset;
    kSize count;
    kSize typeSize;
    kSize fieldSize;
} xkStructField;

typedef kBool (*xkMapEqualsFx)(kType type, const void* a, const void* b);
typedef kSize (*xkMapHashFx)(kType type, const void* key);

typedef struct kMapClass
{
    kObjectClass base;
    kPointer blocks;
    kPointer free;      /* item records kept for reuse */
    kMapItem* buckets;
    kSize bucketCount;
    kSize count;
    kSize capacity;
    xkStructField keyField;
    xkStructField valueField;
    kSize itemSize;
    xkMapEqualsFx equalsFx;
    xkMapHashFx hashFx;
    kPointer collectionItem; /* first and last items in insertion order */
} kMapClass;

extern kExportData(kType) xxkMap_type;

kDeclareCastFx(kMap, kMapClass, xkMAP_X_PATH)

kInlineFx(void) xkMap_CheckKeySize(kMap map, kSize keySize)
{
    kMapClass* obj = xkCastIn(xkMAP_X_PATH, kMap, map);

    xkCheckIn(xkMAP_X_PATH, xkType_IsPointerCompatible(obj->keyField.type, keySize));
}

kInlineFx(void) xkMap_CheckValueSize(kMap map, kSize valueSize)
{
    kMapClass* obj = xkCastIn(xkMAP_X_PATH, kMap, map);

    xkCheckIn(xkMAP_X_PATH, xkType_IsPointerCompatible(obj->valueField.type, valueSize));
}

kEndHeader()

#endif
