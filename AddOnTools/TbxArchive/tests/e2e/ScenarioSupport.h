// Shared pieces of the archive's scenario runs: upload folders of the test user, frames with a chosen
// measurement pattern, and the accounting that shows no accepted file was lost.
#ifndef ARCHIVE_E2E_SCENARIO_SUPPORT_H
#define ARCHIVE_E2E_SCENARIO_SUPPORT_H

#include "ArchiveRun.h"

#include <set>

#include <pwd.h>
#include <unistd.h>

namespace ArchiveE2E
{
// A folder below `parent` that the test user owns (the servers write as that user).
inline std::filesystem::path UserFolder(const std::filesystem::path& parent, const std::string& name)
{
    std::filesystem::path path = parent / name;
    std::filesystem::create_directories(path);
    if (passwd* user = getpwnam(RoPeers::kTestUser))
        EXPECT_EQ(chown(path.c_str(), user->pw_uid, user->pw_gid), 0);
    return path;
}

// Names of the plain files in a folder.
inline std::set<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            names.insert(entry.path().filename().string());
    return names;
}

struct Measurement
{
    uint16_t id;
    std::vector<MeasurementItem> items;
};

// A small frame: the stamp (time stamp 1000 x index + 1), a 4 x 3 uniform surface, then the measurement
// messages, each with its id and items.
inline FrameSpec SmallFrame(uint64_t index, const std::vector<Measurement>& measurements = {})
{
    SensorEmulator::FrameSettings settings;
    settings.width = 4;
    settings.length = 3;
    settings.intensity = false;
    settings.measurementIds = {};
    FrameSpec frame = GeneratedFrame(settings, index);
    for (const Measurement& measurement : measurements)
    {
        MessageSpec message;
        message.kind = Kind::Measurement;
        message.measurementId = measurement.id;
        message.items = measurement.items;
        frame.messages.push_back(message);
    }
    return frame;
}

// After a run with faults: every request is a success, a failure or still queued; the successes are
// exactly the files on the server that the verifier finds whole; every other file there is a damaged one
// whose upload counted as failed (ExpectOnlyWholeFiles: there is none); the server holds no file that was
// not asked for.
struct Accounting
{
    Verification verification;
    Dashboard dashboard;
    size_t missing = 0;               // expected, not on the server
    std::set<std::string> damaged;    // on the server, but not what was sent
    std::vector<std::string> others;  // any other difference (a file not asked for, a name twice)
    size_t whole = 0;                 // on the server and verified

    std::string Text() const
    {
        std::string text = dashboard.Text() + "\nwhole " + std::to_string(whole) + ", missing " +
                           std::to_string(missing) + ", damaged " + std::to_string(damaged.size()) + "\n";
        return text + verification.Text();
    }
};

// The dashboard and the verifier's report after a run, and the local folders of the run's remote folders.
inline Accounting Account(const Dashboard& dashboard, const Verification& verification,
                          const std::vector<std::filesystem::path>& folders)
{
    Accounting accounting;
    accounting.dashboard = dashboard;
    accounting.verification = verification;
    std::set<std::string> present;
    for (const std::filesystem::path& folder : folders)
        for (const std::string& name : FilesIn(folder))
            present.insert(name);
    for (const std::string& error : accounting.verification.errors)
    {
        if (error.rfind("missing on the server: ", 0) == 0)
            ++accounting.missing;
        else if (error.rfind("arrival order differs", 0) == 0)
            continue; // a failed upload leaves a gap in the order; loss is what is counted here
        else if (size_t colon = error.find(": "); colon != std::string::npos && present.count(error.substr(0, colon)))
            accounting.damaged.insert(error.substr(0, colon));
        else
            accounting.others.push_back(error);
    }
    accounting.whole = present.size() - accounting.damaged.size();
    return accounting;
}

// A run whose fault scenarios end with the accounting.
class ScenarioRun : public ArchiveRun
{
protected:
    // The dashboard's queue count is taken once a second, the success and fail counts at every reading: the
    // accounting waits (at most 5 s) until every request is a success or a failure and the queue count has
    // caught up. A request that never ends in either stays unbalanced and fails the check.
    Accounting Accounted(const std::vector<std::filesystem::path>& folders)
    {
        Dashboard settled;
        WaitForDashboard(
            [](const Dashboard& d) {
                return d[Dashboard::QueueCount] == 0 &&
                       d[Dashboard::RequestCount] == d[Dashboard::SuccessCount] + d[Dashboard::FailCount];
            },
            5s, &settled);
        return Account(settled, VerifyServer(), folders);
    }
};

// No failed upload left a file under its final name: the server holds the whole files and nothing else.
inline void ExpectOnlyWholeFiles(const Accounting& a, const std::vector<std::filesystem::path>& folders)
{
    EXPECT_TRUE(a.damaged.empty()) << a.Text();
    size_t files = 0;
    for (const std::filesystem::path& folder : folders)
        files += FilesIn(folder).size();
    EXPECT_EQ(files, a.whole) << a.Text();
}

inline void ExpectNoAcceptedFileLost(const Accounting& a)
{
    const Dashboard& d = a.dashboard;
    ASSERT_TRUE(d.read && a.verification.ran) << a.Text();
    EXPECT_EQ(d[Dashboard::RequestCount], d[Dashboard::SuccessCount] + d[Dashboard::FailCount] + d[Dashboard::QueueCount])
        << a.Text();
    EXPECT_EQ(d[Dashboard::SuccessCount], static_cast<double>(a.whole)) << a.Text();
    EXPECT_LE(static_cast<double>(a.damaged.size()), d[Dashboard::FailCount]) << a.Text();
    EXPECT_TRUE(a.others.empty()) << a.Text();
}
} // namespace ArchiveE2E

#endif
