// Helpers of the RoSensor library's tests: vision messages filled with values a test can predict, message
// informations that carry them, and a buffer written into bytes.
#ifndef RO_SENSOR_LIB_TESTS_RECORDING_FIXTURES_H
#define RO_SENSOR_LIB_TESTS_RECORDING_FIXTURES_H

#include <Cadence/kMsgInfo.h>
#include <RoSensorLib/RsReplayBuffer.h>
#include <RoSensorLib/RsReplayInfo.h>
#include <ZuZazevo/RvDataMsg.h>

#include <cstdint>
#include <string>
#include <vector>

// One message of a test: its kind (1 uniform surface, 2 unresampled surface, 3 uniform profile, 4 point
// profile, as in the format), its size and whether it has intensity. The seed makes its values.
struct MessageSpec
{
    uint8_t kind;
    uint32_t width;
    uint32_t rows; // surfaces: length; profiles: 1
    bool intensity;
    int seed;
};

// Coordinates per point of the kind.
size_t Coordinates(uint8_t kind);
// The vision message of the spec: values seed, seed + 1 ... (wrapping in 16 bits), intensities seed x 3 + i,
// stamp, offset and scale from the seed.
kObject MakeMessage(const MessageSpec& spec);
std::vector<int16_t> ExpectedValues(const MessageSpec& spec);
std::vector<uint8_t> ExpectedIntensity(const MessageSpec& spec);
kStamp ExpectedStamp(int seed);
kPoint3d64f ExpectedOffset(int seed);
kPoint3d64f ExpectedScale(int seed);

// The source every recorded message of the bridge carries.
extern const kMsgSource kTestSource;
// A message information of the message (tag seed + 1).
kMsgInfo MakeInfo(kObject message, k32u tag);

// The buffer's recording as bytes.
std::string WriteToBytes(RsReplayBuffer buffer, k64u firstItem = 0, k64u itemCount = 0);
// A kArray1 of the item type holding the values.
kArray1 ArrayOf(kType itemType, const void* values, kSize count);

#endif
