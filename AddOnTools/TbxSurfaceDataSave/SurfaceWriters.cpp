/*
 * Writes one surface to a named file in either of two formats. Both writers first have
 * CheckSurface turn away a null surface or one without heights and work out the point count, and
 * only then create the file, so a rejected surface leaves a file already at that path untouched.
 * The .srf path sends its fields through a serializer on top of the file; the .sur path fills a
 * header and writes it and the heights straight to the file. Both end in FinishFile, whose status
 * becomes the writer's result.
 */
#include "SurfaceWriters.h"

#include "SurHeader.h"

#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kFile.h>
#include <RoApi/Object.h>

#include <cstring>
#include <initializer_list>

namespace
{
// Writing creates the file or empties the one there, and may read it back.
const kFileMode writeMode = kFILE_MODE_WRITE | kFILE_MODE_UPDATE;
const kSize srfWriteBuffer = 16384;
const k32s srfVersion = 2;
const k16s noData = -32768;

kStatus CheckSurface(const RoSurface* surface, k32u* count)
{
    if (!surface)
        return kERROR_NOT_FOUND;
    kCheck(RoSurface_PointCount(surface->width, surface->length, count));
    // A grid of zero points passes without heights; only a positive count requires them.
    return (*count > 0 && surface->IsEmpty()) ? kERROR_PARAMETER : kOK;
}

// Smallest and largest height other than -32768; both -32768 when there is none.
void HeightRange(const k16s* heights, k32u count, k32s* zMin, k32s* zMax)
{
    // Starting from the opposite extremes lets the first valid height set both: 5, -32768, -3
    // gives low -3 and high 5. If no valid height turns up, low stays above high, which is how the
    // end recognises that case.
    k32s low = 32767, high = -32768;

    for (k32u i = 0; i < count; ++i)
    {
        if (heights[i] == noData)
            continue;
        low = heights[i] < low ? heights[i] : low;
        high = heights[i] > high ? heights[i] : high;
    }
    *zMin = high < low ? -32768 : low;
    *zMax = high;
}

// Hands what is buffered to the file and closes it, so a failing last write is reported.
kStatus FinishFile(Ro::Object<kFile>& file)
{
    kCheck(kStream_Flush(file.Get()));
    return kFile_Close(file.Get());
}
} // namespace

kStatus TbxSurfaceDataSave_WriteSrf(const kChar* path, const RoSurface* surface, kAlloc allocator)
{
    k32u count = 0;
    kCheck(CheckSurface(surface, &count));

    Ro::Object<kFile> file;
    Ro::Object<kSerializer> serializer;

    kCheck(kFile_Construct(&file, path, writeMode, allocator));
    kCheck(kFile_SetWriteBuffer(file.Get(), srfWriteBuffer));
    kCheck(kDat6Serializer_Construct(&serializer, file.Get(), kNULL));

    kSerializer writer = serializer.Get();
    kCheck(kSerializer_Write32s(writer, srfVersion));
    kCheck(kSerializer_Write32s(writer, (k32s)surface->width));
    kCheck(kSerializer_Write32s(writer, (k32s)surface->length));
    for (k64f value : {surface->scale.x, surface->scale.y, surface->scale.z, surface->offset.x, surface->offset.y,
                       surface->offset.z})
        kCheck(kSerializer_Write64f(writer, value));
    kCheck(kSerializer_Write16sArray(writer, surface->heights, count));
    // The flag is written in both cases, as it is what tells a reader whether count intensity
    // bytes follow.
    kCheck(kSerializer_Write32u(writer, surface->intensity ? 1 : 0));
    if (surface->intensity)
        kCheck(kSerializer_WriteByteArray(writer, surface->intensity, count));
    kCheck(kSerializer_Flush(writer));
    // The serializer writes into the file, so it is flushed and destroyed while the file is still
    // open.
    kCheck(kDestroyRef(&serializer));
    return FinishFile(file);
}

kStatus TbxSurfaceDataSave_WriteSur(const kChar* path, const RoSurface* surface, kAlloc allocator)
{
    k32u count = 0;
    kCheck(CheckSurface(surface, &count));

    SurHeader header;
    memset(&header, 0, sizeof(header));
    SurHeader_Init(&header);
    header.xOffset = (k32f)surface->offset.x;
    header.yOffset = (k32f)surface->offset.y;
    header.zOffset = (k32f)surface->offset.z;
    header.xSpacing = (k32f)surface->scale.x;
    header.ySpacing = (k32f)surface->scale.y;
    header.zSpacing = (k32f)surface->scale.z;
    header.pointsPerLine = surface->width;
    header.lineCount = surface->length;
    header.totalPoints = count;
    header.bitsPerPoint = 16;
    HeightRange(surface->heights, count, &header.zMin, &header.zMax);

    Ro::Object<kFile> file;

    kCheck(kFile_Construct(&file, path, writeMode, allocator));
    kCheck(SurHeader_Write(&header, file.Get()));
    kCheck(kStream_Write(file.Get(), surface->heights, (kSize)count * sizeof(k16s)));
    return FinishFile(file);
}
