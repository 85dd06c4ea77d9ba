// Reads every data set an input holds, as a receiver reads a sensor's stream, going on after a set
// that fails as long as the stream moved. Each set read is written back; the bytes written must read
// back into a set of the same messages and write the very same bytes again. Any difference aborts.
#include "RoMsgTestAssembly.h"

#include <Basis/Io/kMemory.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoSerializerRead: %s\n", what);
        abort();
    }
}

// The message assembly, built once and kept for the life of the process.
void EnsureAssembly()
{
    static kAssembly assembly = kNULL;

    if (!assembly)
        Require(kSuccess(RoMsgTestAssembly::Construct(&assembly)), "the message assembly cannot be built");
}

// A data serializer over a memory stream.
struct Stream
{
    explicit Stream(Bytes* bytes = kNULL)
    {
        Require(kSuccess(kMemory_Construct(&memory, kNULL)), "memory stream");
        if (bytes && !bytes->empty())
            Require(kSuccess(kMemory_Attach(memory, bytes->data(), 0, bytes->size(), bytes->size())), "attach");
        Require(kSuccess(RoSerializer_Construct(&serializer, memory, kNULL)), "serializer");
    }

    ~Stream()
    {
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
    }

    Bytes Written() const
    {
        const uint8_t* begin = (const uint8_t*)kMemory_At(memory, 0);
        return Bytes(begin, begin + kMemory_Length(memory));
    }

    kMemory memory = kNULL;
    RoSerializer serializer = kNULL;
};

Bytes Write(RoDataSet set)
{
    Stream out;
    Require(kSuccess(kSerializer_WriteObject(out.serializer, set)), "a set read cannot be written");
    return out.Written();
}

bool SameMessages(RoDataSet a, RoDataSet b)
{
    if (RoDataSet_Count(a) != RoDataSet_Count(b))
        return false;

    for (kSize i = 0; i < RoDataSet_Count(a); ++i)
    {
        if (kObject_Type(RoDataSet_At(a, i)) != kObject_Type(RoDataSet_At(b, i)))
            return false;
    }
    return true;
}

void CheckWrittenBack(RoDataSet set)
{
    Bytes first = Write(set);
    Stream in(&first);
    RoDataSet again = kNULL;

    Require(kSuccess(kSerializer_ReadObject(in.serializer, &again, kNULL)), "a set written cannot be read");
    Require(kStream_BytesRead(in.memory) == first.size(), "a set written is not read to its end");
    Require(SameMessages(set, again), "a set written reads back into other messages");
    Require(Write(again) == first, "a set written back writes other bytes");
    kObject_Destroy(again);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureAssembly();

    Bytes bytes(data, data + size);
    Stream in(&bytes);

    for (k64u consumed = 0; consumed < size;)
    {
        RoDataSet set = kNULL;
        kStatus status = kSerializer_ReadObject(in.serializer, &set, kNULL);
        k64u before = consumed;

        consumed = kStream_BytesRead(in.memory);
        if (!kSuccess(status))
        {
            Require(set == kNULL, "a failed read handed out a set");
            if (consumed == before)
                break;
            continue;
        }

        Require(RoDataSet_Count(set) > 0, "an empty set was read");
        CheckWrittenBack(set);
        kObject_Destroy(set);
    }
    return 0;
}
