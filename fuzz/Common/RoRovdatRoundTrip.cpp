/*
 * Writes a data set to memory, reads those bytes back as a second set and writes that one too, so
 * the comparison is between two writings and never with the bytes the set first came from. Each
 * check goes through Require, so the first failure ends the process.
 */
#include "RoRovdatRoundTrip.h"

#include "RoMsgTestAssembly.h"

#include <cstdio>
#include <cstdlib>

namespace
{
RoFuzz::Bytes Write(RoDataSet set)
{
    RoFuzz::Stream out;
    RoFuzz::Require(kSuccess(kSerializer_WriteObject(out.serializer, set)), "a set read cannot be written");
    return out.Written();
}

bool SameClasses(RoDataSet a, RoDataSet b)
{
    // Equal counts make the loop's index valid in both sets; two empty sets match.
    if (RoDataSet_Count(a) != RoDataSet_Count(b))
        return false;

    for (kSize i = 0; i < RoDataSet_Count(a); ++i)
    {
        if (kObject_Type(RoDataSet_At(a, i)) != kObject_Type(RoDataSet_At(b, i)))
            return false;
    }
    return true;
}
} // namespace

namespace RoFuzz
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "rovdat fuzz: %s\n", what);
        abort();
    }
}

void EnsureAssembly()
{
    static kAssembly assembly = kNULL;

    if (!assembly)
        Require(kSuccess(RoMsgTestAssembly::Construct(&assembly)), "the message assembly cannot be built");
}

Stream::Stream(Bytes* bytes)
{
    Require(kSuccess(kMemory_Construct(&memory, kNULL)), "memory stream");
    // Null and empty bytes both skip the attach and leave the stream as constructed.
    if (bytes && !bytes->empty())
        Require(kSuccess(kMemory_Attach(memory, bytes->data(), 0, bytes->size(), bytes->size())), "attach");
    Require(kSuccess(RoSerializer_Construct(&serializer, memory, kNULL)), "serializer");
}

Stream::~Stream()
{
    // The serializer was built on the memory stream, so it is destroyed first.
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
}

Bytes Stream::Written() const
{
    const uint8_t* begin = (const uint8_t*)kMemory_At(memory, 0);
    return Bytes(begin, begin + kMemory_Length(memory));
}

void CheckWrittenBack(RoDataSet set)
{
    Bytes first = Write(set);
    Stream in(&first);
    RoDataSet again = kNULL;

    Require(kSuccess(kSerializer_ReadObject(in.serializer, &again, kNULL)), "a set written cannot be read");
    // Comparing classes would not reveal unread trailing bytes: with 100 written and 96 read, this
    // aborts.
    Require(kStream_BytesRead(in.memory) == first.size(), "a set written is not read to its end");
    Require(SameClasses(set, again), "a set written reads back into other messages");
    Require(Write(again) == first, "a set written back writes other bytes");
    kObject_Destroy(again);
}
} // namespace RoFuzz
