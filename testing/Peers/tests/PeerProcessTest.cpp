// Programs started for the tests: the exit status and standard input of a program run to its end, and the
// log and standard input of a started peer, also when other threads of the test run meanwhile.
#include <RoPeers/PeerProcess.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace RoPeers;

namespace
{
struct RunCase
{
    const char* name;
    std::vector<std::string> argv;
    std::string input;
    bool succeeds;
};

const RunCase runCases[] = {
    {"exit 0", {"/bin/true"}, "", true},
    {"exit 1", {"/bin/false"}, "", false},
    {"exit 3", {"/bin/sh", "-c", "exit 3"}, "", false},
    {"input read", {"/bin/sh", "-c", "read line && test \"$line\" = 'user:secret'"}, "user:secret\n", true},
    {"input differs", {"/bin/sh", "-c", "read line && test \"$line\" = 'user:secret'"}, "other\n", false},
    {"no such program", {"/nonexistent/program"}, "", false},
    {"killed", {"/bin/sh", "-c", "kill -9 $$"}, "", false},
};

// Waits in real time, at most five seconds, for the condition.
template <typename Condition>
bool Eventually(Condition condition)
{
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5); std::chrono::steady_clock::now() < end;)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}
} // namespace

TEST(PeerProcess, RunProgramTellsSuccessFromItsExitAndFeedsItsInput)
{
    // A thread runs throughout, as the bridge's threads do in the tests that start peers.
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        while (!stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (const RunCase& c : runCases)
        EXPECT_EQ(RunProgram(c.argv, c.input), c.succeeds) << c.name;
    stop = true;
    busy.join();
}

TEST(PeerProcess, APeerWritesBothStreamsToItsLogAndReadsNoInput)
{
    TempDir dir;
    PeerProcess peer;
    // `cat` ends at once on its empty input; the lines on both streams reach the log.
    ASSERT_TRUE(peer.Start({"/bin/sh", "-c", "echo out; echo err >&2; cat; echo read-all"}, dir / "peer.log"));
    EXPECT_GT(peer.Pid(), 0);
    EXPECT_TRUE(Eventually([&] { return !peer.Running(); }));
    EXPECT_EQ(peer.Pid(), -1) << "a collected process is forgotten: its id may go to another process";
    EXPECT_EQ(peer.Log(), "out\nerr\nread-all\n");

    PeerProcess missing;
    EXPECT_FALSE(missing.Start({"/nonexistent/program"}, dir / "missing.log"));
    EXPECT_EQ(missing.Pid(), -1);
}

TEST(PeerProcess, StopEndsARunningPeer)
{
    TempDir dir;
    PeerProcess peer;
    ASSERT_TRUE(peer.Start({"/bin/sleep", "60"}, dir / "peer.log"));
    EXPECT_TRUE(peer.Running());
    const pid_t pid = peer.Pid();
    peer.Stop();
    EXPECT_EQ(peer.Pid(), -1);
    EXPECT_NE(kill(pid, 0), 0) << "the process is gone and collected";
}
