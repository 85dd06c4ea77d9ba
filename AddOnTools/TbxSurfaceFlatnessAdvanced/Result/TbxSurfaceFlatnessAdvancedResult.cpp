// Writer and reader of the flatness result record.
#include "TbxSurfaceFlatnessAdvancedResult.h"

#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>

namespace
{
using Element = TbxSurfaceFlatnessAdvancedElement;

// Size of one element as serialised, three k64f or 24 bytes. ReadElements divides by it to turn
// the remaining section bytes into a number of whole elements.
constexpr kSize ElementBytes = 3 * sizeof(k64f);

// A memory stream with its serializer, destroyed together on every path.
struct RecordStream
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    // The serializer is built on the memory stream, so it goes first.
    ~RecordStream()
    {
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
    }

    // Without a buffer the stream starts empty and takes what WriteRecord puts in it; with one it
    // is attached over the caller's size bytes for reading. The members are filled one by one, so
    // a failure halfway leaves the destructor to release what exists.
    kStatus Open(kAlloc allocator, void* buffer = kNULL, kSize size = 0)
    {
        kCheck(kMemory_Construct(&memory, allocator));
        if (buffer)
            kCheck(kMemory_Attach(memory, buffer, 0, size, size));
        return kSerializer_Construct(&serializer, memory, kNULL, allocator);
    }
};

kStatus WriteRecord(kSerializer serializer, const std::vector<Element>& elements, kSize elementCount)
{
    kCheck(kSerializer_BeginWrite(serializer, kTypeOf(k16u), kFALSE));
    kCheck(kSerializer_WriteSize(serializer, elementCount));
    // A count of 0 ends the record here, without version or elements; the reader skips
    // ReadElements on the same condition.
    if (elementCount != 0)
    {
        kCheck(kSerializer_Write32s(serializer, TBX_FLATNESS_RESULT_VERSION));
        // The bound is inclusive because entry 0 is the global element: 4 regions write entries 0
        // to 4.
        for (kSize i = 0; i <= elementCount; ++i)
        {
            kCheck(kSerializer_Write64f(serializer, elements[i].maximum));
            kCheck(kSerializer_Write64f(serializer, elements[i].minimum));
            kCheck(kSerializer_Write64f(serializer, elements[i].flatness));
        }
    }
    kCheck(kSerializer_EndWrite(serializer));
    // Flushed before returning, since the caller then takes the stream's length and copies its
    // bytes.
    return kSerializer_Flush(serializer);
}

// The elements of the open section; their count is checked against the section's bytes before anything is
// reserved.
kStatus ReadElements(kSerializer serializer, kSize elementCount, std::vector<Element>& read)
{
    k32s version = 0;

    kCheck(kSerializer_Read32s(serializer, &version));
    if (version != TBX_FLATNESS_RESULT_VERSION)
        return kERROR_VERSION;
    // The section must hold count + 1 elements, so the count has to stay below the number of whole
    // elements left. With 72 bytes left the quotient is 3: a count of 2 passes, 3 is refused.
    // Dividing the bytes also avoids a product that a huge count could overflow.
    if (elementCount >= kSerializer_SectionRemaining(serializer) / ElementBytes)
        return kERROR_FORMAT;

    read.resize(elementCount + 1);
    for (Element& element : read)
    {
        kCheck(kSerializer_Read64f(serializer, &element.maximum));
        kCheck(kSerializer_Read64f(serializer, &element.minimum));
        kCheck(kSerializer_Read64f(serializer, &element.flatness));
    }
    return kOK;
}
} // namespace

kStatus TbxSurfaceFlatnessAdvancedResult_Write(const std::vector<Element>& elements, kSize elementCount,
                                               kArray1* bytes)
{
    RecordStream stream;

    if (!bytes)
        return kOK;
    // Size must be at least count + 1, which WriteRecord relies on when it indexes up to
    // elementCount.
    if (elementCount != 0 && elements.size() <= elementCount)
        return kERROR_PARAMETER;
    kCheck(stream.Open(kNULL));
    kCheck(WriteRecord(stream.serializer, elements, elementCount));

    // The array is made only after the whole record was written, so a failing serializer leaves
    // *bytes untouched.
    const kSize length = kMemory_Length(stream.memory);
    kCheck(kArray1_Construct(bytes, kTypeOf(k8u), length, kNULL));
    if (length > 0)
        kMemCopy(kArray1_Data(*bytes), kMemory_At(stream.memory, 0), length);
    return kOK;
}

kStatus TbxSurfaceFlatnessAdvancedResult_Read(std::vector<Element>* elements, kSize* elementCount, const void* buffer,
                                              kSize size, kAlloc allocator)
{
    RecordStream stream;
    // Elements are collected here and appended only after EndRead succeeds, which keeps the
    // caller's vector and count unchanged when a read fails.
    std::vector<Element> read;
    kSize count = 0;

    // A null buffer passes only with size 0, and then Open attaches nothing.
    if (!elements || !elementCount || (!buffer && size > 0))
        return kERROR_PARAMETER;
    // The stream only reads the caller's bytes.
    kCheck(stream.Open(allocator, const_cast<void*>(buffer), size));
    kCheck(kSerializer_BeginRead(stream.serializer, kTypeOf(k16u), kFALSE));
    kCheck(kSerializer_ReadSize(stream.serializer, &count));
    if (count != 0)
        kCheck(ReadElements(stream.serializer, count, read));
    kCheck(kSerializer_EndRead(stream.serializer));

    *elementCount = count;
    elements->insert(elements->end(), read.begin(), read.end());
    return kOK;
}
