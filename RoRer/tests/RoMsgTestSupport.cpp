#include "RoMsgTestSupport.h"

#include <Basis/Io/kDat6Serializer.h>

namespace RoMsgTestAssembly
{
void Fixture::SetUp()
{
    ASSERT_EQ(Construct(&assembly), kOK);
}

void Fixture::TearDown()
{
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}

Stream::Stream(const Bytes& bytes, kAlloc allocator) : data(bytes)
{
    EXPECT_EQ(kMemory_Construct(&memory, allocator), kOK);
    if (!data.empty())
    {
        EXPECT_EQ(kMemory_Attach(memory, data.data(), 0, data.size(), data.size()), kOK);
    }
    EXPECT_EQ(RoSerializer_Construct(&serializer, memory, allocator), kOK);
}

Stream::~Stream()
{
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
}

kStatus Stream::Read(RoDataSet* set, kAlloc allocator)
{
    return kSerializer_ReadObject(serializer, set, allocator);
}

kStatus Stream::Write(kObject object)
{
    return kSerializer_WriteObject(serializer, object);
}

kSize Stream::Consumed()
{
    return (kSize)kStream_BytesRead(memory);
}

Bytes WriteDat6(kObject object)
{
    kMemory memory = kNULL;
    kDat6Serializer serializer = kNULL;
    Bytes bytes;

    EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    EXPECT_EQ(kDat6Serializer_Construct(&serializer, memory, kNULL), kOK);
    EXPECT_EQ(kSerializer_WriteObject(serializer, object), kOK);
    EXPECT_EQ(kSerializer_Flush(serializer), kOK);

    const uint8_t* begin = (const uint8_t*)kMemory_At(memory, 0);
    bytes.assign(begin, begin + kMemory_Length(memory));
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
    return bytes;
}

kStatus ReadDat6(const Bytes& bytes, kObject* object)
{
    Bytes data = bytes;
    kMemory memory = kNULL;
    kDat6Serializer serializer = kNULL;

    EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    EXPECT_EQ(kMemory_Attach(memory, data.data(), 0, data.size(), data.size()), kOK);
    EXPECT_EQ(kDat6Serializer_Construct(&serializer, memory, kNULL), kOK);

    kStatus status = kSerializer_ReadObject(serializer, object, kNULL);
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
    return status;
}

Bytes Stream::Written()
{
    const uint8_t* begin = (const uint8_t*)kMemory_At(memory, 0);
    return Bytes(begin, begin + kMemory_Length(memory));
}
} // namespace RoMsgTestAssembly
