// Main of every test program. A test that ends with check or cast failures of the header layer that it
// did not take (RoTest::TakeCheckFailures) makes the program fail, with the failures listed. Every
// program runs with the platform's loopback network seam on, so no test reaches beyond loopback.
#include <BasisTest/kTestNetwork.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
bool unclaimedFailures = false;

struct FailOnUnclaimedChecks : testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        RoTest::TakeCheckFailures();
    }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        for (const RoTest::CheckFailure& failure : RoTest::TakeCheckFailures())
        {
            unclaimedFailures = true;
            fprintf(stderr, "%s.%s: unexpected %s failure at %s(%d)\n", test.test_suite_name(), test.name(),
                    failure.kind == RoTest::CheckFailure::Cast ? "cast" : "check", failure.file.c_str(),
                    failure.line);
        }
    }
};
} // namespace

#if defined(__SANITIZE_THREAD__)
// OpenCV hands its parallel work to the TBB thread pool, whose own synchronisation the thread sanitizer
// cannot see (the library is not instrumented): the memory calls TBB makes itself are left unchecked, and
// only those. The program's own code is checked in full, on TBB's threads too.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libtbb.so\n";
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RoTest::InstallCheckRecorder();
    BasisTest_EnableLoopbackNetwork(kTRUE);
    testing::UnitTest::GetInstance()->listeners().Append(new FailOnUnclaimedChecks);

    int result = RUN_ALL_TESTS();
    return (result == 0 && unclaimedFailures) ? 1 : result;
}
