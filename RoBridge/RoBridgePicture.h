/*
 * What the picture writers share: the height range of a picture, the colour ramp looked up over it, the
 * output (a new memory or a file, through a serializer) and the PNG encoder's settings.
 */
#ifndef RO_BRIDGE_PICTURE_H
#define RO_BRIDGE_PICTURE_H

#include <RoBridge/RoBridgeUtils.h>
#include <Basis/Io/kFile.h>

#include <lodepng.h>

namespace RoBridgePicture
{
constexpr k16s kNullHeight = -32768;

struct HeightRange
{
    k16s min;
    k16s max;
};

/* The smallest and largest valid height of the surface (32767 and -32768 when it has none). */
HeightRange AutomaticRange(RoSurfaceMsg surface);
/* A limit in output units as a raw height: (limit - zOffset / 1000) / (zResolution / 1000000), clamped to
   the 16-bit range (not a number: -32768), rounded half away from zero. */
k16s RawLimit(k64f limit, k32s zOffset, k32u zResolution);
/* The range a picture of the surface is coloured over. */
HeightRange PictureRange(RoSurfaceMsg surface, kBool autoColorScale, k64f colorScaleMax, k64f colorScaleMin);

/* cToColor over one range, looked up for the heights within it. */
class ColorRamp
{
public:
    ColorRamp() = default;
    ~ColorRamp();
    ColorRamp(const ColorRamp&) = delete;
    ColorRamp& operator=(const ColorRamp&) = delete;

    kStatus Init(HeightRange range);
    k32u operator()(k16s value) const
    {
        k32s index = (k32s)value - range.min;
        return (value != kNullHeight && index >= 0 && index < count) ? table[index]
                                                                    : cToColor(value, range.min, range.max, kNullHeight);
    }

private:
    HeightRange range{0, 0};
    k32u* table = nullptr;
    k32s count = 0;
};

/* Where a writer writes: a new memory or a file, through a serializer. */
struct Output
{
    kMemory memory = kNULL;
    kFile file = kNULL;
    kSerializer serializer = kNULL;
};

/* Opens the output; a memory is given room for the file's size at once. */
kStatus OpenOutput(Output* output, kBool useMemory, const kChar* fullPathName, kSize fileSize);
kStatus WriteOutput(Output* output, const void* bytes, kSize size);
/* Flushes and releases the serializer and the file. With status kOK (and a successful flush) a memory goes
   to dataMemory; otherwise it is released and dataMemory is null. Returns the first failure. */
kStatus CloseOutput(Output* output, kStatus status, kMemory* dataMemory);

/* Encodes width x rows pixels of the raw colour type and bit depth with the pictures' settings (stored
   deflate blocks, no LZ77, window 2048, automatic colour type, no interlace, the compressed "Comment"
   text). kERROR_PARAMETER for an image without pixels; kERROR when the encoder fails. The buffer comes
   from the encoder (free) and is null on failure. */
kStatus EncodePng(const k8u* pixels, k32u width, k32u rows, LodePNGColorType colorType, unsigned bitDepth,
                  kByte** buffer, size_t* buffersize);
} // namespace RoBridgePicture

#endif
