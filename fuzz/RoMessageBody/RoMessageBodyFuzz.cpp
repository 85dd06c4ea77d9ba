// The first byte of the input is a message id, the rest the body of a one-item set of that id: every
// class's reader meets layered blocks of any length, counts and dimensions of any size and payloads cut
// anywhere. A generic message's payload is handed to the kdat6 reader (RoGenericMsg_Object). A set that
// reads is written back and must stay the same (RoFuzz::CheckWrittenBack).
#include "RoRovdatRoundTrip.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    RoFuzz::EnsureAssembly();

    k32u itemSize = (k32u)(size + 5);
    k16u control = (k16u)(0x8000 | data[0]);
    RoFuzz::Bytes item(itemSize);
    item[0] = (uint8_t)itemSize;
    item[1] = (uint8_t)(itemSize >> 8);
    item[2] = (uint8_t)(itemSize >> 16);
    item[3] = (uint8_t)(itemSize >> 24);
    item[4] = (uint8_t)control;
    item[5] = (uint8_t)(control >> 8);
    std::copy(data + 1, data + size, item.begin() + 6);

    RoFuzz::Stream in(&item);
    RoDataSet set = kNULL;

    if (!kSuccess(kSerializer_ReadObject(in.serializer, &set, kNULL)))
    {
        RoFuzz::Require(set == kNULL, "a failed read handed out a set");
        return 0;
    }
    RoFuzz::Require(RoDataSet_Count(set) == 1, "one item read into another count of messages");
    RoFuzz::Require(kStream_BytesRead(in.memory) == item.size(), "the item was not read to its end");
    kObject msg = RoDataSet_At(set, 0);
    if (kObject_Type(msg) == kTypeOf(RoGenericMsg))
        RoGenericMsg_Object(msg);
    RoFuzz::CheckWrittenBack(set);
    kObject_Destroy(set);
    return 0;
}
