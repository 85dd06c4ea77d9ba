/*
 * Reads a surface file into a record the caller owns. The first 32-bit value decides the path: 1
 * or 2 goes on as a stream with the same serializer, while another value makes the file be opened
 * again as a data tree. The outer function releases the record when either path fails, so the
 * inner ones can return at the first error.
 */
#include "SurfaceReader.h"

#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kFile.h>
#include <RoApi/Object.h>

#include <cstring>

namespace
{
const kSize readBuffer = 16384;
const k64u streamHeaderSize = 60; // version, width, length, scale, offset
const k64u intensityFlagSize = 4;

kStatus Allocate(k64u size, void* buffer)
{
    return kMemAlloc((kSize)size, buffer);
}

// The stream form after its version: sizes, scale and offset, heights, and for version 2 the intensity
// flag and the intensity. fileSize bounds what the header may announce.
kStatus ReadStream(kSerializer serializer, k32s version, k64u fileSize, RoSurface* surface)
{
    k32s width = 0, length = 0;
    k32u count = 0, hasIntensity = 0;
    k64u raw[6] = {};

    kCheck(kSerializer_Read32s(serializer, &width));
    kCheck(kSerializer_Read32s(serializer, &length));
    // Tested before the casts, which would turn -1 into a huge unsigned size.
    if (width < 0 || length < 0)
        return kERROR_FORMAT;
    kCheck(RoSurface_PointCount((k64u)width, (k64u)length, &count));

    // 100 by 50 points end at 60 + 2 * 5000 = 10060 bytes; version 2 needs 4 more for the flag
    // and, with intensity, another 5000. The sum is 64-bit, so a large count cannot wrap and pass
    // the test.
    const k64u heightsEnd = streamHeaderSize + 2 * (k64u)count;
    if (fileSize < heightsEnd + (version == 2 ? intensityFlagSize : 0))
        return kERROR_FORMAT;

    for (k64u& value : raw)
        kCheck(kSerializer_Read64u(serializer, &value));
    surface->width = (k32u)width;
    surface->length = (k32u)length;
    // The six values are read as raw 64-bit patterns and copied bit for bit: the first three are
    // the scale, the last three the offset.
    memcpy(&surface->scale, &raw[0], sizeof(surface->scale));
    memcpy(&surface->offset, &raw[3], sizeof(surface->offset));

    kCheck(Allocate(2 * (k64u)count, &surface->heights));
    kCheck(kSerializer_Read16sArray(serializer, surface->heights, count));
    if (version != 2)
        return kOK;

    kCheck(kSerializer_Read32u(serializer, &hasIntensity));
    if (hasIntensity == 0)
        return kOK;
    if (fileSize < heightsEnd + intensityFlagSize + count)
        return kERROR_FORMAT;
    kCheck(Allocate(count, &surface->intensity));
    return kSerializer_Read8uArray(serializer, surface->intensity, count);
}

kStatus ReadStreamFile(const kChar* path, RoSurface* surface, bool* dataTree)
{
    Ro::Object<kFile> file;
    Ro::Object<kSerializer> serializer;
    k32s version = 0;

    kCheck(kFile_Construct(&file, path, kFILE_MODE_READ, kNULL));
    kCheck(kFile_SetReadBuffer(file.Get(), readBuffer));
    kCheck(kDat6Serializer_Construct(&serializer, file.Get(), kNULL));
    kCheck(kSerializer_Read32s(serializer.Get(), &version));

    // Released only once the version could be read, and before new buffers are attached to the
    // record.
    surface->Release();
    *dataTree = version != 1 && version != 2;
    if (*dataTree)
        return kOK;
    return ReadStream(serializer.Get(), version, kFile_Length(file.Get()), surface);
}
} // namespace

kStatus TbxSurfaceDataLoad_ReadSurfaceFile(const kChar* path, RoSurface* surface)
{
    bool dataTree = false;

    if (!kFile_Exists(path))
        return kERROR_NOT_FOUND;

    kStatus status = ReadStreamFile(path, surface, &dataTree);
    if (kSuccess(status) && dataTree)
        status = TbxSurfaceDataLoad_ReadDataTreeFile(path, surface);
    if (!kSuccess(status))
        surface->Release();
    return status;
}
