/*
 * Gathers assertion and cast failures from the Basis callbacks into one mutex-guarded list, which
 * TakeCheckFailures hands over and empties. Nothing is gathered until InstallCheckRecorder has
 * registered both callbacks.
 */
#include <RoTest/CheckRecorder.h>

#include <Basis/Basis.h>

#include <mutex>

namespace
{
std::mutex lock;
std::vector<RoTest::CheckFailure> recorded;

void Record(RoTest::CheckFailure::Kind kind, const kChar* file, k32s line)
{
    std::lock_guard<std::mutex> guard(lock);
    // A null file is stored as an empty string, because std::string must not be built from null.
    recorded.push_back({kind, file ? file : "", line});
}

kStatus OnAssertion(const kChar* file, k32s line)
{
    Record(RoTest::CheckFailure::Assertion, file, line);
    return kOK;
}

void OnCastFailure(const kChar* file, k32s line)
{
    Record(RoTest::CheckFailure::Cast, file, line);
}
} // namespace

namespace RoTest
{
std::vector<CheckFailure> TakeCheckFailures()
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<CheckFailure> taken;
    taken.swap(recorded);
    return taken;
}

void InstallCheckRecorder()
{
    BasisLib_SetAssertHandler(OnAssertion);
    BasisLib_SetCastFailObserver(OnCastFailure);
}
} // namespace RoTest
