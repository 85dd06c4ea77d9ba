// Reads kdat6 objects from arbitrary bytes: the reader must fail cleanly, never crash or leak.
#include "Options.h"

#include <Basis/Io/kMemory.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;

    if (size == 0 || kMemory_Construct(&memory, kNULL) != kOK)
        return 0;

    if (kMemory_Attach(memory, (void*)(data + 1), 0, size - 1, size - 1) == kOK &&
        kDat6Serializer_Construct(&serializer, memory, kNULL) == kOK && ApplyOptions(serializer, data[0]) == kOK)
    {
        for (int i = 0; i < 8; ++i)
        {
            kObject object = kNULL;

            if (kSerializer_ReadObject(serializer, &object, kNULL) != kOK)
                break;
            kObject_Dispose(object);
        }
    }
    kObject_Destroy(serializer);
    kObject_Destroy(memory);
    return 0;
}
