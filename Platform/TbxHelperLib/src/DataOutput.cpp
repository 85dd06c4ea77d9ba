// Data outputs: text, surfaces and profiles, each message holding its own copy of the data.
#include <TbxHelperLib/ThlOutput.h>

#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>

#include <cstring>

namespace
{
bool IsArray2Of(kArray2 array, kType type)
{
    // The kind of object is tested first, because the item type may be asked only of an array.
    return kObject_Is(array, kTypeOf(kArray2)) && kArray2_ItemType(array) == type;
}

bool IsArray1Of(kArray1 array, kType type)
{
    return kObject_Is(array, kTypeOf(kArray1)) && kArray1_ItemType(array) == type;
}

// The stamp of the given message, else of the item's data message; none when neither has one.
const kStamp* StampOf(TbxInputItem item, kObject message)
{
    if (message && RvDataMsg_Stamp(message))
        return RvDataMsg_Stamp(message);
    // Without an item there is no data message to fall back on, so the result is then null and the
    // caller leaves the stamp alone.
    kObject own = item ? TbxInputItem_InputMsg(item) : kNULL;
    return own ? RvDataMsg_Stamp(own) : nullptr;
}

// Copies an array's elements into a message array of the same size; an empty array has no data to copy.
void CopyElements(kArray2 destination, kArray2 source)
{
    const kSize size = kArray2_DataSize(source);
    if (size != 0)
        std::memcpy(kArray2_Data(destination), kArray2_Data(source), size);
}

// Last step of the surface and profile outputs. Having no stamp to copy is not an error: the
// message then goes out with the stamp it already has.
kStatus Finish(kObject created, TbxInputItem item, kObject message)
{
    const kStamp* stamp = StampOf(item, message);
    return stamp ? RvDataMsg_SetStamp(created, stamp) : kOK;
}

// Fills a raw profile message's points from uniform ranges: point i = (i, range i).
kStatus RangesAsPoints(RvProfileMsg created, kArray1 ranges)
{
    kArray1 points = RvProfileMsg_PointsArray(created, 0);
    const k16s* values = (const k16s*)kArray1_Data(ranges);
    kPoint16s* items = (kPoint16s*)kArray1_Data(points);

    for (kSize i = 0; i < kArray1_Length(ranges); ++i)
        items[i] = {(k16s)i, values[i]};
    return kOK;
}
} // namespace

kStatus ThlSendOutputString(TbxTool, kSize index, const kChar* text, TbxToolOutput output)
{
    RvGenericMsg created = kNULL;
    // The size leaves out the terminating zero, and a null text counts as an empty one.
    const kSize size = text ? std::strlen(text) : 0;

    kCheck(TbxToolOutput_InitGenericDataAt(output, index, 0, 0, &created));
    // The output may succeed without handing back a message. There is then nothing to fill, and
    // the call ends with kOK, as it does for surfaces and profiles below.
    if (!created)
        return kOK;
    return RvGenericMsg_SetBuffer(created, text, size);
}

kStatus ThlCreateSurfaceAndIntensity(TbxInputItem item, TbxToolOutput output, kSize index, kArray2 heights,
                                     kArray2 intensity, const kPoint3d64f* offset, const kPoint3d64f* scale,
                                     kObject message)
{
    // Null heights stand for a surface of 0 rows and 0 columns. An intensity array given with them
    // must then be 0 by 0 as well, or the size test below refuses it.
    const kSize rows = heights ? kArray2_Length(heights, 0) : 0;
    const kSize columns = heights ? kArray2_Length(heights, 1) : 0;
    RvSurfaceMsg created = kNULL;

    // Everything about the arguments is checked before the output is touched, so a bad array never
    // leaves a half-filled message behind.
    if (!offset || !scale || (heights && !IsArray2Of(heights, kTypeOf(k16s))) ||
        (intensity && (!IsArray2Of(intensity, kTypeOf(k8u)) || kArray2_Length(intensity, 0) != rows ||
                       kArray2_Length(intensity, 1) != columns)))
        return kERROR_PARAMETER;

    // Dimension 0 of the array is rows and dimension 1 is columns, while the message takes the
    // columns first. Swapping them would go unnoticed on square surfaces only.
    kCheck(TbxToolOutput_InitSurfaceAt(output, index, columns, rows, &created));
    if (!created)
        return kOK;
    // The heights are copied as raw bytes, so the message must hold the same 16-bit item type as
    // the array.
    if (RvSurfaceMsg_PointType(created) != kTypeOf(k16s))
        return kERROR_PARAMETER;

    if (heights)
        CopyElements(RvSurfaceMsg_PointsArray(created, 0), heights);
    if (intensity)
    {
        // The intensity array of the message has to be allocated before its elements can be copied
        // into it.
        kCheck(RvSurfaceMsg_AllocateIntensity(created, kTypeOf(k8u)));
        CopyElements(RvSurfaceMsg_IntensityArray(created, 0), intensity);
    }
    kCheck(RvSurfaceMsg_SetOffset(created, offset));
    kCheck(RvSurfaceMsg_SetScale(created, scale));
    return Finish(created, item, message);
}

kStatus ThlCreateProfileAndIntensity(TbxInputItem item, TbxToolOutput output, kSize index, kArray1 points,
                                     kArray1 intensity, const kPoint3d64f* offset, const kPoint3d64f* scale,
                                     kObject message)
{
    // Points come in two forms: k16s ranges at uniform spacing, or kPoint16s pairs. The flag tells
    // them apart, both for the check and for the conversion further down.
    const bool ranges = IsArray1Of(points, kTypeOf(k16s));
    RvProfileMsg created = kNULL;

    if (!offset || !scale || !(ranges || IsArray1Of(points, kTypeOf(kPoint16s))) ||
        (intensity && (!IsArray1Of(intensity, kTypeOf(k8u)) || kArray1_Length(intensity) != kArray1_Length(points))))
        return kERROR_PARAMETER;

    kCheck(TbxToolOutput_InitProfileAt(output, index, kArray1_Length(points), &created));
    if (!created)
        return kOK;

    // Matching types are handed over as they are. Ranges meant for a message of points are
    // widened, so ranges 5 and 7 become (0, 5) and (1, 7). Points cannot be turned into uniform
    // ranges, so that pairing is refused.
    if (RvProfileMsg_PointType(created) == kArray1_ItemType(points))
        kCheck(RvProfileMsg_SetPointsArray(created, points));
    else if (ranges)
        kCheck(RangesAsPoints(created, points));
    else
        return kERROR_PARAMETER;

    if (intensity)
        kCheck(RvProfileMsg_CopyIntensityArray(created, intensity));
    kCheck(RvProfileMsg_SetOffset(created, offset));
    kCheck(RvProfileMsg_SetScale(created, scale));
    return Finish(created, item, message);
}

kStatus ThlCreateProfile(TbxInputItem item, TbxToolOutput output, kSize index, kArray1 points,
                         const kPoint3d64f* offset, const kPoint3d64f* scale, kObject message)
{
    // The null intensity makes the shared function skip both the intensity check and the intensity
    // copy.
    return ThlCreateProfileAndIntensity(item, output, index, points, kNULL, offset, scale, message);
}
