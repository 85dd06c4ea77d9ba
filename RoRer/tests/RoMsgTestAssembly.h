// An assembly holding the data messages' types, for tests: built like the plug-in's assembly builds
// them, and recorded as the assembly the data serializer reads. Also the helpers the message tests
// share to run bytes through the serializer.
#ifndef RO_RER_TESTS_RO_MSG_TEST_ASSEMBLY_H
#define RO_RER_TESTS_RO_MSG_TEST_ASSEMBLY_H

#include <Basis/Io/kMemory.h>
#include <RoRer/Messages/RoMessages.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace RoMsgTestAssembly
{
using Bytes = std::vector<uint8_t>;

// Builds, once per process, the assembly "RoRerMsgTest": every type of RO_MESSAGE_TYPES, over the
// SDK's test assembly of value types. While it lives it is xxAxTools_TbxArchive_assembly. Later calls
// share it.
kStatus Construct(kAssembly* assembly);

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

// Reads every set from the bytes until the first failure (or the end); returns the failing status, or
// kOK when the bytes ended at a set boundary. The sets read are handed to `visit` and destroyed.
template <typename Visit>
kStatus ReadAll(const Bytes& bytes, Visit visit)
{
    Stream stream(bytes);

    while (stream.Consumed() < bytes.size())
    {
        RoDataSet set = kNULL;
        kStatus status = stream.Read(&set);

        if (!kSuccess(status))
            return status;

        visit(set);
        kObject_Destroy(set);
    }
    return kOK;
}
} // namespace RoMsgTestAssembly

#endif
