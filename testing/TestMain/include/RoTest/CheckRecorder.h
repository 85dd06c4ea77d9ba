// Check and cast failures seen during a test. The test main installs the recorder before each test
// and fails the test when failures remain that the test did not take.
#ifndef RO_TEST_CHECK_RECORDER_H
#define RO_TEST_CHECK_RECORDER_H

#include <string>
#include <vector>

namespace RoTest
{
struct CheckFailure
{
    enum Kind
    {
        Assertion,
        Cast
    } kind;
    std::string file;
    int line;
};

// Returns the failures recorded since the last call (or since the test started) and forgets them.
std::vector<CheckFailure> TakeCheckFailures();

// Installs the recorder; the test main does this before every test.
void InstallCheckRecorder();
} // namespace RoTest

#endif
