// Test seam of the element library: a log of what each TelProfileFeature_Apply call was given, so that
// tests of the tools that call it see the points, count, region and flags handed over, and a result a test
// puts in place of the next search's. The log is off until
// a test starts it. Apply also checks the fault point "TelProfileFeature_Apply" (BasisTest), so a test can
// make one call fail with a status of its choice.
#ifndef TBX_ELEMENT_LIB_TEST_TEL_APPLY_LOG_H
#define TBX_ELEMENT_LIB_TEST_TEL_APPLY_LOG_H

#include <Basis/Basis.h>

#include <vector>

namespace TelTest
{
struct ApplyCall
{
    const void* address = nullptr;   // the points as handed over
    std::vector<k16s> ranges;        // a copy of them, for a uniform profile
    std::vector<kPoint16s> points;   // a copy of them, for a raw profile
    kSize count = 0;
    kPoint64f offset{};
    k64f scaleX = 0, scaleZ = 0;
    kBool uniform = kFALSE;
    k32s type = 0;
    kRect64f region{};
    kPoint64f result{};              // what the call wrote
    kStatus status = kOK;
};

// Empties the log and records every later call.
kExportFx(void) StartApplyLog();
// Stops recording; the log keeps what it holds.
kExportFx(void) StopApplyLog();
// The calls recorded so far, oldest first.
kExportFx(std::vector<ApplyCall>) ApplyLog();
// The next call that succeeds writes this point instead of what its search found (a library may report one
// coordinate without the other).
kExportFx(void) OverrideNextResult(const kPoint64f& point);
} // namespace TelTest

#endif
