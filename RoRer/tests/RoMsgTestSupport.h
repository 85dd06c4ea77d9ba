// Helpers of the message tests: a fixture holding the message assembly, a data serializer over a memory
// stream, and objects in the platform's object format.
#ifndef RO_RER_TESTS_RO_MSG_TEST_SUPPORT_H
#define RO_RER_TESTS_RO_MSG_TEST_SUPPORT_H

#include "RoMsgTestAssembly.h"

#include <Basis/Io/kMemory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace RoMsgTestAssembly
{
using Bytes = std::vector<uint8_t>;

// A fixture that holds the assembly for the duration of each test.
class Fixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    kAssembly assembly = kNULL;
};

// A data serializer over a memory stream, reading from given bytes or collecting what it writes; or,
// with a chunk size, over a stream that hands the bytes out a chunk at a time (TrickleStream).
class Stream
{
public:
    // Over a copy of the bytes, for reading (no bytes: for writing). The allocator (null: the
    // application's) serves the memory stream and the serializer.
    explicit Stream(const Bytes& bytes = {}, kAlloc allocator = kNULL, kSize chunk = 0);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Reads one set; the caller owns it.
    kStatus Read(RoDataSet* set, kAlloc allocator = kNULL);
    kStatus Write(kObject object);
    // Bytes consumed by reads so far.
    kSize Consumed();
    // Bytes written so far.
    Bytes Written();

    RoSerializer serializer = kNULL;
    kStream stream = kNULL;

private:
    Bytes data;
};

// A stream over bytes that, like a network connection, holds at most `chunk` bytes in its buffer at a
// time and fetches more only when they are read; at the end of the bytes a read fails with
// kERROR_INCOMPLETE.
kStatus TrickleStream_Construct(kStream* stream, const Bytes* bytes, kSize chunk);

// An allocator over the application allocator that refuses (kERROR_MEMORY) any block larger than a
// limit, and records the largest block asked of it.
kStatus LargestBlockAlloc_Construct(kAlloc* alloc, kSize limit);
kSize LargestBlockAlloc_Largest(kAlloc alloc);

// One set read from the bytes with such an allocator limited to `limit`: the read's status and the
// largest block asked for (a set that reads is destroyed).
struct LimitedRead
{
    kStatus status;
    kSize largest;
};
LimitedRead ReadWithLimit(const Bytes& bytes, kSize limit);

// A message read from body bytes by a class's body reader (kSerializerObjectDeserializeFx), on fresh
// object memory as the data serializer reads an item; the memory is freed again when the reader fails.
// `consumed` (optional) receives the bytes the reader took.
kStatus ReadBody(const Bytes& body, kType type, kFunction read, kObject* msg, kSize* consumed = nullptr);
// The body bytes a class's body writer (kSerializerObjectSerializeFx) writes for the message.
Bytes WriteBody(kObject msg, kFunction write, kStatus expected = kOK);

// An object in the platform's object format, and back.
Bytes WriteDat6(kObject object);
kStatus ReadDat6(const Bytes& bytes, kObject* object);

} // namespace RoMsgTestAssembly

#endif
