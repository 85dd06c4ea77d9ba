/*
 * Reads a surface stored as a data tree: the whole object is loaded, its type checked, and sizes,
 * scale, offset and heights are taken from the root's children. The sizes the tree states are
 * compared with the real array before anything is allocated or copied. Scale and offset go
 * straight into the caller's record, so a failure can leave it half filled;
 * TbxSurfaceDataLoad_ReadSurfaceFile releases it then.
 */
#include "SurfaceReader.h"

#include <Basis/Data/kArray2.h>
#include <Basis/Io/kDat6Serializer.h>
#include <Cadence/CadenceLib.h>
#include <Cadence/kDataTree.h>
#include <RoApi/Object.h>

#include <cstring>

namespace
{
// Checks the "Data" child against the sizes the tree states: a kArray2 of k16s, height rows of width heights.
kStatus CheckHeights(kObject data, k32u width, k32u height)
{
    if (!kObject_Is(data, kTypeOf(kArray2)))
        return kERROR_FORMAT;

    // The type test above has to come first, since the kArray2 calls need an array.
    kArray2 array = data;
    if (kArray2_ItemType(array) != kTypeOf(k16s) || kArray2_Length(array, 0) != height ||
        kArray2_Length(array, 1) != width)
        return kERROR_FORMAT;
    return kOK;
}
} // namespace

kStatus TbxSurfaceDataLoad_ReadDataTreeFile(const kChar* path, RoSurface* surface)
{
    // Declared first and so destroyed last, after the objects loaded with its types.
    Ro::Object<CadenceLib> library; // keeps the data tree's type registered while the file is read
    Ro::Object<kObject> loaded;
    Ro::Object<kObject> data;
    k32u width = 0, height = 0, count = 0;
    k64f* const values[6] = {&surface->scale.x,  &surface->scale.y,  &surface->scale.z,
                             &surface->offset.x, &surface->offset.y, &surface->offset.z};
    const kChar* const names[6] = {"Scale\\x", "Scale\\y", "Scale\\z", "Offset\\x", "Offset\\y", "Offset\\z"};

    kCheck(CadenceLib_Construct(&library, kNULL));
    kCheck(kLoad6(&loaded, path, kNULL));
    if (!loaded.Get())
        return kERROR;
    if (!kObject_Is(loaded.Get(), kTypeOf(kDataTree)))
        return kERROR_FORMAT;

    kDataTreeItem root = kDataTree_Root(loaded.Get());
    if (!root)
        return kERROR;

    kCheck(kDataTree_Child32u(root, "Width", &width));
    kCheck(kDataTree_Child32u(root, "Height", &height));
    for (kSize i = 0; i < 6; ++i)
        kCheck(kDataTree_Child64f(root, names[i], values[i]));
    kCheck(kDataTree_ChildData(root, "Data", &data, kNULL));
    kCheck(CheckHeights(data.Get(), width, height));
    kCheck(RoSurface_PointCount(width, height, &count));

    surface->width = width;
    surface->length = height;
    kCheck(kMemAlloc((kSize)count * sizeof(k16s), &surface->heights));
    // The offset is computed as kSize, because row * width in bytes can pass 32 bits.
    for (k32u row = 0; row < height; ++row)
        memcpy(surface->heights + (kSize)row * width, kArray2_At(data.Get(), row, 0), (kSize)width * sizeof(k16s));
    return kOK;
}
