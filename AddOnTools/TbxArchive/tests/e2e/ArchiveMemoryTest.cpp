// Memory stays flat under a server slower than the frames: over 1,000 frames to a scripted FTP server
// that takes 256 KiB a second, with a queue limit of 1 MiB, the upload queue never holds more bytes than
// its limit (what it cannot hold is refused, not kept, and the operator's log tells which), the process's
// resident memory grows by no more than that limit and the frames being built, and every accepted file
// arrives whole.
#include "OperatorLog.h"
#include "ScenarioSupport.h"

#include <RoRecording/RecordingReader.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

using namespace ArchiveE2E;

namespace
{
constexpr size_t mebibyte = 1 << 20;
constexpr size_t jobSize = 48 << 10; // each recording holds the job: about 49 KiB a file
constexpr size_t frames = 1000;

// The refusals the operator's log tells: the files it names (with their sizes), and how many in all.
struct Refusals
{
    std::map<std::string, size_t> named;
    size_t told = 0;
    size_t lines = 0;
};

Refusals RefusalsIn(const std::vector<std::string>& lines)
{
    const std::regex namedLine("Upload refused \\(upload queue full\\): (.+), ([0-9]+) bytes, and ([0-9]+) more "
                               "refused since the last such line");
    const std::regex countLine("Upload refused: ([0-9]+) more refused since the last such line");
    Refusals refusals;
    for (const std::string& line : lines)
    {
        std::smatch match;
        if (std::regex_match(line, match, namedLine))
        {
            refusals.named[match[1]] = std::stoull(match[2]);
            refusals.told += 1 + std::stoull(match[3]);
        }
        else if (std::regex_match(line, match, countLine))
            refusals.told += std::stoull(match[1]);
        else
            continue;
        ++refusals.lines;
    }
    return refusals;
}

size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

class ArchiveMemory : public ArchiveRun
{
protected:
    RoPeers::ScriptedFtpServer ftp;
};
} // namespace

TEST_F(ArchiveMemory, FlatOverAThousandFramesToASlowServer)
{
    ASSERT_TRUE(ftp.Start("", {"--rate", "262144"})) << ftp.process.Log();
    SensorPeerOptions options;
    options.liveJobSize = jobSize;
    ASSERT_NO_FATAL_FAILURE(StartSensor(options));
    UseScriptedFtp(ftp, "/up");
    params["ftpMaxQueueSize"] = "1";
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();

    // A few frames first, so that what every frame needs once (buffers, threads' arenas) is in place;
    // their recordings verified whole.
    const size_t warmUp = 5;
    for (uint64_t index = 1; index <= warmUp; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    const Verification verification = VerifyServer();
    ASSERT_TRUE(verification.Ok()) << verification.Text();
    const std::filesystem::path folder = ftp.dir.Path() / "up";
    const size_t fileSize = std::filesystem::file_size(folder / *FilesIn(folder).begin());
    const size_t baseline = ResidentBytes();

    // The frames are published without the run's records of them, which would grow with every frame;
    // their files are checked below. Files held: accepted and not yet uploaded (the queue and the one
    // in transfer).
    size_t mostHeld = 0, mostResident = baseline;
    OperatorLog log;
    const auto started = std::chrono::steady_clock::now();
    for (uint64_t index = warmUp + 1; index <= warmUp + frames; ++index)
    {
        ASSERT_TRUE(sensor.Publish(SmallFrame(index))) << "frame " << index;
        const Dashboard now = Read();
        const double held = now[Dashboard::RequestCount] - now[Dashboard::SuccessCount] - now[Dashboard::FailCount];
        mostHeld = std::max(mostHeld, static_cast<size_t>(held));
        mostResident = std::max(mostResident, ResidentBytes());
    }
    ASSERT_TRUE(WaitForDashboard(
        [&](const Dashboard& d) {
            return d[Dashboard::FrameCount] == warmUp + frames && d[Dashboard::QueueCount] == 0 &&
                   d[Dashboard::RequestCount] == d[Dashboard::SuccessCount] + d[Dashboard::FailCount];
        },
        20s, &dashboard))
        << dashboard.Text();

    // The server was slower than the frames: the queue filled to its limit and refused the rest.
    EXPECT_LT(dashboard[Dashboard::RequestCount], warmUp + frames) << dashboard.Text();
    EXPECT_GT(mostHeld * fileSize, mebibyte / 2) << "the queue never came near its limit";
    EXPECT_LE((mostHeld - 1) * fileSize, mebibyte) << mostHeld << " files of " << fileSize << " bytes held";
    // Beyond the queue, the frames being built: the data set in the handler, its recording, the file in
    // transfer and the set in the emulated sensor's stream, with room for the allocator's rounding.
    const size_t building = 4 * fileSize + 3 * mebibyte;
    // Under a sanitizer the runtime's own memory (shadow, freed blocks held back, history) grows with the
    // work done, so the resident size says nothing of what the archive holds: the bound is left out there.
    if (!sanitized)
        EXPECT_LE(mostResident, baseline + mebibyte + building)
            << "resident memory grew by " << (mostResident - baseline) << " bytes";

    // Each refused file is in the log, at most a line a second, those not named counted; the housekeeping
    // tells the last count within a second or two.
    const size_t refused = warmUp + frames - static_cast<size_t>(dashboard[Dashboard::RequestCount]);
    Refusals refusals = RefusalsIn(log.Lines(false));
    for (int i = 0; i < 50 && refusals.told < refused; ++i)
    {
        std::this_thread::sleep_for(100ms);
        refusals = RefusalsIn(log.Lines(false));
    }
    EXPECT_EQ(refusals.told, refused);
    EXPECT_GE(refusals.named.size(), 1u);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_LE(refusals.lines, static_cast<size_t>(seconds.count()) + 1) << "lines more often than once a second";
    EXPECT_EQ(RefusalsIn(log.Lines(true)).told, refused) << "the tool kit's log";

    // Every accepted file uploaded whole: a recording of its frame, as big as every other.
    EXPECT_EQ(dashboard[Dashboard::FailCount], 0) << dashboard.Text();
    const std::set<std::string> files = FilesIn(folder);
    EXPECT_EQ(files.size(), dashboard[Dashboard::SuccessCount]) << dashboard.Text();
    for (const auto& [name, size] : refusals.named)
    {
        EXPECT_EQ(files.count(std::filesystem::path(name).filename().string()), 0u) << name << " was refused";
        EXPECT_EQ(size, fileSize) << name;
    }
    for (const std::string& name : files)
    {
        const uint64_t index = std::stoull(name);
        EXPECT_EQ(name, std::to_string(index) + "_" + std::to_string(1000 * index + 1) + "_data.rec");
        EXPECT_EQ(std::filesystem::file_size(folder / name), fileSize) << name;
        const RoRecording::Reading reading = RoRecording::ReadWithPython(RoPeers::ReadFile(folder / name));
        ASSERT_TRUE(reading.ok) << name;
        EXPECT_EQ(reading.recording["channels"][0]["items"][0]["infos"][0]["message"]["stamp"]["frame"], index)
            << name;
    }
}
