// The profile feature detector: gathers the valid points of a profile inside a region in real units and hands
// them to the feature search of its type. Calls are logged for tests when the log is started.
#include "ProfileFeatureClass.h"
#include "ProfileFeatures.h"

#include <TbxElementLibTest/TelApplyLog.h>

#include <BasisTest/kFaultInjection.h>

#include <cfloat>
#include <mutex>
#include <optional>

// Finds one feature point of a profile inside a region: Apply checks its arguments, RegionPoints
// scales and filters the raw data, FindFeature searches what is left, and the outcome goes to the
// caller's point. RegisterProfileFeature has to run before a detector is made, because it fills
// this type handle, which Construct and the argument check of Apply both read. The test hooks
// share one process-wide state behind a mutex: an override replaces a finished result, and the log
// records a call after its outcome is settled.
kType xxTelProfileFeature_type = kNULL;

namespace
{
// A raw value without data.
constexpr k16s InvalidRaw = -32768;

// The base comes first, so a pointer to this struct also serves as the kObject pointer that
// kObject_Init and the release work on.
struct TelProfileFeatureClass
{
    kObjectClass base;
    k32s kind;
};

kDeclareCastFx(TelProfileFeature, TelProfileFeatureClass, "../../../Platform/TbxElementLib/include/TbxElementLib/TelProfileFeature.h")

kStatus TelProfileFeature_VRelease(TelProfileFeature detector)
{
    return kObject_VRelease(detector);
}

// The valid points in the region, in profile order.
std::vector<kPoint64f> RegionPoints(const void* points, kSize count, const kPoint64f& offset, k64f scaleX,
                                    k64f scaleZ, kBool uniform, const kRect64f& region)
{
    std::vector<kPoint64f> kept;
    auto keep = [&](k64f x, k64f z) {
        // Both bounds are inclusive, so a region of height 0 still keeps points lying exactly on
        // its z. A NaN coordinate fails the comparisons and is dropped.
        if (region.x <= x && x <= region.x + region.width && region.y <= z && z <= region.y + region.height)
            kept.push_back({x, z});
    };

    for (kSize j = 0; j < count; ++j)
    {
        if (uniform)
        {
            // The x comes from the index, not from the number of points kept, so a gap does not
            // shift later points: with scaleX 0.5 and offset 10, index 2 lies at 11 even when
            // index 1 has no data.
            k16s range = ((const k16s*)points)[j];
            if (range != InvalidRaw)
                keep((k64f)j * scaleX + offset.x, range * scaleZ + offset.y);
        }
        else
        {
            const kPoint16s& p = ((const kPoint16s*)points)[j];
            if (p.x != InvalidRaw && p.y != InvalidRaw)
                keep(p.x * scaleX + offset.x, p.y * scaleZ + offset.y);
        }
    }
    return kept;
}

// The log of Apply calls for tests.
struct ApplyLogState
{
    std::mutex lock;
    bool on = false;
    std::vector<TelTest::ApplyCall> calls;
    std::optional<kPoint64f> nextResult;
};

ApplyLogState& LogState()
{
    static ApplyLogState* state = new ApplyLogState; // never destroyed: tools may run at exit
    return *state;
}

// The result a test put in place of the next search's, once.
void TakeOverride(kPoint64f* point)
{
    ApplyLogState& state = LogState();
    // The override is read and cleared under one lock, so two concurrent calls cannot both take
    // it. It applies whether or not the log is on.
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.nextResult)
        *point = *state.nextResult;
    state.nextResult.reset();
}

void LogCall(const void* points, kSize count, const kPoint64f& offset, k64f scaleX, k64f scaleZ, kBool uniform,
             k32s type, const kRect64f& region, const kPoint64f& result, kStatus status)
{
    ApplyLogState& state = LogState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.on)
        return;

    TelTest::ApplyCall call;
    call.address = points;
    // The data is copied because the caller may change or free its buffer after the call. The
    // uniform flag decides the item type; null points leave both copies empty.
    if (points && uniform)
        call.ranges.assign((const k16s*)points, (const k16s*)points + count);
    else if (points)
        call.points.assign((const kPoint16s*)points, (const kPoint16s*)points + count);
    call.count = count;
    call.offset = offset;
    call.scaleX = scaleX;
    call.scaleZ = scaleZ;
    call.uniform = uniform;
    call.type = type;
    call.region = region;
    call.result = result;
    call.status = status;
    state.calls.push_back(std::move(call));
}
} // namespace

namespace TbxElementLib
{
kStatus RegisterProfileFeature(kAssembly assembly, const kChar*)
{
    // This must succeed before the method is added, since it sets the type handle that the next
    // call uses.
    kCheck(xkAssembly_AddClass(assembly, &xxTelProfileFeature_type, "TelProfileFeature", xxkObject_type, "kObject",
                               sizeof(TelProfileFeatureClass)));
    return xkType_AddVMethod(xxTelProfileFeature_type, 0, (kFunction)TelProfileFeature_VRelease, "VRelease");
}
} // namespace TbxElementLib

// The caller's handle is written last, so a refused or failed call leaves it as it was.
kStatus TelProfileFeature_Construct(TelProfileFeature* detector, k32s kind, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    TelProfileFeatureClass* obj = kNULL;

    if (!detector || kind != TEL_DETECTOR_PROFILE)
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, xxTelProfileFeature_type, &obj));
    kObject_Init(obj, xxTelProfileFeature_type, alloc);
    obj->kind = kind;
    *detector = obj;
    return kOK;
}

kBool TelProfileFeature_IsCornerType(k32s type)
{
    switch (type)
    {
    case TEL_FEATURE_CORNER:
    case TEL_FEATURE_TOP_CORNER:
    case TEL_FEATURE_BOTTOM_CORNER:
    case TEL_FEATURE_LEFT_CORNER:
    case TEL_FEATURE_RIGHT_CORNER:
        return kTRUE;
    default:
        return kFALSE;
    }
}

kStatus TelProfileFeature_Apply(TelProfileFeature detector, const void* points, k32s, kSize count,
                                const kPoint64f* offset, k64f scaleX, k64f scaleZ, kBool uniform, k32s type,
                                const kRect64f* region, kPoint64f* point)
{
    // Null points with count 0 pass and end as not found. Types are limited to 0 to 13, so the
    // default branch of FindFeature is reached only for the median. Calls refused here never reach
    // the log.
    if (!kObject_Is(detector, xxTelProfileFeature_type) || !offset || !region || !point || (!points && count > 0) ||
        type < TEL_FEATURE_MAX_Z || type > TEL_FEATURE_MEDIAN)
        return kERROR_PARAMETER;

    // A failing status skips the search and leaves both the caller's point and a pending override
    // untouched, yet the call is still logged.
    kStatus status = xBasisTest_FaultCheck("TelProfileFeature_Apply");
    if (kSuccess(status))
    {
        std::optional<kPoint64f> found =
            TbxElementLib::FindFeature(RegionPoints(points, count, *offset, scaleX, scaleZ, uniform, *region), type);
        *point = found ? *found : kPoint64f{-DBL_MAX, -DBL_MAX};
        // Placed after the not-found value and before the log, so an override can replace either
        // outcome and the log shows what the caller receives.
        TakeOverride(point);
    }
    LogCall(points, count, *offset, scaleX, scaleZ, uniform, type, *region, *point, status);
    return status;
}

namespace TelTest
{
void StartApplyLog()
{
    ApplyLogState& state = LogState();
    std::lock_guard<std::mutex> guard(state.lock);
    // Only the recorded calls are dropped; an override still waiting stays in force.
    state.calls.clear();
    state.on = true;
}

void StopApplyLog()
{
    ApplyLogState& state = LogState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.on = false;
}

void OverrideNextResult(const kPoint64f& point)
{
    ApplyLogState& state = LogState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.nextResult = point;
}

std::vector<ApplyCall> ApplyLog()
{
    ApplyLogState& state = LogState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.calls;
}
} // namespace TelTest
