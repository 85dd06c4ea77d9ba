// The character recognition plug-in opened in the host, with the engine's data folder of a fixture of its
// own: the application folder is <root>/app/bin, so the tool's data folder is <root>/res/tessdata.
#ifndef TBX_SURFACE_OCR_TEST_SESSION_H
#define TBX_SURFACE_OCR_TEST_SESSION_H

#include "OcrFrames.h"

#include <RoFixtures/TessdataFixture.h>
#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace OcrTest
{
using namespace TbxHost;

// The entries of the platform log while it lives: the function each names and its text.
class PlatformLog
{
public:
    struct Entry
    {
        std::string function;
        std::string message;
    };

    PlatformLog() { BasisLib_AddLogHandler(Record, this); }
    ~PlatformLog() { BasisLib_RemoveLogHandler(Record, this); }
    PlatformLog(const PlatformLog&) = delete;
    PlatformLog& operator=(const PlatformLog&) = delete;

    std::vector<Entry> Take()
    {
        std::vector<Entry> taken;
        taken.swap(entries);
        return taken;
    }

private:
    static kStatus Record(kPointer receiver, const kLogArgs* args)
    {
        static_cast<PlatformLog*>(receiver)->entries.push_back(
            {args->function ? args->function : "", args->message ? args->message : ""});
        return kOK;
    }

    std::vector<Entry> entries;
};

// The messages of the entries that start with the text.
inline std::vector<std::string> MessagesStartingWith(const std::vector<PlatformLog::Entry>& entries,
                                                     const std::string& start)
{
    std::vector<std::string> messages;
    for (const PlatformLog::Entry& entry : entries)
    {
        if (entry.message.rfind(start, 0) == 0)
            messages.push_back(entry.message);
    }
    return messages;
}

// The "Status: ..." lines of the exception blocks logged for the function.
inline std::vector<std::string> ExceptionStatuses(const std::vector<PlatformLog::Entry>& entries,
                                                  const std::string& function)
{
    std::vector<std::string> statuses;
    for (const PlatformLog::Entry& entry : entries)
    {
        if (entry.function == function && entry.message.rfind("Status: ", 0) == 0)
            statuses.push_back(entry.message);
    }
    return statuses;
}

inline std::string StatusLine(kStatus status)
{
    return "Status: " + std::to_string(status) + " (" + kStatus_Name(status) + ")";
}

// A flat surface on data source 0 (a sensor for the tool to be opened on).
inline Frame FlatFrame(kSize columns = 40, kSize rows = 20)
{
    Frame frame;
    SurfaceData& surface = frame.sources[0].surface;

    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    surface.columns = columns;
    surface.rows = rows;
    surface.heights.assign(columns * rows, 100);
    return frame;
}

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The output of the type; an empty record when the frame has none.
inline const OutputRecord& Output(const FrameRecord& record, const std::string& type)
{
    static const OutputRecord none;
    for (const OutputRecord& output : record.outputs)
    {
        if (output.config.type == type)
            return output;
    }
    return none;
}

// The text the frame published.
inline std::string Text(const FrameRecord& record)
{
    const std::vector<k8u>& bytes = Output(record, "OutputString").data.bytes;
    return std::string(bytes.begin(), bytes.end());
}

class OcrSession : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixture.Ready()) << fixture.Error();
        ASSERT_TRUE(fixture.UseApplicationFolder());
    }

    // Opens the tool on a sensor like the frame's.
    void Open(const Frame& frame = FlatFrame())
    {
        std::string error;

        session.reset();
        ASSERT_EQ(Plugin::Load(TBX_SURFACE_OCR_PLUGIN, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(frame), session, error), kOK) << error;
        ASSERT_EQ(session->ConfigStatus(), kOK);
    }

    void Set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session->SetParam(name, value, error), kOK) << name << ": " << error;
    }

    // The engine's files in the data folder.
    std::string BazaarPath() const { return fixture.DataFolder() + "/configs/bazaar"; }
    std::string PatternsPath() const { return fixture.DataFolder() + "/eng.user-patterns"; }

    // Whether a start wrote the engine's two files; they are removed, so the next start is seen afresh.
    std::pair<bool, bool> StartAndTakeFiles()
    {
        std::error_code ignored;

        EXPECT_EQ(session->Start(), kOK);
        EXPECT_EQ(session->Stop(), kOK);
        std::pair<bool, bool> written{Exists(BazaarPath()), Exists(PatternsPath())};
        std::filesystem::remove(BazaarPath(), ignored);
        std::filesystem::remove(PatternsPath(), ignored);
        return written;
    }

    // Opens the tool on the frame's sensor with its region over the whole surface.
    void OpenOnWholeSurface(const Frame& frame);

    // One frame between a start and a stop; the tool must give back every per-frame block and write a
    // valid, non-negative time.
    FrameRecord Run(const Frame& frame)
    {
        FrameRecord record;

        EXPECT_EQ(session->Start(), kOK);
        EXPECT_EQ(session->Process(frame, record), kOK);
        EXPECT_EQ(session->Stop(), kOK);
        ExpectFrameRecord(record);
        return record;
    }

    static void ExpectFrameRecord(const FrameRecord& record)
    {
        EXPECT_EQ(record.status, kOK);
        EXPECT_EQ(record.leakedBlocks, 0);
        const OutputRecord& time = Output(record, "Time");
        EXPECT_TRUE(time.written);
        EXPECT_EQ(time.decision, TBX_DECISION_VALID);
        EXPECT_GE(time.value, 0.0);
    }

    RoFixtures::TessdataFixture fixture;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
};
inline void OcrSession::OpenOnWholeSurface(const Frame& frame)
{
    Open(frame);
    if (session)
        Set("Region", WholeSurfaceRegion(frame.sources.at(0).surface));
}
} // namespace OcrTest

#endif
