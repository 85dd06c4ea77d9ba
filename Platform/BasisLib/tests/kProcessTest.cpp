// Processes: arguments reach the program unchanged, exit codes, waits with a time-out on the manual
// clock, termination, and the refusals of each state.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Utils/kProcess.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace TestSupport;

namespace
{
// Builds a helper process, adds the arguments in the order given and starts it. The checks are
// EXPECT and not ASSERT because a fatal assertion returns without a value and cannot be used in a
// function that returns one. The caller owns the process and must destroy it.
kProcess StartHelper(std::initializer_list<const char*> arguments)
{
    kProcess process = kNULL;

    EXPECT_EQ(kProcess_Construct(&process, PROCESS_HELPER, kNULL), kOK);
    for (const char* argument : arguments)
        EXPECT_EQ(kProcess_AddArgument(process, argument), kOK);
    EXPECT_EQ(kProcess_Start(process), kOK);
    return process;
}
} // namespace

TEST(kProcess, ArgumentsReachTheProgramUnchanged)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    std::string file = std::filesystem::temp_directory_path() / ("kProcessTest-" + std::to_string(getpid()));
    // A shell would split, substitute, expand or unquote these, and would drop the empty one. They
    // arrive intact only if no shell stands between.
    const std::vector<std::string> arguments = {"plain", "two words", "$(touch /tmp/x)", "; rm -rf x", "*",
                                                "\"quoted\"", "", "back\\slash"};

    kProcess process = kNULL;
    ASSERT_EQ(kProcess_Construct(&process, PROCESS_HELPER, kNULL), kOK);
    for (const char* fixed : {"write", file.c_str()})
        ASSERT_EQ(kProcess_AddArgument(process, fixed), kOK);
    for (const std::string& argument : arguments)
        ASSERT_EQ(kProcess_AddArgument(process, argument.c_str()), kOK);
    ASSERT_EQ(kProcess_Start(process), kOK);
    ASSERT_EQ(kProcess_WaitImpl(process, kINFINITE), kOK);
    EXPECT_EQ(kProcess_ExitCode(process), 0);

    std::ifstream in(file, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string expected;
    // Each argument ends in a zero byte, so the boundaries show too: the empty argument appears as
    // a lone zero, and "two words" cannot pass for two arguments.
    for (const std::string& argument : arguments)
        expected += argument + '\0';
    EXPECT_EQ(written, expected);

    std::filesystem::remove(file);
    EXPECT_EQ(kObject_Destroy(process), kOK);
}

TEST(kProcess, EndedProcessGivesItsExitCode)
{
    kProcess process = StartHelper({"exit", "3"});

    EXPECT_EQ(kProcess_WaitImpl(process, kINFINITE), kOK);
    EXPECT_EQ(kProcess_IsAlive(process), kFALSE);
    EXPECT_EQ(kProcess_ExitCode(process), 3);
    // Once the process has ended, reaping and terminating both succeed although nothing is left to
    // stop.
    EXPECT_EQ(kProcess_Reap(process), kOK);
    EXPECT_EQ(kProcess_Terminate(process), kOK);
    EXPECT_EQ(kObject_Destroy(process), kOK);
}

class ProcessOnClock : public ManualClock
{
};

TEST_F(ProcessOnClock, WaitTimesOutOnTheClockAndTerminateEndsTheProcess)
{
    kProcess process = StartHelper({"wait"});

    EXPECT_EQ(kProcess_IsAlive(process), kTRUE);
    // While the process runs, -1 stands for an exit code not yet known, and there is nothing to
    // reap.
    EXPECT_EQ(kProcess_ExitCode(process), -1);
    EXPECT_EQ(kProcess_Reap(process), kERROR_STATE);

    auto wait = std::async(std::launch::async, [&] { return kProcess_WaitImpl(process, 15000000); });
    // The clock may move only after the wait is registered on it. Otherwise the wait could start
    // from the advanced time and the two steps below would not reach its end.
    ASSERT_TRUE(WaitForTimedWaiters(1));
    // One unit short of the time-out must not release the wait. The next step makes 14999999 + 1 =
    // 15000000 and does.
    BasisTest_AdvanceClock(14999999);
    EXPECT_TRUE(StaysBlocked(wait));
    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(wait));
    EXPECT_EQ(wait.get(), kERROR_TIMEOUT);

    EXPECT_EQ(kProcess_Terminate(process), kOK);
    EXPECT_EQ(kProcess_IsAlive(process), kFALSE);
    // A process killed by a signal reports 128 plus the signal number, here 137 for SIGKILL.
    EXPECT_EQ(kProcess_ExitCode(process), 128 + 9);
    // A zero time-out gives kOK and not a time-out, because the process has already ended.
    EXPECT_EQ(kProcess_WaitImpl(process, 0), kOK);
    EXPECT_EQ(kProcess_Reap(process), kOK);
    EXPECT_EQ(kObject_Destroy(process), kOK);
}

TEST(kProcess, EachStateRefusesWhatItCannotDo)
{
    kProcess process = kNULL;

    ASSERT_EQ(kProcess_Construct(&process, PROCESS_HELPER, kNULL), kOK);
    EXPECT_EQ(kProcess_IsAlive(process), kFALSE);
    EXPECT_EQ(kProcess_WaitImpl(process, 0), kERROR_STATE);
    EXPECT_EQ(kProcess_Terminate(process), kERROR_STATE);
    EXPECT_EQ(kProcess_Reap(process), kERROR_STATE);
    EXPECT_EQ(kProcess_AddArgument(process, kNULL), kERROR_PARAMETER);

    ASSERT_EQ(kProcess_AddArgument(process, "exit"), kOK);
    ASSERT_EQ(kProcess_AddArgument(process, "0"), kOK);
    ASSERT_EQ(kProcess_Start(process), kOK);
    EXPECT_EQ(kProcess_Start(process), kERROR_STATE);
    EXPECT_EQ(kProcess_WaitImpl(process, kINFINITE), kOK);
    EXPECT_EQ(kObject_Destroy(process), kOK);

    EXPECT_EQ(kProcess_Construct(&process, "", kNULL), kERROR_PARAMETER);
    // The variable still held the destroyed process before this call, so the check shows that a
    // refused construction clears its output.
    EXPECT_EQ(process, kNULL);
}

TEST(kProcess, MissingProgramIsNotFound)
{
    kProcess process = kNULL;

    ASSERT_EQ(kProcess_Construct(&process, "/nonexistent/RoZProcess", kNULL), kOK);
    // Construction accepts a path that does not exist; the missing program is reported at the
    // start, and the process stays destroyable.
    EXPECT_EQ(kProcess_Start(process), kERROR_NOT_FOUND);
    EXPECT_EQ(kProcess_IsAlive(process), kFALSE);
    EXPECT_EQ(kObject_Destroy(process), kOK);
}
