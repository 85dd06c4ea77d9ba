// The load tool's frame: the file chosen or next in turn read into the kept surface, which goes out with its
// region, "Sync" and "Status".
#include "TbxSurfaceDataLoad.h"

#include "FileList.h"
#include "SurfaceReader.h"

#include <Basis/Io/kFile.h>
#include <Basis/Io/kPath.h>
#include <RoApi/Object.h>
#include <TbxHelperLib/ThlOutput.h>
#include <TbxTopoGeomLib/TbxElementSurf.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <cfloat>
#include <cstring>

using SurfaceDataLoad::FileList;

namespace
{
const kChar* const toolName = "SurfaceDataLoad";

// A Digital Surf file through the geometry engine: its heights (rows x columns), scale and offset; no
// intensity.
kStatus LoadDigitalSurf(const kChar* path, RoSurface* surface)
{
    Ro::Object<TbxElementSurf> element;
    k32u count = 0;

    kCheck(TbxElementSurf_Construct(&element, kNULL));
    kCheck(TbxElementSurf_Load(element.Get(), path, 0));

    kArray2 heightmap = TbxElementSurf_Heightmap(element.Get(), 1);
    // The heights are copied below as 16-bit values, so an array of another item type is refused.
    if (!heightmap || kArray2_ItemType(heightmap) != kTypeOf(k16s))
        return kERROR_FORMAT;

    const kSize length = kArray2_Length(heightmap, 0), width = kArray2_Length(heightmap, 1);
    // Gives the count for both the allocation and the copy, and refuses a grid too large for 32
    // bits before any buffer exists.
    kCheck(RoSurface_PointCount(width, length, &count));
    surface->scale = TbxElementSurf_Scale(element.Get());
    surface->offset = TbxElementSurf_OffsetUnmoved(element.Get());
    surface->width = (k32u)width;
    surface->length = (k32u)length;
    kCheck(kMemAlloc((kSize)count * sizeof(k16s), &surface->heights));
    memcpy(surface->heights, kArray2_Data(heightmap), (kSize)count * sizeof(k16s));
    return kOK;
}

kStatus LoadFile(const kChar* path, RoSurface* surface)
{
    kChar extension[64];

    kCheck(kPath_Extension(path, extension, sizeof(extension)));
    // Case is ignored, so "SUR" is taken as well. Other extensions go to the surface reader, which
    // tells its two forms apart by content and empties the record itself.
    if (kStrCompareLower(extension, "sur") != 0)
        return TbxSurfaceDataLoad_ReadSurfaceFile(path, surface);

    surface->Release();
    kStatus status = LoadDigitalSurf(path, surface);
    if (!kSuccess(status))
        surface->Release();
    return status;
}

// Reads the file of the frame into the kept surface and, replaying continuously, moves to the next file.
kStatus LoadFrame(TbxTool tool, TbxSurfaceDataLoadClass* obj, k64f* sync)
{
    kChar path[TBX_SURFACE_DATA_LOAD_PATH_CAPACITY];
    const bool continuously = obj->mode == TBX_SURFACE_DATA_LOAD_CONTINUOUSLY;

    // The outcome of copying the folder at start; without a complete folder no path can be built.
    kCheck(obj->folderStatus);
    // A position the list no longer holds (files were removed) starts the replay over.
    if (continuously && FileList(obj->folderPath).At(obj->fileIndex)[0] == '\0')
        obj->fileIndex = 0;

    // The sync number is taken from the name before the file is read, so it is set even if the
    // load then fails.
    kCheck(TbxSurfaceDataLoad_SelectFile(tool, obj->fileIndex, sync, path, sizeof(path)));
    if (!kFile_Exists(path))
    {
        kCheck(TbxLogf("%s: %s: %s", toolName, "File not found", path));
        return kERROR_NOT_FOUND;
    }
    // A failure returns here, before the index moves on, so a continuous replay tries the same
    // file again on the next frame.
    kCheck(LoadFile(path, &obj->surface));

    if (continuously)
    {
        // The folder is listed afresh, so files added or removed since the last frame count. With
        // three files the index runs 0, 1, 2 and back to 0.
        const FileList list(obj->folderPath);
        obj->fileIndex = (obj->fileIndex + 1 < 0 || obj->fileIndex + 1 >= list.Count()) ? 0 : obj->fileIndex + 1;
        kCheck(kLogf("Current file number using autoincrement: %d", obj->fileIndex));
    }
    return kOK;
}

// The space the surface's grid and its whole 16-bit height range cover.
TbxRegion3d64f RegionOf(const RoSurface& surface)
{
    // The heights are centred on the offset: with a z scale of 0.01 and offset 0 the box starts at
    // -327.67 and is 655.35 high.
    return {surface.offset.x,
            surface.offset.y,
            surface.offset.z - surface.scale.z * 32767,
            surface.width * surface.scale.x,
            surface.length * surface.scale.y,
            surface.scale.z * 65535,
            0};
}

// Loads if needed, then sends the surface, records its region and sends the sync number. The
// region is set only after the surface went out, so a failed frame leaves the one before in place.
kStatus OutputFrame(TbxTool tool, TbxInputItem item, TbxToolOutput output, k64f* sync)
{
    TbxSurfaceDataLoadClass* obj = kCast(TbxSurfaceDataLoad, tool);

    // Replaying by name, a kept surface is sent again without reading the disk.
    if (obj->surface.IsEmpty() || obj->mode != TBX_SURFACE_DATA_LOAD_BY_NAME)
        kCheck(LoadFrame(tool, obj, sync));

    kCheck(TbxSurfaceDataLoad_OutputSurface(item, &obj->surface, output));
    obj->region = RegionOf(obj->surface);
    return ThlSendFeaturePoint(output, 1, *sync, 0, 0);
}
} // namespace

// A missing input is returned as an error. A failure to load or send is reported through the
// outputs instead, and the frame itself counts as processed.
kStatus TbxSurfaceDataLoad_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceDataLoadClass* obj = kCast(TbxSurfaceDataLoad, tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    // This value goes out as "Sync" unless TbxSurfaceDataLoad_SelectFile runs in this frame and
    // finds a number in the name.
    k64f sync = -DBL_MAX;

    if (!item)
        return kERROR_PARAMETER;

    kStatus status = OutputFrame(tool, item, output, &sync);
    if (!kSuccess(status))
    {
        // An empty surface of 0 by 0 takes the place of the data at output 2.
        RvSurfaceMsg empty = kNULL;
        TbxToolOutput_InitSurfaceAt(output, 2, 0, 0, &empty);
    }
    // "Status" is 1 for success and otherwise the error code itself, as a number.
    ThlOutputValue(tool, 0, kSuccess(status) ? 1.0 : (k64f)status, kTRUE, output);
    return kOK;
}

kStatus TbxSurfaceDataLoad_SelectFile(TbxTool tool, k32s index, k64f* sync, kChar* path, kSize capacity)
{
    TbxSurfaceDataLoadClass* obj = kCast(TbxSurfaceDataLoad, tool);
    const FileList list(obj->folderPath);
    // The text belongs to the list, which therefore has to live until the path is built. An index
    // outside the list gives an empty name, and the path then ends in "/".
    const kChar* name = list.At(index);
    k32s number = 0;

    // The caller may pass no sync; a name without a usable number leaves the caller's value alone.
    if (sync && SurfaceDataLoad::SyncNumber(name, &number))
        *sync = number;

    kCheck(kStrCopy(path, capacity, obj->folderPath));
    kCheck(kStrCat(path, capacity, "/"));
    kCheck(kStrCat(path, capacity, name));
    // A failure to log is returned as well, so the caller then does not go on to the file.
    return kLogf("%s: File selected: %s", toolName, path);
}

kStatus TbxSurfaceDataLoad_OutputSurface(TbxInputItem item, const RoSurface* surface, TbxToolOutput output)
{
    Ro::Object<kArray2> heights, intensity;

    kCheck(kArray2_Construct(&heights, kTypeOf(k16s), 0, 0, kNULL));
    // The array only refers to the record's buffer, so the surface must stay alive and unchanged
    // until the call below has used it. Rows come first: length, then width.
    kCheck(kArray2_Attach(heights.Get(), surface->heights, kTypeOf(k16s), surface->length, surface->width));
    // Without intensity the second array is never constructed, and a null handle is passed on
    // below.
    if (surface->intensity)
    {
        kCheck(kArray2_Construct(&intensity, kTypeOf(k8u), 0, 0, kNULL));
        kCheck(kArray2_Attach(intensity.Get(), surface->intensity, kTypeOf(k8u), surface->length, surface->width));
    }
    return ThlCreateSurfaceAndIntensity(item, output, 2, heights.Get(), intensity.Get(), &surface->offset,
                                        &surface->scale, kNULL);
}
