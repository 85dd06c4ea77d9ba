// A serializer over a memory stream, for tests: bytes written are taken out of the memory after a
// flush; bytes to read are put into it first.
#ifndef BASIS_LIB_TESTS_SERIALIZER_FIXTURE_H
#define BASIS_LIB_TESTS_SERIALIZER_FIXTURE_H

#include <Basis/Io/kDat6Serializer.h>
#include <Basis/Io/kMemory.h>

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<kByte>;

struct SerializerFixture
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    explicit SerializerFixture(kType type = kNULL, const Bytes& input = {})
    {
        EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
        if (!input.empty())
        {
            EXPECT_EQ(kStream_Write(memory, input.data(), input.size()), kOK);
            EXPECT_EQ(kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN), kOK);
        }
        EXPECT_EQ(kSerializer_Construct(&serializer, memory, type, kNULL), kOK);
    }
    ~SerializerFixture()
    {
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
    }
    operator kSerializer() const
    {
        return serializer;
    }
    // Flushes and returns everything the memory holds.
    Bytes Written()
    {
        EXPECT_EQ(kSerializer_Flush(serializer), kOK);
        kByte* data = (kByte*)kMemory_At(memory, 0);
        return Bytes(data, data + kMemory_Length(memory));
    }
    kSerializerClass* Record() const
    {
        return kCast(kSerializer, serializer);
    }
};

#endif
