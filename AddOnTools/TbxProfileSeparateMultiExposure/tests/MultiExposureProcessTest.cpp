// The multi-exposure tool splitting frames through the host: exposures to data outputs, the exposure count,
// exposures without intensity, messages of another form, elements that are no profile message, and no input.
#include "MultiExposureSession.h"

#include <Basis/Data/kArray1.h>
#include <Cadence/kMsg.h>
#include <ZuZazevo/RvProfileMsg.h>

using namespace MultiExposureTest;

namespace
{
// Compares a written data output with the exposure it came from. The ASSERTs leave only this
// helper, not the calling test, and guard the indexing below. An exposure without intensity has an
// empty intensity list, so the same comparison also shows that none was output.
void ExpectExposure(const OutputRecord& output, const ProfileData& exposure)
{
    SCOPED_TRACE(output.config.name);
    ASSERT_TRUE(output.written);
    const DataRecord& data = output.data;
    ASSERT_EQ(data.points.size(), exposure.points.size());
    for (kSize i = 0; i < data.points.size(); ++i)
    {
        EXPECT_EQ(data.points[i].x, exposure.points[i].x);
        EXPECT_EQ(data.points[i].y, exposure.points[i].y);
    }
    EXPECT_EQ(data.intensity, exposure.intensity);
    EXPECT_EQ(data.offset.x, exposure.offset.x);
    EXPECT_EQ(data.offset.z, exposure.offset.z);
    EXPECT_EQ(data.scale.z, exposure.scale.z);
}

// A multi-exposure message whose array holds the given objects (the message owns them).
kObject MessageOf(kType itemType, const std::vector<kObject>& items)
{
    // The checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
    // Null items are stored as they are, which lets a test leave an element missing.
    kArray1 array = kNULL;
    kMsg msg = kNULL;
    const kMsgHeader header = {};
    EXPECT_EQ(kArray1_Construct(&array, itemType, items.size(), kNULL), kOK);
    for (kSize i = 0; i < items.size(); ++i)
        ((kObject*)kArray1_Data(array))[i] = items[i];
    EXPECT_EQ(kMsg_Construct(&msg, &header, array, kNULL), kOK);
    return msg;
}

// The profile message of an exposure, as the host makes it.
kObject ProfileMessageOf(const ProfileData& exposure)
{
    // One profile row, as wide as the exposure has points. Only the points are filled in;
    // intensity, offset and scale of the exposure are not carried over.
    RvProfileMsg message = kNULL;
    EXPECT_EQ(RvProfileMsg_Construct(&message, kTypeOf(kPoint16s), 1, exposure.points.size(), kNULL), kOK);
    std::copy(exposure.points.begin(), exposure.points.end(), kArray1_DataT(RvProfileMsg_PointsArray(message, 0), kPoint16s));
    return message;
}

// Opens with a single exposure, yet the default count of 2 still gives the tool two data outputs,
// so RAW_PROFILE_2 can be checked without setting the parameter.
class MultiExposureProcess : public MultiExposureSession
{
protected:
    void SetUp() override { Open(MultiExposureFrame({Exposure(0)})); }
};
} // namespace

TEST_F(MultiExposureProcess, HandsEachExposureToItsDataOutputAndCountsThem)
{
    struct Case
    {
        const char* name;
        std::vector<ProfileData> exposures;
        int outputs;
    } table[] = {
        {"3 exposures, 2 outputs: the third is dropped", {Exposure(0), Exposure(1), Exposure(2)}, 2},
        {"1 exposure, 2 outputs: the second output is not written", {Exposure(0)}, 2},
        {"an exposure without intensity", {Exposure(0), Exposure(1, false)}, 2},
        {"4 exposures, 4 outputs", {Exposure(0), Exposure(1), Exposure(2), Exposure(3)}, 4},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        // The count stays set in the session, so every row sets its own rather than rely on the
        // row before.
        Set("DataOutputCount", std::to_string(row.outputs));
        FrameRecord record = Run(MultiExposureFrame(row.exposures));

        // The count is the length of the message's array, not the number of outputs written: the
        // first row expects 3 with only two outputs.
        EXPECT_EQ(record.outputs[EXPOSURE_COUNT].value, (double)row.exposures.size());
        EXPECT_EQ(record.outputs[EXPOSURE_COUNT].decision, TBX_DECISION_VALID);
        for (int i = 0; i < row.outputs; ++i)
        {
            const OutputRecord& output = record.outputs[RAW_PROFILE_1 + (kSize)i];
            EXPECT_EQ(output.config.name, "Raw Profile " + std::to_string(i + 1));
            // Outputs beyond the last exposure stay unwritten: with one exposure and two outputs,
            // i = 1 takes the else branch.
            if ((size_t)i < row.exposures.size())
                ExpectExposure(output, row.exposures[(size_t)i]);
            else
                EXPECT_FALSE(output.written) << output.config.name;
        }
    }
}

TEST_F(MultiExposureProcess, AMessageOfAnotherFormCountsNoExposure)
{
    // A plain profile message, and a Cadence message carrying something else than an array.
    Frame plain = ProfileFrame({Exposure(0)});
    kMsg other = kNULL;
    kObject profile = ProfileMessageOf(Exposure(0));
    const kMsgHeader header = {};
    ASSERT_EQ(kMsg_Construct(&other, &header, profile, kNULL), kOK);
    Frame wrapped = MultiExposureFrame({Exposure(0)});
    wrapped.sources[0].message = other;

    // For both frames the tool's type checks fail, so it skips the loop over exposures but still
    // reaches the count, which is a valid 0 and not a missing value.
    for (const Frame* frame : {&plain, &wrapped})
    {
        FrameRecord record = Run(*frame);
        EXPECT_EQ(record.outputs[EXPOSURE_COUNT].value, 0);
        EXPECT_EQ(record.outputs[EXPOSURE_COUNT].decision, TBX_DECISION_VALID);
        EXPECT_FALSE(record.outputs[RAW_PROFILE_1].written);
        EXPECT_FALSE(record.outputs[RAW_PROFILE_2].written);
    }
    // Destroyed only after both runs, since the wrapped frame holds this same handle.
    kObject_Destroy(other);
}

TEST_F(MultiExposureProcess, AnElementThatIsNoProfileMessageEndsTheFrame)
{
    // Each element is checked before it is used: a wrong one ends the frame as a failing exposure does, the
    // outputs before it written and the exposure count not.
    kArray1 notAProfile = kNULL;
    ASSERT_EQ(kArray1_Construct(&notAProfile, kTypeOf(k8u), 64, kNULL), kOK);
    kArray1 values = kNULL;
    ASSERT_EQ(kArray1_Construct(&values, kTypeOf(k64f), 2, kNULL), kOK);
    kArray1_DataT(values, k64f)[0] = 1e-300; // read as a handle it would point anywhere
    kArray1_DataT(values, k64f)[1] = 12345.0;
    const kMsgHeader header = {};
    kMsg ofValues = kNULL;
    ASSERT_EQ(kMsg_Construct(&ofValues, &header, values, kNULL), kOK);

    // Two data outputs and two elements let the loop reach index 1. In the first row index 0 is
    // written before the array at index 1 ends the frame; in the second the null at index 0 ends
    // it, so the good profile behind it is never reached. In the third the item type is a value
    // type, which is rejected before an element is read as a handle.
    struct Case
    {
        const char* name;
        kObject message;
        bool first;
    } table[] = {
        {"the second element is an array", MessageOf(kTypeOf(kObject), {ProfileMessageOf(Exposure(0)), notAProfile}),
         true},
        {"the first element is missing", MessageOf(kTypeOf(kObject), {kNULL, ProfileMessageOf(Exposure(1))}), false},
        {"the elements are numbers, not handles", ofValues, false},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.name);
        Frame frame = MultiExposureFrame({Exposure(0)});
        frame.sources[0].message = row.message;
        FrameRecord record = Run(frame);

        // The count is output after the loop, so leaving the loop early skips it, unlike a message
        // of another form, which counts 0.
        EXPECT_FALSE(record.outputs[EXPOSURE_COUNT].written);
        EXPECT_EQ(record.outputs[RAW_PROFILE_1].written, row.first);
        EXPECT_FALSE(record.outputs[RAW_PROFILE_2].written);
        kObject_Destroy(row.message);
    }
}

TEST_F(MultiExposureProcess, WithoutAnInputItemNothingIsWritten)
{
    // An empty frame gives the tool no input item, so it returns before any output, and even the
    // exposure count stays unwritten.
    FrameRecord record = Run(Frame());
    for (const OutputRecord& output : record.outputs)
        EXPECT_FALSE(output.written) << output.config.name;
}

TEST_F(MultiExposureProcess, SplitsTheDemosMultiExposureInput)
{
    Frame frame;
    ASSERT_TRUE(MakeNamedFrame("multi-exposure", 0, frame));
    FrameRecord record = Run(frame);

    // The demo frame holds three exposures and the default configuration two data outputs, so the
    // third is counted but not output.
    EXPECT_EQ(record.outputs[EXPOSURE_COUNT].value, 3);
    ExpectExposure(record.outputs[RAW_PROFILE_1], frame.sources[0].exposures[0]);
    ExpectExposure(record.outputs[RAW_PROFILE_2], frame.sources[0].exposures[1]);
}
