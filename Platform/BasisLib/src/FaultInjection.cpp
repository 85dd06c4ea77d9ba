// Fault injection for tests: a named point of a stand-in fails once, after a given number of passes.
#include "Registry.h"

#include <BasisTest/kFaultInjection.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Keeps the armed faults that named points in the code ask about. BasisTest_InjectFault adds one;
// the point's checks then return kOK until the skips are used up, return the status once, and the
// entry is removed. A mutex guards the list, and an atomic flag spares the lock while nothing is
// armed.
struct Fault
{
    std::string point;
    k32u skip;
    kStatus status;
};

struct Faults
{
    std::mutex lock;
    std::vector<Fault> armed;
    std::atomic<bool> any{false};
};

Faults& State()
{
    // Never deleted, so points can still be checked while static objects are destroyed at exit.
    static Faults* faults = new Faults;
    return *faults;
}
} // namespace

kStatus BasisTest_InjectFault(const kChar* point, k32u skip, kStatus status)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);

    faults.armed.push_back({point, skip, status});
    faults.any = true;
    return kOK;
}

kStatus BasisTest_ClearFaults(void)
{
    Faults& faults = State();
    std::lock_guard<std::mutex> guard(faults.lock);

    faults.armed.clear();
    faults.any = false;
    return kOK;
}

kStatus xBasisTest_FaultCheck(const kChar* point)
{
    Faults& faults = State();

    if (!faults.any.load(std::memory_order_relaxed))
        return kOK;

    std::lock_guard<std::mutex> guard(faults.lock);

    for (auto it = faults.armed.begin(); it != faults.armed.end(); ++it)
    {
        if (it->point != point)
            continue;

        // With a skip of 2, two passes succeed and the third fails. Only the first matching entry
        // is counted, so several faults on one point act in turn.
        if (it->skip > 0)
        {
            --it->skip;
            return kOK;
        }
        kStatus status = it->status;
        faults.armed.erase(it);
        faults.any = !faults.armed.empty();
        return status;
    }
    return kOK;
}

namespace BasisLib
{
kStatus FaultCheck(const kChar* point)
{
    return xBasisTest_FaultCheck(point);
}
} // namespace BasisLib
