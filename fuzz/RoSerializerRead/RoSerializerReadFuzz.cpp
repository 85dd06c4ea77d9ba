// Reads every data set an input holds, as a receiver reads a sensor's stream, going on after a set
// that fails as long as the stream moved. Each set read is written back; the bytes written must read
// back into a set of the same messages and write the very same bytes again. Any difference aborts.
#include "RoRovdatRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RoFuzz::EnsureAssembly();

    RoFuzz::Bytes bytes(data, data + size);
    RoFuzz::Stream in(&bytes);

    for (k64u consumed = 0; consumed < size;)
    {
        RoDataSet set = kNULL;
        kStatus status = kSerializer_ReadObject(in.serializer, &set, kNULL);
        k64u before = consumed;

        consumed = kStream_BytesRead(in.memory);
        if (!kSuccess(status))
        {
            RoFuzz::Require(set == kNULL, "a failed read handed out a set");
            if (consumed == before)
                break;
            continue;
        }

        RoFuzz::Require(RoDataSet_Count(set) > 0, "an empty set was read");
        RoFuzz::CheckWrittenBack(set);
        kObject_Destroy(set);
    }
    return 0;
}
