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

// A data serializer over a memory stream: reads from given bytes, or collects what it writes.
class Stream
{
public:
    // Over a copy of the bytes, for reading (no bytes: for writing). The allocator (null: the
    // application's) serves the stream and the serializer.
    explicit Stream(const Bytes& bytes = {}, kAlloc allocator = kNULL);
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
    kMemory memory = kNULL;

private:
    Bytes data;
};

// An object in the platform's object format, and back.
Bytes WriteDat6(kObject object);
kStatus ReadDat6(const Bytes& bytes, kObject* object);

} // namespace RoMsgTestAssembly

#endif
