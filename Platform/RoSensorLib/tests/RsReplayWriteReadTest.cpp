// Recordings written by the replay buffer and read back by the independent Python reader and by the
// library's own reader: every descriptor, item, message and data item as it was given.
#include "RecordingFixtures.h"

#include <RoRecording/RecordingReader.h>
#include <RoSensorLib/RsReplayReader.h>

#include <Basis/Data/kArray1.h>

#include <gtest/gtest.h>

#include <cstring>

using nlohmann::json;

namespace
{
// Indexed by MessageSpec::kind, which runs from 1 to 4 in the cases below. The empty first slot
// keeps kind 1 at "uniform-surface", so the order must follow the kind numbers.
const char* const kKindNames[] = {"", "uniform-surface", "unresampled-surface", "uniform-profile", "point-profile"};

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The unsigned type matters: a signed char from 0x80 up would be negative, and c >> 4 would
    // then index before the digits. Byte 0x4a gives "4a", high half first.
    for (unsigned char c : bytes)
        hex += {digits[c >> 4], digits[c & 15]};
    return hex;
}

// What one test case puts into a recording and expects back. The position of a stream sets its tag
// (index + 1), and the names are compared in the same order.
struct Recorded
{
    std::vector<MessageSpec> streams;
    std::vector<RsReplayInfoSensor> sensors;
    // Raw bytes that may hold zeros, so the length comes from size(). Empty means that no
    // "_live.job" entry is written.
    std::string job;
    std::vector<std::string> names;
};

// Builds the recording the way the bridge does and returns its bytes.
std::string Record(const Recorded& recorded)
{
    RsReplayBuffer buffer = kNULL;
    RsReplayInfo info = kNULL;
    // The checks here are EXPECT, not ASSERT, because a fatal gtest assertion can only be used in
    // a function returning void.
    EXPECT_EQ(RsReplayBuffer_Construct(&buffer, 1, -1, -1, 0, kNULL), kOK);
    EXPECT_EQ(RsReplayBuffer_SetChannelName(buffer, 0, ""), kOK);
    EXPECT_EQ(RsReplayInfo_Construct(&info, kNULL), kOK);
    EXPECT_EQ(RsReplayInfo_SetContentVersion(info, 2), kOK);
    for (const RsReplayInfoSensor& sensor : recorded.sensors)
        EXPECT_EQ(RsReplayInfo_AddSensor(info, &sensor), kOK);
    if (!recorded.job.empty())
    {
        kArray1 job = ArrayOf(kTypeOf(k8u), recorded.job.data(), recorded.job.size());
        EXPECT_EQ(RsReplayInfo_SetData(info, "_live.job", job), kOK);
        kObject_Destroy(job);
    }

    std::vector<kObject> messages;
    for (const MessageSpec& spec : recorded.streams)
        messages.push_back(MakeMessage(spec));
    // A single stream is stored as a bare kMsgInfo; other counts, zero included, go through the
    // array. The test expects the item kinds "one" and "array" accordingly.
    if (messages.size() == 1)
    {
        kMsgInfo one = MakeInfo(messages[0], 1);
        EXPECT_EQ(RsReplayBuffer_AddItem(buffer, 0, one), kOK);
        kObject_Destroy(one);
        kObject_Destroy(messages[0]);
    }
    else
    {
        // With no streams, no other message would exist at this point, so this one keeps
        // xxkMsgInfo_type usable for the array below. It is not added to the buffer.
        kMsgInfo holder = MakeInfo(MakeMessage({3, 1, 1, false, 0}), 0); // the library's types exist while it lives
        kArray1 array = kNULL;
        EXPECT_EQ(kArray1_Construct(&array, xxkMsgInfo_type, messages.size(), kNULL), kOK);
        for (size_t i = 0; i < messages.size(); ++i)
            *(kMsgInfo*)kArray1_At(array, i) = MakeInfo(messages[i], (k32u)i + 1);
        EXPECT_EQ(RsReplayBuffer_AddItem(buffer, 0, array), kOK);
        // The messages get no destroy of their own in this branch, unlike the single one;
        // disposing of the array is their only release.
        kObject_Dispose(array);
        kObject_Dispose(holder);
    }
    for (const std::string& name : recorded.names)
        EXPECT_EQ(RsReplayInfo_AddStream(info, name.c_str()), kOK);

    k32u count = (k32u)recorded.streams.size();
    kArray1 streamCount = ArrayOf(kTypeOf(k32u), &count, 1);
    // The test finds the descriptors by position, so "Simulator.1" has to be set before
    // "Recorder.1". The info already holds its sensors, job and stream names here.
    EXPECT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Simulator.1", info), kOK);
    EXPECT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Recorder.1", streamCount), kOK);
    kObject_Destroy(streamCount);
    kObject_Destroy(info);

    std::string bytes = WriteToBytes(buffer);
    kObject_Destroy(buffer);
    return bytes;
}

// Checks one message as the Python reader reports it, against values worked out again from the
// spec and its seed. The tag is the stream's index plus 1.
void ExpectMessageJson(const json& info, const MessageSpec& spec, k32u tag)
{
    EXPECT_EQ(info["source"], json::array({10000, 0, 100}));
    EXPECT_EQ(info["tag"], tag);
    const json& message = info["message"];
    EXPECT_EQ(message["kind"], kKindNames[spec.kind]);
    kStamp stamp = ExpectedStamp(spec.seed);
    EXPECT_EQ(message["stamp"]["frame"], stamp.frame);
    EXPECT_EQ(message["stamp"]["time"], stamp.time);
    EXPECT_EQ(message["stamp"]["encoder"], stamp.encoder);
    EXPECT_EQ(message["stamp"]["encoderSnapshot"], stamp.encoderSnapshot);
    EXPECT_EQ(message["stamp"]["status"], 0);
    EXPECT_EQ(message["stamp"]["id"], 0);
    kPoint3d64f offset = ExpectedOffset(spec.seed), scale = ExpectedScale(spec.seed);
    EXPECT_EQ(message["offset"], json::array({offset.x, offset.y, offset.z}));
    EXPECT_EQ(message["scale"], json::array({scale.x, scale.y, scale.z}));
    EXPECT_EQ(message["width"], spec.width);
    // Kinds 1 and 2 are surfaces and report their rows as "length"; the two profile kinds report
    // them as "count".
    EXPECT_EQ(message[spec.kind <= 2 ? "length" : "count"], spec.rows);
    EXPECT_EQ(message["points"].get<std::vector<int16_t>>(), ExpectedValues(spec));
    // Missing intensity must be JSON null, not an empty array. A message of width 0 with intensity
    // still has to give an array, since get() throws on null.
    if (spec.intensity)
        EXPECT_EQ(message["intensity"].get<std::vector<uint8_t>>(), ExpectedIntensity(spec));
    else
        EXPECT_TRUE(message["intensity"].is_null());
}

void ExpectMessageRead(const RsReplayReader::MessageInfo& info, const MessageSpec& spec, k32u tag)
{
    EXPECT_EQ(info.nodeId, 10000u);
    EXPECT_EQ(info.portId, 100u);
    EXPECT_EQ(info.tag, tag);
    EXPECT_EQ(info.message.kind, spec.kind);
    kStamp stamp = ExpectedStamp(spec.seed);
    // Compares the whole stamp byte for byte, so status and id are covered without being named.
    EXPECT_EQ(memcmp(&info.message.stamp, &stamp, sizeof(kStamp)), 0);
    EXPECT_EQ(info.message.offset.x, ExpectedOffset(spec.seed).x);
    EXPECT_EQ(info.message.scale.x, ExpectedScale(spec.seed).x);
    EXPECT_EQ(info.message.width, spec.width);
    EXPECT_EQ(info.message.rows, spec.rows);
    EXPECT_EQ(info.message.values, ExpectedValues(spec));
    // The flag is checked apart from the values: at width 0, an empty vector alone could not tell
    // present intensity from none.
    EXPECT_EQ(info.message.hasIntensity, spec.intensity);
    EXPECT_EQ(info.message.intensity, ExpectedIntensity(spec));
}

RsReplayInfoSensor Sensor(k32u id, k32u version, const char* model)
{
    RsReplayInfoSensor sensor{id, version, ""};
    // The initialiser "" zeroes the whole array and the copy leaves the last byte alone, so a
    // model name that is too long is cut but still terminated.
    strncpy(sensor.modelName, model, sizeof(sensor.modelName) - 1);
    return sensor;
}

std::string AllByteValues()
{
    std::string bytes;
    // Runs through 0 to 255 twice, so the job holds zero bytes and bytes above 127; text handling
    // that stops at a zero would lose data.
    for (int i = 0; i < 512; ++i)
        bytes += (char)(i & 255);
    return bytes;
}
} // namespace

TEST(RsReplayWriteRead, TableOfRecordings)
{
    struct Case
    {
        const char* name;
        Recorded recorded;
    };
    RsReplayInfoSensor main = Sensor(12345, 0x06030a0a, "Sentrel_2340"), buddy = Sensor(777, 0x06030a0a, "Sentrel_2340");
    // The numbers of a stream are kind, width, rows, intensity and seed. Each stream has a seed of
    // its own, 1 to 8, so that messages swapped within an item can show. The stream counts are 0,
    // 1, 3, 2 and 2, which reach both ways of storing an item.
    std::vector<Case> cases = {
        {"no stream", {{}, {main}, "", {}}},
        {"one uniform surface with intensity, job", {{{1, 4, 3, true, 1}}, {main}, AllByteValues(), {"Surface.Top"}}},
        {"three streams of the other kinds",
         {{{2, 3, 2, false, 2}, {3, 5, 1, true, 3}, {4, 4, 1, false, 4}},
          {main, buddy},
          "<job/>",
          {"Surface.Bottom", "Profile.Resampled.0", "Main.Raw[1]"}}},
        {"profiles of width 0", {{{3, 0, 1, true, 5}, {4, 0, 1, false, 6}}, {main, buddy}, "", {"Profile.Resampled.0",
                                                                                               "Profile.Resampled.1"}}},
        {"uniform surface without intensity, point profile with", {{{1, 2, 2, false, 7}, {4, 3, 1, true, 8}}, {main}, "j",
                                                                   {"Surface.TopLeft", "Buddy.Raw[1]"}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Recorded& recorded = test.recorded;
        std::string bytes = Record(recorded);

        RoRecording::Reading reading = RoRecording::ReadWithPython(bytes);
        // A failed ASSERT leaves the whole test, so later cases do not run. It is needed where the
        // following lines index into the result.
        ASSERT_TRUE(reading.ok);
        const json& file = reading.recording;
        ASSERT_EQ(file["descriptors"].size(), 2u);
        const json& simulator = file["descriptors"][0];
        EXPECT_EQ(simulator["name"], "Simulator.1");
        EXPECT_EQ(simulator["kind"], "replay-info");
        EXPECT_EQ(simulator["contentVersion"], 2);
        ASSERT_EQ(simulator["sensors"].size(), recorded.sensors.size());
        for (size_t i = 0; i < recorded.sensors.size(); ++i)
        {
            EXPECT_EQ(simulator["sensors"][i]["id"], recorded.sensors[i].id);
            EXPECT_EQ(simulator["sensors"][i]["version"], recorded.sensors[i].version);
            EXPECT_EQ(simulator["sensors"][i]["model"], recorded.sensors[i].modelName);
        }
        // The job comes back as hex text because JSON strings cannot carry arbitrary bytes;
        // without a job the data list must be empty.
        if (recorded.job.empty())
            EXPECT_TRUE(simulator["data"].empty());
        else
            EXPECT_EQ(simulator["data"], json::parse("[{\"name\": \"_live.job\", \"hex\": \"" + Hex(recorded.job) + "\"}]"));
        EXPECT_EQ(simulator["streams"].get<std::vector<std::string>>(), recorded.names);
        EXPECT_EQ(file["descriptors"][1]["name"], "Recorder.1");
        EXPECT_EQ(file["descriptors"][1]["values"], json::array({recorded.streams.size()}));

        ASSERT_EQ(file["channels"].size(), 1u);
        EXPECT_EQ(file["channels"][0]["name"], "");
        ASSERT_EQ(file["channels"][0]["items"].size(), 1u);
        const json& item = file["channels"][0]["items"][0];
        EXPECT_EQ(item["kind"], recorded.streams.size() == 1 ? "one" : "array");
        ASSERT_EQ(item["infos"].size(), recorded.streams.size());
        for (size_t i = 0; i < recorded.streams.size(); ++i)
            ExpectMessageJson(item["infos"][i], recorded.streams[i], (k32u)i + 1);

        RsReplayReader::Recording read;
        // Reads the same bytes as the Python reader did, so a difference between the two results
        // comes from a reader and not from the writing.
        ASSERT_EQ(RsReplayReader::Read(bytes.data(), bytes.size(), &read), kOK);
        ASSERT_EQ(read.channels.size(), 1u);
        ASSERT_EQ(read.channels[0].items.size(), 1u);
        ASSERT_EQ(read.channels[0].items[0].infos.size(), recorded.streams.size());
        for (size_t i = 0; i < recorded.streams.size(); ++i)
            ExpectMessageRead(read.channels[0].items[0].infos[i], recorded.streams[i], (k32u)i + 1);
        EXPECT_EQ(read.descriptors[0].streams, recorded.names);
    }
}
