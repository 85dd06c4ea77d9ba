// Refused uploads in the operator's log, one line a second at most.
#include <RoBridge/RoBridgeUploadRefusals.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Threads/kTimer.h>

namespace
{
// Limits the log lines on refused uploads and counts those left out. Adding and flushing share one
// interval and one count, and whichever logs first restarts both, so a refusal is not counted
// twice.
constexpr k64u kLineInterval = 1000000;

bool LineDue(const RoBridgeUploadRefusals* refusals, k64u now)
{
    return refusals->lastLineTime == 0 || now - refusals->lastLineTime >= kLineInterval;
}
} // namespace

void RoBridgeUploadRefusals_Add(RoBridgeUploadRefusals* refusals, const kChar* remoteFileName, kSize size,
                                kStatus status)
{
    k64u now = kTimer_Now();
    if (!LineDue(refusals, now))
    {
        refusals->unnamed++;
        return;
    }
    kText64 reason;
    if (status == kERROR_FULL)
        kStrCopy(reason, sizeof(reason), "upload queue full");
    else
        kStrPrintf(reason, sizeof(reason), "not queued, status %d", (int)status);
    // With refusals at 5.0, 5.2, 5.5 and 6.2 seconds, the first is logged at once, the next two
    // are only counted, and the last is logged with "2 more".
    RoBridgeLogOperator("Upload refused (%s): %s, %llu bytes, and %u more refused since the last such line",
                        reason, remoteFileName, (unsigned long long)size, (unsigned)refusals->unnamed);
    refusals->lastLineTime = now;
    refusals->unnamed = 0;
}

void RoBridgeUploadRefusals_Flush(RoBridgeUploadRefusals* refusals)
{
    k64u now = kTimer_Now();
    // With nothing unnamed, the interval is not restarted, so the next refusal is not delayed.
    if (refusals->unnamed == 0 || !LineDue(refusals, now))
        return;
    RoBridgeLogOperator("Upload refused: %u more refused since the last such line", (unsigned)refusals->unnamed);
    refusals->lastLineTime = now;
    refusals->unnamed = 0;
}
