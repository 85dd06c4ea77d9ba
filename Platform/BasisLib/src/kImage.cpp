// kImage: construction, attachment, cloning, and reading and writing binary PGM/PPM files.
#include "Containers.h"
#include "Serializers.h"

#include <Basis/Data/kImage.h>
#include <Basis/Io/kFile.h>

#include <cctype>
#include <string>

using namespace BasisLib;

// Holds a two-dimensional block of pixels that the object either owns or borrows, and moves it to
// and from kdat6 streams and image files. Construction, reallocation, cloning and reading go
// through Reallocate, which yields owned, zeroed memory with rows packed back to back; attaching
// instead records a caller's buffer with its own stride. Code that walks an existing image
// therefore steps by stride, while code that has just built one may index its pixels as a single
// run. The class must be registered before the first image is constructed.
kType xxkImage_type = kNULL;

namespace
{
kImageClass* ImageOf(kImage image)
{
    return kCast(kImage, image);
}

// Attached pixels belong to the caller, so they are only forgotten, not freed. The fields are
// reset even when freeing fails, which leaves an empty image and not a stale pointer; pixelType
// and pixelSize keep their values.
kStatus FreePixels(kImageClass* obj)
{
    kStatus status = obj->isAttached ? kOK : FreeItemMemory(obj->dataAlloc, &obj->pixels, &obj->allocSize);

    obj->pixels = kNULL;
    obj->allocSize = 0;
    obj->width = obj->height = obj->stride = 0;
    obj->isAttached = kFALSE;
    return status;
}

// Gives the image new, owned memory. The old pixels go only once the new block is in hand, so a
// refused type, an overflowing size or a failed allocation leaves the image as it was. The pixel
// format, colour-filter code and alignment are not touched.
kStatus Reallocate(kImageClass* obj, kType pixelType, kSize width, kSize height)
{
    kPointer pixels = kNULL;
    kSize allocSize = 0, count = 0;

    if (!IsItemType(pixelType) || IsReferenceType(pixelType))
        return kERROR_PARAMETER;

    kCheck(MultiplySize(width, height, &count));
    kCheck(GetItemMemory(obj->dataAlloc, pixelType, count, &pixels, &allocSize));
    kMemSet(pixels, 0, allocSize); // a new picture starts black
    FreePixels(obj);
    obj->pixelType = pixelType;
    obj->pixelSize = kType_Size(pixelType);
    obj->pixels = pixels;
    obj->allocSize = allocSize;
    obj->width = width;
    obj->height = height;
    // Rows carry no padding: 5 pixels of 4 bytes give a stride of 20. DecodePnm and ImageReadDat6
    // rely on this when they fill the pixels as one run.
    obj->stride = width * obj->pixelSize;
    return kOK;
}

// The rows that hold pixels: none for an image of zero width, however many rows it counts. An image read from
// outside bytes may count 2^60 empty rows; a loop over its rows must not run for their count alone.
kSize PixelRows(const kImageClass* obj)
{
    return obj->width == 0 ? 0 : obj->height;
}

// Initialises fresh object memory as a zeroed image.
kStatus InitImage(kImageClass* obj, kAlloc alloc, kType pixelType, kSize width, kSize height)
{
    // Clearing comes first because Reallocate calls FreePixels, which reads isAttached, pixels and
    // allocSize; dataAlloc must also be set before that call.
    kMemSet(obj, 0, sizeof(kImageClass));
    kObject_Init(obj, xxkImage_type, alloc);
    obj->dataAlloc = alloc;
    return Reallocate(obj, pixelType, width, height);
}

// The object is released even if freeing its pixels failed; the first failure is the one reported.
kStatus ImageVRelease(kImage image)
{
    kStatus status = FreePixels(ImageOf(image));
    kStatus released = kObject_VRelease(image);

    return kSuccess(status) ? released : status;
}

// The clone owns its pixels even when the source is attached. Reallocate reads the target's pixel
// fields, so they must hold valid values on entry.
kStatus ImageVInitClone(kImage image, kImage source, kAlloc allocator)
{
    kImageClass* obj = (kImageClass*)image;
    kImageClass* src = ImageOf(source);

    obj->dataAlloc = allocator;
    kCheck(Reallocate(obj, src->pixelType, src->width, src->height));

    // The two strides can differ: a source 3 one-byte pixels wide with a stride of 8 becomes a
    // clone with a stride of 3, and 3 bytes are copied per row.
    for (kSize y = 0; y < PixelRows(src); ++y)
        kMemCopy(kPointer_ByteOffset(obj->pixels, (kSSize)(y * obj->stride)),
                 kPointer_ByteOffset(src->pixels, (kSSize)(y * src->stride)), obj->stride);

    obj->format = src->format;
    obj->cfa = src->cfa;
    obj->alignment = src->alignment;
    return kOK;
}

// kdat6 body: pixel type name, width and height (u64 each), pixel format and colour-filter code
// (s32 each), then the rows, each width pixels.
kStatus ImageWriteDat6(kImage image, kSerializer serializer)
{
    kImageClass* obj = ImageOf(image);

    kCheck(CheckItemType(obj->pixelType));
    kCheck(WriteTypeName(serializer, obj->pixelType));
    kCheck(kSerializer_Write64u(serializer, obj->width));
    kCheck(kSerializer_Write64u(serializer, obj->height));
    kCheck(kSerializer_Write32s(serializer, obj->format));
    kCheck(kSerializer_Write32s(serializer, obj->cfa));

    // Writing row by row keeps the padding of an attached image out of the stream, so the reader
    // can take all items in one call.
    for (kSize y = 0; y < PixelRows(obj); ++y)
        kCheck(WriteItems(serializer, obj->pixelType, kPointer_ByteOffset(obj->pixels, (kSSize)(y * obj->stride)),
                          obj->width));
    return kOK;
}

kStatus ImageReadDat6(kImage image, kSerializer serializer, kAlloc allocator)
{
    kImageClass* obj = (kImageClass*)image;
    kType pixelType = kNULL;
    k64u width = 0, height = 0;
    kSize count = 0;
    k32s format = 0, cfa = 0;

    kCheck(ReadTypeName(serializer, &pixelType));
    // A type that cannot be an image's pixel type is reported here as bad data, not as a bad
    // parameter.
    kCheck(CheckItemType(pixelType) == kOK && !IsReferenceType(pixelType) ? kOK : kERROR_FORMAT);
    kCheck(kSerializer_Read64u(serializer, &width));
    kCheck(kSerializer_Read64u(serializer, &height));
    kCheck(kSerializer_Read32s(serializer, &format));
    kCheck(kSerializer_Read32s(serializer, &cfa));
    // The size comes from the stream, so the product and the item count are both checked before
    // InitImage allocates anything.
    kCheck(MultiplySize((kSize)width, (kSize)height, &count) == kOK ? kOK : kERROR_FORMAT);
    kCheck(CheckItemCount(serializer, pixelType, count));
    kCheck(InitImage(obj, allocator, pixelType, (kSize)width, (kSize)height));
    obj->format = format;
    obj->cfa = cfa;

    kStatus status = ReadItems(serializer, pixelType, obj->pixels, count, allocator);
    // InitImage has succeeded by this point, so a failed read must release the pixels it
    // allocated.
    if (!kSuccess(status))
        ImageVRelease(image);
    return status;
}

// Attached pixels are not counted, because allocSize is 0 while an image borrows its memory.
kSize ImageVSize(kImage image)
{
    return sizeof(kImageClass) + ImageOf(image)->allocSize;
}

// Reads the PNM header fields: numbers separated by whitespace and "#" comments.
class PnmReader
{
public:
    PnmReader(const kByte* data, kSize size) : data(data), size(size) {}

    bool Number(kSize& value)
    {
        SkipSpace();
        if (at >= size || !isdigit(data[at]))
            return false;

        value = 0;
        while (at < size && isdigit(data[at]))
        {
            // Stops long digit runs before they can overflow: 100000000 may still take one more
            // digit, so the largest accepted value is 1000000009.
            if (value > 100000000)
                return false;
            value = value * 10 + (data[at++] - '0');
        }
        return true;
    }

    // The single whitespace after the last header number; then the pixel data starts.
    bool EndOfHeader()
    {
        // Takes exactly one byte, since a first pixel byte of 10 or 32 would also look like
        // whitespace.
        return at < size && isspace(data[at++]);
    }

    kSize Offset() const
    {
        return at;
    }

private:
    void SkipSpace()
    {
        while (at < size && (isspace(data[at]) || data[at] == '#'))
        {
            // The skip stops at the newline, which the next round consumes as ordinary whitespace.
            if (data[at] == '#')
                while (at < size && data[at] != '\n')
                    ++at;
            else
                ++at;
        }
    }

    const kByte* data;
    kSize size;
    // Starts past the two-byte signature that DecodePnm checks before it reads any number.
    kSize at = 2;
};

kStatus DecodePnm(kImage* image, const kByte* data, kSize size, kAlloc allocator)
{
    PnmReader reader(data, size);
    kSize width = 0, height = 0, maxValue = 0, count = 0, bytes = 0;

    if (size < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6'))
        return kERROR_FORMAT;
    // The || chain fixes the reading order and stops at the first field that fails.
    if (!reader.Number(width) || !reader.Number(height) || !reader.Number(maxValue) || !reader.EndOfHeader())
        return kERROR_FORMAT;
    if (maxValue == 0 || maxValue > 65535)
        return kERROR_FORMAT;

    bool colour = data[1] == '6';
    if (colour && maxValue > 255)
        return kERROR_UNSUPPORTED;

    // A maximum of 255 still means one byte per sample; 256 already means two.
    kType type = colour ? xxkRgb_type : (maxValue > 255 ? xxk16u_type : xxk8u_type);
    kSize sampleCount = colour ? 3 : 1, sampleSize = maxValue > 255 ? 2 : 1;

    kCheck(MultiplySize(width, height, &count));
    kCheck(MultiplySize(count, sampleCount * sampleSize, &bytes));
    // The subtraction cannot wrap, because EndOfHeader succeeds only with the offset at or below
    // size. A colour picture of 4 by 2 needs 4 * 2 * 3 = 24 bytes here; extra bytes after them are
    // ignored.
    if (bytes > size - reader.Offset())
        return kERROR_FORMAT;

    kCheck(kImage_Construct(image, type, width, height, allocator));

    const kByte* in = data + reader.Offset();
    // A single index covers all rows because the image was just constructed without padding. The
    // file stores red, green, blue while kRgb starts with blue, hence the reversed indices.
    // Two-byte samples have the high byte first: 1, 2 gives 258.
    for (kSize i = 0; i < count; ++i, in += sampleCount * sampleSize)
    {
        if (colour)
            ((kRgb*)kImage_Data(*image))[i] = kRgb{in[2], in[1], in[0], 0};
        else if (sampleSize == 2)
            ((k16u*)kImage_Data(*image))[i] = (k16u)((in[0] << 8) | in[1]);
        else
            ((k8u*)kImage_Data(*image))[i] = in[0];
    }
    kImage_SetPixelFormat(*image, colour ? kPIXEL_FORMAT_8BPP_BGRX : kPIXEL_FORMAT_8BPP_GREYSCALE);
    return kOK;
}
} // namespace

namespace BasisLib
{
kStatus RegisterImageType(kAssembly assembly)
{
    // This call fills xxkImage_type, which the registrations after it need.
    kCheck(xkAssembly_AddClass(assembly, &xxkImage_type, "kImage", kNULL, "kObject", sizeof(kImageClass)));
    kCheck(xkType_AddVMethod(xxkImage_type, 0, (kFunction)ImageVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkImage_type, 2, (kFunction)ImageVInitClone, "VInitClone"));
    kCheck(xkType_AddVMethod(xxkImage_type, 7, (kFunction)ImageVSize, "VSize"));
    return AddDat6Version(xxkImage_type, "kImage-0", ImageWriteDat6, ImageReadDat6);
}
} // namespace BasisLib

kStatus kImage_Construct(kImage* image, kType pixelType, kSize width, kSize height, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kImageClass* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkImage_type, &obj));

    kStatus status = InitImage(obj, alloc, pixelType, width, height);
    if (!kSuccess(status))
    {
        // A failed InitImage leaves no pixels behind, so only the object's own memory goes back.
        // The caller's handle is written on success alone.
        kAlloc_Free(alloc, obj);
        return status;
    }
    *image = obj;
    return kOK;
}

kStatus kImage_Allocate(kImage image, kType pixelType, kSize width, kSize height)
{
    return Reallocate(ImageOf(image), pixelType, width, height);
}

// Borrows the caller's buffer, which must outlive its use by the image. All arguments are checked
// before the old pixels are dropped, so a refused call changes nothing.
kStatus kImage_Attach(kImage image, void* pixels, kType pixelType, kSize width, kSize height, kSize stride)
{
    kImageClass* obj = ImageOf(image);
    kSize rowBytes = 0, bytes = 0;

    if (!IsItemType(pixelType) || IsReferenceType(pixelType))
        return kERROR_PARAMETER;

    kCheck(MultiplySize(width, kType_Size(pixelType), &rowBytes));
    kCheck(MultiplySize(stride, height, &bytes));

    // The stride may exceed the row: 10 pixels of 4 bytes need at least 40, and 64 leaves 24
    // unused bytes per row. A null buffer is accepted only when stride * height is 0.
    if (stride < rowBytes || (!pixels && bytes > 0))
        return kERROR_PARAMETER;

    kCheck(FreePixels(obj));
    obj->pixelType = pixelType;
    obj->pixelSize = kType_Size(pixelType);
    obj->pixels = pixels;
    obj->width = width;
    obj->height = height;
    obj->stride = stride;
    obj->isAttached = kTRUE;
    return kOK;
}

kStatus kImage_Zero(kImage image)
{
    kImageClass* obj = ImageOf(image);

    // Clears whole strides, so in an attached image the bytes between the rows are overwritten
    // too.
    return kMemSet(obj->pixels, 0, obj->stride * obj->height);
}

kStatus kImage_Import(kImage* image, const kChar* fileName, kAlloc allocator)
{
    kByte* data = kNULL;
    kSize size = 0;

    kCheck(kFile_Load(fileName, &data, &size, kAlloc_App()));

    // The status is kept so that the file buffer is freed on failure as well; the decoder copies
    // the pixels, so the image does not depend on it.
    kStatus status = DecodePnm(image, data, size, allocator);
    kMemFree(data);
    return status;
}

kStatus kImage_Export(kImage image, const kChar* fileName)
{
    kImageClass* obj = ImageOf(image);
    bool colour = obj->pixelType == xxkRgb_type;
    bool wide = obj->pixelType == xxk16u_type;

    if (!colour && !wide && obj->pixelType != xxk8u_type)
        return kERROR_UNSUPPORTED;

    // A grey 8-bit image of 2 by 1 gets the header "P5", "2 1", "255", each ended by a newline,
    // the last being the single whitespace the decoder expects.
    std::string file = std::string(colour ? "P6" : "P5") + "\n" + std::to_string(obj->width) + " " +
                       std::to_string(obj->height) + "\n" + (wide ? "65535" : "255") + "\n";

    for (kSize y = 0; y < PixelRows(obj); ++y)
    {
        const kByte* row = (const kByte*)kPointer_ByteOffset(obj->pixels, (kSSize)(y * obj->stride));

        for (kSize x = 0; x < obj->width; ++x)
        {
            if (colour)
            {
                const kRgb& pixel = ((const kRgb*)row)[x];
                file.append({(char)pixel.r, (char)pixel.g, (char)pixel.b});
            }
            else if (wide)
            {
                k16u value = ((const k16u*)row)[x];
                // High byte first, matching DecodePnm: 258 is written as 1, 2.
                file.append({(char)(value >> 8), (char)(value & 0xFF)});
            }
            else
            {
                file.push_back((char)row[x]);
            }
        }
    }
    return kFile_Save(fileName, file.data(), file.size());
}
