// The replay buffer and replay information: they keep what they need of what they are given, refuse what
// they cannot record, keep to the buffer's limits, and fail at each fault point without leaving anything.
#include "RecordingFixtures.h"

#include <RoSensorLib/RsReplayReader.h>

#include <Basis/Data/kArray1.h>
#include <Basis/Io/kMemory.h>
#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Writes the buffer and parses the bytes again, so the tests judge the recording itself and not
// the buffer's inner state. An itemCount of 0 asks for everything from firstItem on.
RsReplayReader::Recording ReadBack(RsReplayBuffer buffer, k64u firstItem = 0, k64u itemCount = 0)
{
    std::string bytes = WriteToBytes(buffer, firstItem, itemCount);
    RsReplayReader::Recording recording;
    EXPECT_EQ(RsReplayReader::Read(bytes.data(), bytes.size(), &recording), kOK);
    return recording;
}

// The default of -1 sets no limit on items or bytes; tests of the limits pass their own values.
RsReplayBuffer NewBuffer(k32u channels = 1, k64s maxItems = -1, k64s maxBytes = -1)
{
    RsReplayBuffer buffer = kNULL;
    EXPECT_EQ(RsReplayBuffer_Construct(&buffer, channels, maxItems, maxBytes, 0, kNULL), kOK);
    return buffer;
}

// Adds one information of a fresh profile of the given width (seed = width) and releases both handles.
kStatus AddProfile(RsReplayBuffer buffer, k32u channel, uint32_t width)
{
    kObject message = MakeMessage({3, width, 1, false, (int)width});
    kMsgInfo info = MakeInfo(message, 0);
    kStatus status = RsReplayBuffer_AddItem(buffer, channel, info);
    // Disposing the information also releases the message inside it, whether or not the buffer
    // accepted the item, so the refused additions in the limit test leave nothing behind.
    kObject_Dispose(info);
    return status;
}
} // namespace

TEST(RsReplayBuffer, KeepsWhatItWasGivenAfterTheCallerReleasedIt)
{
    RsReplayBuffer buffer = NewBuffer();
    RsReplayInfo info = kNULL;
    ASSERT_EQ(RsReplayInfo_Construct(&info, kNULL), kOK);

    // An array of informations disposed with its messages right after it was added.
    kMsgInfo holder = MakeInfo(MakeMessage({3, 1, 1, false, 0}), 0);
    kArray1 array = kNULL;
    // The two handles are written straight into the array's slots. The test keeps no other handle
    // to them, so disposing the array is what releases both informations and their messages.
    ASSERT_EQ(kArray1_Construct(&array, xxkMsgInfo_type, 2, kNULL), kOK);
    *(kMsgInfo*)kArray1_At(array, 0) = MakeInfo(MakeMessage({1, 3, 2, true, 1}), 1);
    *(kMsgInfo*)kArray1_At(array, 1) = MakeInfo(MakeMessage({4, 2, 1, false, 2}), 2);
    ASSERT_EQ(RsReplayBuffer_AddItem(buffer, 0, array), kOK);
    kObject_Dispose(array);
    kObject_Dispose(holder);

    // Job bytes released right after they were set.
    k8u job[] = {1, 2, 3, 0, 255};
    // The bytes include a zero and a 255, so a copy that treated them as text would stop after
    // three bytes and fail the comparison below.
    kArray1 jobArray = ArrayOf(kTypeOf(k8u), job, sizeof(job));
    ASSERT_EQ(RsReplayInfo_SetData(info, "_live.job", jobArray), kOK);
    kObject_Destroy(jobArray);
    ASSERT_EQ(RsReplayInfo_AddStream(info, "Surface.Top"), kOK);

    // The information and the count array released right after they were set.
    k32u count = 2;
    kArray1 countArray = ArrayOf(kTypeOf(k32u), &count, 1);
    ASSERT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Simulator.1", info), kOK);
    ASSERT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Recorder.1", countArray), kOK);
    kObject_Destroy(countArray);
    // From here on the buffer alone stands for everything that was added. The recording is written
    // only after these releases, so the checks below depend on what the buffer kept.
    kObject_Destroy(info);

    RsReplayReader::Recording read = ReadBack(buffer);
    // Sizes are asserted before elements are indexed, so a short recording ends the test instead
    // of reading past a vector.
    ASSERT_EQ(read.descriptors.size(), 2u);
    ASSERT_EQ(read.descriptors[0].data.size(), 1u);
    EXPECT_EQ(read.descriptors[0].data[0].bytes, std::vector<uint8_t>(job, job + sizeof(job)));
    EXPECT_EQ(read.descriptors[0].streams, std::vector<std::string>{"Surface.Top"});
    EXPECT_EQ(read.descriptors[1].values, std::vector<uint32_t>{2});
    const RsReplayReader::Item& item = read.channels[0].items[0];
    ASSERT_EQ(item.infos.size(), 2u);
    // The spec is repeated from the one the message was made with; equal specs give equal values.
    // Here they are 1 to 6, one per point of the 3 x 2 surface.
    EXPECT_EQ(item.infos[0].message.values, ExpectedValues({1, 3, 2, true, 1}));
    EXPECT_EQ(item.infos[0].message.intensity, ExpectedIntensity({1, 3, 2, true, 1}));
    EXPECT_EQ(item.infos[1].message.values, ExpectedValues({4, 2, 1, false, 2}));
    kObject_Destroy(buffer);
}

TEST(RsReplayBuffer, LaterSettingsOfANameReplaceTheEarlierInPlace)
{
    RsReplayBuffer buffer = NewBuffer();
    RsReplayInfo info = kNULL;
    ASSERT_EQ(RsReplayInfo_Construct(&info, kNULL), kOK);
    k8u first[] = {1}, second[] = {2, 2};
    for (k8u* bytes : {first, second})
    {
        // The loop variable is a bare pointer, so the length is chosen by comparing it with the
        // first array: one byte for the first pass, two for the second.
        kArray1 array = ArrayOf(kTypeOf(k8u), bytes, bytes == first ? 1 : 2);
        ASSERT_EQ(RsReplayInfo_SetData(info, "_live.job", array), kOK);
        kObject_Destroy(array);
    }
    k32u one = 1, two = 2;
    kArray1 a = ArrayOf(kTypeOf(k32u), &one, 1), b = ArrayOf(kTypeOf(k32u), &two, 1);
    ASSERT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Recorder.1", a), kOK);
    ASSERT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Simulator.1", info), kOK);
    // Recorder.1 is set again after Simulator.1. The recording must still list it first, now with
    // the value 2, and must hold two descriptors rather than three.
    ASSERT_EQ(RsReplayBuffer_SetDescriptor(buffer, "Recorder.1", b), kOK);

    RsReplayReader::Recording read = ReadBack(buffer);
    ASSERT_EQ(read.descriptors.size(), 2u);
    EXPECT_EQ(read.descriptors[0].name, "Recorder.1");
    EXPECT_EQ(read.descriptors[0].values, std::vector<uint32_t>{2});
    ASSERT_EQ(read.descriptors[1].data.size(), 1u);
    // The same rule one level down: the second RsReplayInfo_SetData for the name replaced the
    // single byte with two, and no second data item appeared.
    EXPECT_EQ(read.descriptors[1].data[0].bytes, (std::vector<uint8_t>{2, 2}));
    kObject_Destroy(a);
    kObject_Destroy(b);
    kObject_Destroy(info);
    kObject_Destroy(buffer);
}

TEST(RsReplayBuffer, RefusesWhatItCannotRecord)
{
    // With two channels the valid indexes are 0 and 1, so index 2 in the cases below is the first
    // one past the end.
    RsReplayBuffer buffer = NewBuffer(2);
    RsReplayInfo info = kNULL;
    ASSERT_EQ(RsReplayInfo_Construct(&info, kNULL), kOK);
    kObject message = MakeMessage({1, 2, 2, false, 1});
    kMsgInfo infoOfMessage = MakeInfo(message, 0);
    // Wraps an array instead of a vision message. The two characters only supply the bytes of its
    // one 16-bit item.
    kMsgInfo infoOfArray = MakeInfo(ArrayOf(kTypeOf(k16s), "ab", 1), 0);
    k16s words[] = {1};
    kArray1 notBytes = ArrayOf(kTypeOf(k16s), words, 1);
    std::string longName(1025, 'n');

    struct Case
    {
        const char* name;
        // The lambdas capture by reference and run in the loop below, so the buffer, the
        // informations and the arrays must stay alive until that loop is done.
        std::function<kStatus()> call;
    };
    std::vector<Case> cases = {
        {"channel past the last", [&] { return RsReplayBuffer_AddItem(buffer, 2, infoOfMessage); }},
        {"a message without information", [&] { return RsReplayBuffer_AddItem(buffer, 0, message); }},
        {"an information of another object", [&] { return RsReplayBuffer_AddItem(buffer, 0, infoOfArray); }},
        {"an array of other items", [&] { return RsReplayBuffer_AddItem(buffer, 0, notBytes); }},
        {"a descriptor of another object", [&] { return RsReplayBuffer_SetDescriptor(buffer, "x", message); }},
        {"a descriptor array of 16-bit values", [&] { return RsReplayBuffer_SetDescriptor(buffer, "x", notBytes); }},
        {"a descriptor name too long", [&] { return RsReplayBuffer_SetDescriptor(buffer, longName.c_str(), info); }},
        {"a channel name too long", [&] { return RsReplayBuffer_SetChannelName(buffer, 0, longName.c_str()); }},
        {"a channel name past the last", [&] { return RsReplayBuffer_SetChannelName(buffer, 2, ""); }},
        {"data that are not bytes", [&] { return RsReplayInfo_SetData(info, "_live.job", notBytes); }},
        {"a stream name too long", [&] { return RsReplayInfo_AddStream(info, longName.c_str()); }},
        {"no sensor record", [&] { return RsReplayInfo_AddSensor(info, kNULL); }},
        {"a write into no stream", [&] { return RsReplayBuffer_Write(buffer, kNULL, 0, 0); }},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.call(), kERROR_PARAMETER) << test.name;

    // All cases worked on the same buffer and information, so one look at the end shows whether a
    // refused call left something behind.
    RsReplayReader::Recording read = ReadBack(buffer);
    EXPECT_TRUE(read.descriptors.empty());
    EXPECT_TRUE(read.channels[0].items.empty());
    EXPECT_EQ(RsReplayInfo_StreamCount(info), 0u);
    // With no stream stored, index 0 is already out of range and gives null rather than an empty
    // name.
    EXPECT_EQ(RsReplayInfo_StreamNameAt(info, 0), nullptr);

    kObject_Destroy(notBytes);
    // Disposed, because the test has no handle of its own to the array inside. The other
    // information is only destroyed, since its message has a separate handle that is destroyed
    // next.
    kObject_Dispose(infoOfArray);
    kObject_Destroy(infoOfMessage);
    kObject_Destroy(message);
    kObject_Destroy(info);
    kObject_Destroy(buffer);
}

TEST(RsReplayBuffer, ConstructionValues)
{
    struct Case
    {
        k32u channels;
        k64s maxItems, maxBytes;
        k32u options;
        kStatus status;
    };
    // The limits accept -1 and 0 but nothing below -1; zero channels and an option value of 1 are
    // refused as well. The second case shows that limits of 0 still give a usable buffer.
    std::vector<Case> cases = {
        {1, -1, -1, 0, kOK}, {3, 0, 0, 0, kOK},       {0, -1, -1, 0, kERROR_PARAMETER},
        {1, -2, -1, 0, kERROR_PARAMETER}, {1, -1, -2, 0, kERROR_PARAMETER}, {1, -1, -1, 1, kERROR_PARAMETER},
    };
    for (const Case& test : cases)
    {
        RsReplayBuffer buffer = kNULL;
        EXPECT_EQ(RsReplayBuffer_Construct(&buffer, test.channels, test.maxItems, test.maxBytes, test.options, kNULL),
                  test.status)
            << test.channels << " " << test.maxItems << " " << test.maxBytes << " " << test.options;
        // Set only where the construction succeeded. Even without items, the recording must
        // contain every channel that was asked for.
        if (buffer)
        {
            EXPECT_EQ(ReadBack(buffer).channels.size(), test.channels);
        }
        kObject_Destroy(buffer);
    }
}

TEST(RsReplayBuffer, KeepsToItsLimitsAndWritesTheAskedItems)
{
    // Two channels with at most two items each and no limit on bytes. The width doubles as the
    // item's mark, so the windows below can tell which items were written.
    RsReplayBuffer counted = NewBuffer(2, 2, -1);
    EXPECT_EQ(AddProfile(counted, 0, 1), kOK);
    EXPECT_EQ(AddProfile(counted, 0, 2), kOK);
    EXPECT_EQ(AddProfile(counted, 0, 3), kERROR_FULL);
    EXPECT_EQ(AddProfile(counted, 1, 4), kOK); // the count is per channel

    struct Window
    {
        k64u first, count;
        std::vector<uint32_t> widths; // of channel 0's items written
    };
    // A count of 0 means all items from the first on, and a count beyond the end is cut: {1, 5}
    // gives just the second item. A first item at or past the end gives an empty channel, not an
    // error.
    std::vector<Window> windows = {{0, 0, {1, 2}}, {1, 0, {2}}, {0, 1, {1}}, {1, 5, {2}}, {2, 0, {}}, {9, 1, {}},
                                   {0, ~0ull, {1, 2}}};
    for (const Window& window : windows)
    {
        RsReplayReader::Recording read = ReadBack(counted, window.first, window.count);
        std::vector<uint32_t> widths;
        // AddProfile puts a single information into each item, so infos[0] is the whole item.
        for (const RsReplayReader::Item& item : read.channels[0].items)
            widths.push_back(item.infos[0].message.width);
        EXPECT_EQ(widths, window.widths) << window.first << " " << window.count;
    }
    kObject_Destroy(counted);

    // One profile item of width 1 takes 1 + 16 + 114 + 2 bytes.
    RsReplayBuffer sized = NewBuffer(1, -1, 2 * 133);
    EXPECT_EQ(AddProfile(sized, 0, 1), kOK);
    // Width 2 needs 135 bytes, and 133 + 135 = 268 is over the limit.
    EXPECT_EQ(AddProfile(sized, 0, 2), kERROR_FULL);
    // Fits to the last byte, which shows that the limit itself may be reached and that the refused
    // item before it was not counted.
    EXPECT_EQ(AddProfile(sized, 0, 1), kOK);
    // Even a profile without points needs 131 bytes, and none are left.
    EXPECT_EQ(AddProfile(sized, 0, 0), kERROR_FULL);
    EXPECT_EQ(ReadBack(sized).channels[0].items.size(), 2u);
    kObject_Destroy(sized);
}

TEST(RsReplayBuffer, FaultPointsReturnTheirStatusAndLeaveNothing)
{
    RsReplayBuffer buffer = NewBuffer();
    RsReplayInfo info = kNULL;
    ASSERT_EQ(RsReplayInfo_Construct(&info, kNULL), kOK);
    kObject message = MakeMessage({3, 2, 1, false, 1});
    kMsgInfo msgInfo = MakeInfo(message, 0);
    k8u bytes[] = {1};
    kArray1 data = ArrayOf(kTypeOf(k8u), bytes, 1);
    RsReplayInfoSensor sensor{1, 2, "m"};
    kMemory memory = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    // Shared by the two construction cases. It must still be null after each call, since a failed
    // construction may not hand out an object.
    kObject made = kNULL;

    struct Case
    {
        const char* point;
        std::function<kStatus()> call;
    };
    // Each name must be exactly the string the called function gives as its fault point. With a
    // misspelt name the fault would not fire and the call would not return kERROR_ABORT.
    std::vector<Case> cases = {
        {"RsReplayBuffer_Construct", [&] { return RsReplayBuffer_Construct(&made, 1, -1, -1, 0, kNULL); }},
        {"RsReplayBuffer_SetChannelName", [&] { return RsReplayBuffer_SetChannelName(buffer, 0, ""); }},
        {"RsReplayBuffer_AddItem", [&] { return RsReplayBuffer_AddItem(buffer, 0, msgInfo); }},
        {"RsReplayBuffer_SetDescriptor", [&] { return RsReplayBuffer_SetDescriptor(buffer, "Simulator.1", info); }},
        {"RsReplayBuffer_Write", [&] { return RsReplayBuffer_Write(buffer, memory, 0, 0); }},
        {"RsReplayInfo_Construct", [&] { return RsReplayInfo_Construct(&made, kNULL); }},
        {"RsReplayInfo_SetContentVersion", [&] { return RsReplayInfo_SetContentVersion(info, 2); }},
        {"RsReplayInfo_AddSensor", [&] { return RsReplayInfo_AddSensor(info, &sensor); }},
        {"RsReplayInfo_SetData", [&] { return RsReplayInfo_SetData(info, "_live.job", data); }},
        {"RsReplayInfo_AddStream", [&] { return RsReplayInfo_AddStream(info, "Surface.Top"); }},
    };
    for (const Case& test : cases)
    {
        // Counted anew for each case and before the call, so the comparison below catches an
        // allocation that the failed call kept.
        k64s live = BasisTest_LiveAllocations(kAlloc_App());
        ASSERT_EQ(BasisTest_InjectFault(test.point, 0, kERROR_ABORT), kOK);
        EXPECT_EQ(test.call(), kERROR_ABORT) << test.point;
        EXPECT_EQ(made, kNULL) << test.point;
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live) << test.point;
        // Matters for RsReplayBuffer_Write: its fault has to strike before the first byte reaches
        // the stream. For the other cases the memory is simply untouched.
        EXPECT_EQ(kMemory_Length(memory), 0u) << test.point;
    }

    // Nothing the failed calls were given reached the recording.
    RsReplayReader::Recording read = ReadBack(buffer);
    EXPECT_TRUE(read.descriptors.empty());
    EXPECT_TRUE(read.channels[0].items.empty());
    // The information is checked directly, because its failed changes would not show in the
    // recording: the call that should have set it as a descriptor failed too.
    EXPECT_EQ(RsReplayInfo_StreamCount(info), 0u);

    kObject_Destroy(memory);
    kObject_Destroy(data);
    kObject_Destroy(msgInfo);
    kObject_Destroy(message);
    kObject_Destroy(info);
    kObject_Destroy(buffer);
}
