// The readers of recordings as readers of outside input: every file of the fuzz corpus gives its outcome
// in the library's reader and in the Python reader (the outcome its name says for the files named "ok-" and
// "bad-", one and the same for the inputs a fuzz campaign kept), and a recording cut anywhere is refused.
#include "RecordingFixtures.h"

#include <RoRecording/RecordingReader.h>
#include <RoSensorLib/RsReplayReader.h>

#include <RoPeers/PeerProcess.h>

#include <gtest/gtest.h>

#include <filesystem>

TEST(RsReplayReader, CorpusFilesGiveTheirOutcomeInBothReaders)
{
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RO_RECORDING_CORPUS_DIR))
    {
        std::string name = entry.path().filename().string();
        std::string bytes = RoPeers::ReadFile(entry.path());
        RsReplayReader::Recording recording;
        kStatus status = RsReplayReader::Read(bytes.data(), bytes.size(), &recording);
        ASSERT_TRUE(status == kOK || status == kERROR_FORMAT) << name;
        if (name.rfind("ok-", 0) == 0 || name.rfind("bad-", 0) == 0)
        {
            EXPECT_EQ(status, name.rfind("ok-", 0) == 0 ? kOK : kERROR_FORMAT) << name;
            files++;
        }
        EXPECT_EQ(RoRecording::ReadWithPython(bytes).ok, status == kOK) << name;
    }
    EXPECT_GE(files, 20u);
}

TEST(RsReplayReader, RecordingCutAnywhereIsRefused)
{
    RsReplayBuffer buffer = kNULL;
    ASSERT_EQ(RsReplayBuffer_Construct(&buffer, 1, -1, -1, 0, kNULL), kOK);
    kObject message = MakeMessage({1, 3, 2, true, 1});
    kMsgInfo info = MakeInfo(message, 0);
    ASSERT_EQ(RsReplayBuffer_AddItem(buffer, 0, info), kOK);
    std::string bytes = WriteToBytes(buffer);
    kObject_Destroy(info);
    kObject_Destroy(message);
    kObject_Destroy(buffer);

    RsReplayReader::Recording recording;
    ASSERT_EQ(RsReplayReader::Read(bytes.data(), bytes.size(), &recording), kOK);
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(RsReplayReader::Read(bytes.data(), length, &recording), kERROR_FORMAT) << length;
    for (size_t length : {size_t(0), size_t(13), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(RoRecording::ReadWithPython(bytes.substr(0, length)).ok) << length;
}
