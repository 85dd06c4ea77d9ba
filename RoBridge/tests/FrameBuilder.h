// Frames made in the test, as the sensor's data stream delivers them: a data set of stamp, measurement,
// surface and profile messages described by a short list.
#ifndef RO_BRIDGE_TESTS_FRAME_BUILDER_H
#define RO_BRIDGE_TESTS_FRAME_BUILDER_H

#include <RoRer/Messages/RoMessages.h>

#include <utility>
#include <vector>

namespace FrameBuilder
{
struct Result
{
    k16u id;
    k64f value;
    k8u decision;
};

// One message of a frame. Surfaces and profiles are rows x width heights from the seed; stamps carry the
// frame index and time (one stamp each); measurements their results.
struct Message
{
    RoDataMessageType type;
    RoDataSource source = 0;
    kSize rows = 2;
    kSize width = 3;
    int seed = 1;
    RoDataStep step = RO_DATA_STEP_SURFACE;
    k64u frameIndex = 0;
    k64u time = 0;
    k16u id = 0;
    std::vector<Result> results;
};

Message Stamp(k64u frameIndex, k64u time);
Message Measurement(k16u id, std::vector<std::pair<k64f, k8u>> results);
Message Surface(kSize rows, kSize width, int seed = 1, RoDataSource source = 0);

// A message of the description; null when it could not be made.
kObject Make(const Message& message);
// A data set of the messages, in order.
RoDataSet MakeSet(const std::vector<Message>& messages);
} // namespace FrameBuilder

#endif
