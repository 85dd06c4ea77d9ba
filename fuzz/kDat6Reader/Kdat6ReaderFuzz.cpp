// Reads kdat6 objects from arbitrary bytes, the first byte choosing how (Options.h): the reader must fail cleanly,
// never crash or leak, and an object it reads, written back with the same options, must read again into an
// object that writes the very same bytes.
#include "Options.h"

#include <Basis/Io/kMemory.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Runs the fuzz bytes through the reader and stops the process when a check fails; input that is
// merely refused ends the run normally. The entry point puts a memory stream over the bytes after
// the first, takes objects from it one by one, and gives each to CheckWrittenBack. That writes the
// object, reads the result and writes once more, with the same option byte throughout. A condition
// handed to Require must therefore hold for every possible input.
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "kDat6Reader: %s\n", what);
        abort();
    }
}

Bytes Write(kObject object, unsigned char options)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    Require(kMemory_Construct(&memory, kNULL) == kOK && kDat6Serializer_Construct(&serializer, memory, kNULL) == kOK &&
                ApplyOptions(serializer, options) == kOK,
            "no writer");
    // The flush has to come before the stream's memory is looked at below, or bytes still held by
    // the serializer could be missing.
    Require(kSerializer_WriteObject(serializer, object) == kOK && kSerializer_Flush(serializer) == kOK,
            "an object read cannot be written");
    const uint8_t* begin = (const uint8_t*)kMemory_At(memory, 0);
    // Copied out because the memory object is destroyed before the return.
    Bytes bytes(begin, begin + kMemory_Length(memory));
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
    return bytes;
}

kObject Read(Bytes& bytes, unsigned char options)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    kObject object = kNULL;
    Require(kMemory_Construct(&memory, kNULL) == kOK &&
                (bytes.empty() || kMemory_Attach(memory, bytes.data(), 0, bytes.size(), bytes.size()) == kOK) &&
                kDat6Serializer_Construct(&serializer, memory, kNULL) == kOK && ApplyOptions(serializer, options) == kOK,
            "no reader");
    Require(kSerializer_ReadObject(serializer, &object, kNULL) == kOK, "an object written cannot be read");
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
    return object;
}

void CheckWrittenBack(kObject object, unsigned char options)
{
    Bytes first = Write(object, options);
    kObject again = Read(first, options);
    // Compares two outputs of the writer, not the fuzz input, which may encode the same object in
    // another way.
    Require(Write(again, options) == first, "an object written back writes other bytes");
    kObject_Dispose(again);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    // Without a first byte there is no option to apply, and size - 1 below would wrap round.
    if (size == 0 || kMemory_Construct(&memory, kNULL) != kOK)
        return 0;

    if (kMemory_Attach(memory, (void*)(data + 1), 0, size - 1, size - 1) == kOK &&
        kDat6Serializer_Construct(&serializer, memory, kNULL) == kOK && ApplyOptions(serializer, data[0]) == kOK)
    {
        // One serializer reads all the objects, so what it keeps from one read is there for the
        // next; the limit of eight bounds the work per input.
        for (int i = 0; i < 8; ++i)
        {
            kObject object = kNULL;

            if (kSerializer_ReadObject(serializer, &object, kNULL) != kOK)
            {
                Require(object == kNULL, "a failed read handed out an object");
                break;
            }
            CheckWrittenBack(object, data[0]);
            kObject_Dispose(object);
        }
    }
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
    return 0;
}
