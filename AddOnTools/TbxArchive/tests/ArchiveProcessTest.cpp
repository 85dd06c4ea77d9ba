// Frames: the owner publishes the bridge's twelve dashboard values as valid measurements without a
// decision of their own; a disabled output is not written; an instance that does not own the bridge
// publishes nothing until it owns it.
#include "ArchiveSession.h"

using namespace ArchiveTest;

namespace
{
const std::vector<std::string> outputLabels = {
    "Sensor Service State",      "Sensor State",          "FTP State",
    "FTP State Reason",          "Up time",               "Encoder Value",
    "Frame Count",               "FTP Upload Rule Met Count", "FTP Archive Request Count",
    "FTP Archive Success Count", "FTP Queue Count",       "FTP Archive Fail Count",
};

class ArchiveProcess : public ArchivePlugin
{
protected:
    kSize Written(ToolSession& session)
    {
        FrameRecord record;
        EXPECT_EQ(session.Process(SurfaceFrame(), record), kOK);
        EXPECT_EQ(record.status, kOK);
        kSize written = 0;
        for (const OutputRecord& output : record.outputs)
            written += output.written;
        return written;
    }
};
} // namespace

TEST_F(ArchiveProcess, OwnerPublishesTheTwelveValues)
{
    std::unique_ptr<ToolSession> session = Open();
    ASSERT_TRUE(session);
    ASSERT_EQ(session->Start(), kOK);

    FrameRecord record;
    ASSERT_EQ(session->Process(SurfaceFrame(), record), kOK);
    EXPECT_EQ(record.status, kOK);
    ASSERT_EQ(record.outputs.size(), outputLabels.size());
    for (kSize i = 0; i < outputLabels.size(); ++i)
    {
        const OutputRecord& output = record.outputs[i];
        SCOPED_TRACE(outputLabels[i]);
        EXPECT_EQ(output.config.name, outputLabels[i]);
        EXPECT_TRUE(output.written);
        EXPECT_EQ(output.decision, 0);
        EXPECT_GE(output.value, 0);
    }
    // The sensor service of a bridge that has no sensor to reach is not connected: state 0 or more, and the
    // frame count of the bridge's own frames, none here.
    EXPECT_EQ(record.Output("Frame Count")->value, 0);
}

TEST_F(ArchiveProcess, DisabledOutputIsNotWritten)
{
    std::unique_ptr<ToolSession> session = Open();
    ASSERT_TRUE(session);
    ASSERT_EQ(session->EnableOutput("Up time", false), kOK);
    ASSERT_EQ(session->Start(), kOK);

    FrameRecord record;
    ASSERT_EQ(session->Process(SurfaceFrame(), record), kOK);
    EXPECT_FALSE(record.Output("Up time")->written);
    EXPECT_TRUE(record.Output("Encoder Value")->written);
    EXPECT_TRUE(record.Output("FTP Archive Fail Count")->written);
}

TEST_F(ArchiveProcess, OnlyTheOwnerPublishesUntilAnotherInstanceInitialisesAfterItsRelease)
{
    std::unique_ptr<ToolSession> first = Open();
    std::unique_ptr<ToolSession> second = Open();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->Start(), kOK);
    ASSERT_EQ(second->Start(), kOK);

    EXPECT_EQ(Written(*first), 12u);
    EXPECT_EQ(Written(*second), 0u);

    first.reset();
    EXPECT_EQ(Written(*second), 0u);

    std::unique_ptr<ToolSession> third = Open();
    ASSERT_TRUE(third);
    ASSERT_EQ(third->Start(), kOK);
    EXPECT_EQ(Written(*third), 12u);
    EXPECT_EQ(Written(*second), 0u);
}
