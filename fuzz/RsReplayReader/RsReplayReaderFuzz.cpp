// Reads arbitrary bytes as a recording. A recording that reads must hold, for every message, exactly the
// values and intensities its sizes announce.
#include <RoSensorLib/RsReplayReader.h>

#include <cstdint>
#include <cstdlib>

namespace
{
uint64_t Coordinates(uint8_t kind)
{
    return kind == 2 ? 3 : kind == 4 ? 2 : 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RsReplayReader::Recording recording;
    kStatus status = RsReplayReader::Read(data, size, &recording);
    if (status != kOK && status != kERROR_FORMAT)
        abort();

    for (const RsReplayReader::Channel& channel : recording.channels)
        for (const RsReplayReader::Item& item : channel.items)
            for (const RsReplayReader::MessageInfo& info : item.infos)
            {
                const RsReplayReader::Message& message = info.message;
                uint64_t points = (uint64_t)message.width * message.rows;
                if (message.values.size() != points * Coordinates(message.kind) ||
                    message.intensity.size() != (message.hasIntensity ? points : 0))
                    abort();
            }
    return 0;
}
