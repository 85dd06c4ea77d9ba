// The Digital Surf reader: a header checked against the file's size before anything is allocated, then the
// heights read into a new array that replaces the element's.
#include "SurHeader.h"

#include <TbxTopoGeomLib/TbxElementSurf.h>

#include <Basis/Io/kFile.h>

kType xxTbxElementSurf_type = kNULL;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "heights are read as they lie in the file");

namespace
{
struct TbxElementSurfClass
{
    kObjectClass base;
    kArray2 heightmap; // k16s, lines x points per line; null before a load
    kPoint3d64f scale;
    kPoint3d64f offset;
};

kDeclareCastFx(TbxElementSurf, TbxElementSurfClass, "../../../Platform/TbxTopoGeom/include/TbxTopoGeomLib/TbxElementSurf.h")

// The element's record; null for a null handle (quietly) and for another object (reported).
TbxElementSurfClass* RecordOf(TbxElementSurf element)
{
    return element ? kCast(TbxElementSurf, element) : nullptr;
}

kStatus TbxElementSurf_VRelease(TbxElementSurf element)
{
    kObject_Destroy(kCast(TbxElementSurf, element)->heightmap);
    return kObject_VRelease(element);
}

// Reads the file's heights into a new array of the element's allocator.
kStatus ReadHeights(const kChar* path, kAlloc alloc, TopoGeom::SurLayout& layout, kArray2* heights)
{
    kFile file = kNULL;
    kArray2 array = kNULL;
    kByte header[TopoGeom::SurHeaderSize];

    kCheck(kFile_Construct(&file, path, kFILE_MODE_READ, kNULL));
    kStatus status = kStream_Read(file, header, sizeof(header));
    if (kSuccess(status))
        status = TopoGeom::ReadSurHeader(header, kFile_Length(file), layout);
    if (kSuccess(status))
        status = kStream_Seek(file, (k64s)layout.dataOffset, kSEEK_ORIGIN_BEGIN);
    if (kSuccess(status))
        status = kArray2_Construct(&array, kTypeOf(k16s), layout.rows, layout.columns, alloc);
    if (kSuccess(status))
        status = kStream_Read(file, kArray2_Data(array), kArray2_DataSize(array));
    kObject_Destroy(file);

    if (!kSuccess(status))
    {
        kObject_Destroy(array);
        return status == kERROR_INCOMPLETE ? kERROR_FORMAT : status;
    }
    *heights = array;
    return kOK;
}
} // namespace

namespace TopoGeom
{
kStatus RegisterElementSurf(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxTbxElementSurf_type, "TbxElementSurf", xxkObject_type, "kObject",
                               sizeof(TbxElementSurfClass)));
    return xkType_AddVMethod(xxTbxElementSurf_type, 0, (kFunction)TbxElementSurf_VRelease, "VRelease");
}
} // namespace TopoGeom

kStatus TbxElementSurf_Construct(TbxElementSurf* element, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    TbxElementSurfClass* obj = kNULL;

    if (!element)
        return kERROR_PARAMETER;
    kCheck(kAlloc_GetObject(alloc, xxTbxElementSurf_type, &obj));
    kObject_Init(obj, xxTbxElementSurf_type, alloc);
    obj->heightmap = kNULL;
    obj->scale = {0, 0, 0};
    obj->offset = {0, 0, 0};
    *element = obj;
    return kOK;
}

kStatus TbxElementSurf_Load(TbxElementSurf element, const kChar* path, k32s flags)
{
    TbxElementSurfClass* obj = RecordOf(element);
    TopoGeom::SurLayout layout;
    kArray2 heights = kNULL;

    if (!obj || !path || flags != 0)
        return kERROR_PARAMETER;
    if (!kFile_Exists(path))
        return kERROR_NOT_FOUND;

    kCheck(ReadHeights(path, kObject_Alloc(element), layout, &heights));
    kObject_Destroy(obj->heightmap);
    obj->heightmap = heights;
    obj->scale = layout.scale;
    obj->offset = layout.offset;
    return kOK;
}

kPoint3d64f TbxElementSurf_Scale(TbxElementSurf element)
{
    TbxElementSurfClass* obj = RecordOf(element);
    return obj ? obj->scale : kPoint3d64f{0, 0, 0};
}

kPoint3d64f TbxElementSurf_OffsetUnmoved(TbxElementSurf element)
{
    TbxElementSurfClass* obj = RecordOf(element);
    return obj ? obj->offset : kPoint3d64f{0, 0, 0};
}

kArray2 TbxElementSurf_Heightmap(TbxElementSurf element, k32s form)
{
    TbxElementSurfClass* obj = RecordOf(element);
    return (obj && form == 1) ? obj->heightmap : kNULL;
}
