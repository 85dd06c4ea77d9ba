/*
 * Answers the tool options lookup from one process-wide set of classes that Offer edits and Reset
 * empties. The set outlives a test, so a test must reset it.
 */
#include "RoToolOptionsDouble.h"

#include <RoRer/Tools/RoBuiltInTool.h>

#include <set>

namespace
{
std::set<kType>& Offered()
{
    static std::set<kType> offered;
    return offered;
}
} // namespace

kBool ViZovar_IsToolInOptionsList(ViZovar, kType toolClass)
{
    return Offered().count(toolClass) != 0;
}

namespace RoToolOptionsDouble
{
void Offer(kType toolClass, bool offered)
{
    if (offered)
        Offered().insert(toolClass);
    else
        Offered().erase(toolClass);
}

void Reset()
{
    Offered().clear();
}
} // namespace RoToolOptionsDouble
