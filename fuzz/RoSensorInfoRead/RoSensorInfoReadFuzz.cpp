// Reads one sensor information record from the input, in the layout its first byte chooses (0: first
// layout; 1: sized, local; 2: sized, remote) with the declared size of the next two bytes. Checks that a
// sized record is consumed exactly to its declared size when it reads, that nothing is read past a
// smaller declaration, and that every text of the record stays terminated within its field.
#include "RoControlTestAssembly.h"

#include <RoRer/RoSensorInfo.h>

#include <Basis/Io/kMemory.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "RoSensorInfoRead: %s\n", what);
        abort();
    }
}

void RequireTerminated(const kText32 text, const char* what)
{
    Require(memchr(text, 0, sizeof(kText32)) != nullptr, what);
}

// Keeps the log quiet: an underivable part number is logged on every such input.
kStatus Silence(kPointer, const kLogArgs*)
{
    return kOK;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kAssembly assembly = kNULL;
    if (!assembly)
        Require(kSuccess(RoControlTestAssembly::Construct(&assembly)), "the assembly cannot be built");
    if (size < 3)
        return 0;

    uint8_t layout = data[0] % 3;
    k16u declared = static_cast<k16u>(data[1] | data[2] << 8);
    std::vector<uint8_t> record(data + 3, data + size);

    RoSensorInfo info = kNULL;
    kMemory memory = kNULL;
    kSerializer serializer = kNULL;
    Require(kSuccess(RoSensorInfo_Construct(&info, kNULL)), "no record");
    Require(kSuccess(kMemory_Construct(&memory, kNULL)), "no memory");
    Require(kSuccess(kMemory_Attach(memory, record.data(), 0, record.size(), record.size())), "no attach");
    Require(kSuccess(kSerializer_Construct(&serializer, memory, kNULL, kNULL)), "no serializer");
    BasisLib_AddLogHandler(Silence, kNULL);

    kStatus status = layout == 0 ? RoSensorInfo_Read(info, serializer)
                                 : RoSensorInfo_ReadV2(info, serializer, declared, layout == 1 ? kTRUE : kFALSE);
    kObject_Destroy(serializer);
    kSize consumed = kMemory_Position(memory);

    if (layout != 0)
    {
        Require(!kSuccess(status) || consumed == declared, "a sized record not consumed to its declared size");
        Require(consumed <= declared || declared < (layout == 1 ? 52 : 60), "a sized record read past its end");
    }
    RoSensorInfoClass* obj = kCast(RoSensorInfo, info);
    RequireTerminated(obj->partNumber, "an unterminated part number");
    RequireTerminated(obj->modelNumber, "an unterminated model number");
    RequireTerminated(obj->modelDisplayName, "an unterminated display name");

    BasisLib_RemoveLogHandler(Silence, kNULL);
    kObject_Destroy(memory);
    kObject_Destroy(info);
    return 0;
}
