// The opening finder object: validated settings, reference rectangles and the rim samples of the last search.
#include <ZuZazevo/RvSurfaceOpening.h>
#include <ZuZazevoTest/RvSurfaceOpeningSeam.h>

#include <Basis/Data/kArray1.h>

#include "OpeningSearch.h"
#include "ZuZazevoTypes.h"

#include <cmath>
#include <mutex>
#include <new>

// A field change that alters the size of the record stops the build here.
static_assert(sizeof(RvSurfaceOpeningParams) == 240, "the finder's settings record is 240 bytes");

namespace
{
// Held through a pointer and made with new, because the class object is got from a kAlloc and the
// vectors need their C++ constructors and destructors to run.
struct FinderState
{
    RvSurfaceOpeningParams params;
    std::vector<kRect64f> rects;
    std::vector<kPoint64f> rim;
};

struct RvSurfaceOpeningClass
{
    kObjectClass base;
    FinderState* state;
};

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Finiteness is tested as well as the ranges because an infinite value would pass a test such as
// nominalRadius > 0. The angles must lie strictly between -90 and 90, so 89.9 passes and 90 does
// not.
bool IsValid(const RvSurfaceOpeningParams& p)
{
    const kRect3d64f& r = p.region;

    return Finite({r.x, r.y, r.z, r.width, r.length, r.height, p.scale.x, p.scale.y, p.scale.z, p.nominalRadius,
                   p.radiusTolerance, p.edgeDepth, p.xAngle, p.yAngle, p.matchPercentage, p.depthLimit,
                   p.searchRange, p.referenceWidth}) &&
           p.scale.x > 0 && p.scale.y > 0 && p.scale.z > 0 && p.nominalRadius > 0 && p.radiusTolerance >= 0 &&
           p.edgeDepth >= 0 && p.depthLimit >= 0 && p.searchRange >= 0 && p.referenceWidth >= 1 &&
           std::fabs(p.xAngle) < 90 && std::fabs(p.yAngle) < 90 && p.refineIterations >= 1 &&
           p.refineIterations <= 100 && p.rimSampleCount >= 3 && p.rimSampleCount <= 3600;
}

// The reference rectangles: a kArray1 of kRect64f, or none.
kStatus ReadRects(kArray1 array, std::vector<kRect64f>& rects)
{
    if (!array)
        return kOK;

    if (!kObject_Is(array, kTypeOf(kArray1)) || kArray1_ItemType(array) != kTypeOf(kRect64f))
        return kERROR_PARAMETER;

    const kRect64f* items = (const kRect64f*)kArray1_Data(array);
    rects.assign(items, items + kArray1_Count(array));

    // The copies are already in rects when this fails, so callers must drop them:
    // RecordConstruction clears the vector and RvSurfaceOpening_Construct deletes the state.
    for (const kRect64f& r : rects)
        if (!Finite({r.x, r.y, r.width, r.height}))
            return kERROR_PARAMETER;
    return kOK;
}
// The test seam's record of the last construction.
std::mutex lastLock;
bool constructedOnce = false;
RvSurfaceOpeningTest::Constructed lastConstructed;

void RecordConstruction(const RvSurfaceOpeningParams& params)
{
    // Held for the whole update, so RvSurfaceOpeningTest::LastConstructed cannot see the settings
    // of one call with the rectangles of another.
    std::lock_guard<std::mutex> hold(lastLock);

    constructedOnce = true;
    lastConstructed.params = params;
    lastConstructed.rects.clear();
    if (!kSuccess(ReadRects(params.referenceRects, lastConstructed.rects)))
        lastConstructed.rects.clear();
}
} // namespace

// Returns false and leaves constructed unchanged until a first construction has been recorded.
bool RvSurfaceOpeningTest::LastConstructed(Constructed& constructed)
{
    std::lock_guard<std::mutex> hold(lastLock);

    if (constructedOnce)
        constructed = lastConstructed;
    return constructedOnce;
}

kType xxRvSurfaceOpening_type = kNULL;
kDeclareCastFx(RvSurfaceOpening, RvSurfaceOpeningClass, "Platform/ZuZazevo/include/ZuZazevo/RvSurfaceOpening.h")

namespace
{
kStatus VRelease(RvSurfaceOpening finder)
{
    kObj(RvSurfaceOpening, finder);

    // state was made with new, so it is deleted here, before the base release ends the object's
    // life.
    delete obj->state;
    obj->state = kNULL;
    return kObject_VRelease(finder);
}
} // namespace

namespace ZuZazevo
{
kStatus RegisterSurfaceOpening(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRvSurfaceOpening_type, "RvSurfaceOpening", kNULL, "kObject",
                               sizeof(RvSurfaceOpeningClass)));
    return xkType_AddVMethod(xxRvSurfaceOpening_type, 0, (kFunction)VRelease, "VRelease");
}
} // namespace ZuZazevo

kStatus RvSurfaceOpening_Construct(RvSurfaceOpening* finder, const RvSurfaceOpeningParams* params, kPointer reserved,
                                   kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    RvSurfaceOpeningClass* obj = kNULL;

    // Recorded before the checks, so settings that are then rejected show up in the record too.
    if (params)
        RecordConstruction(*params);
    if (!finder || !params || reserved || !IsValid(*params))
        return kERROR_PARAMETER;

    FinderState* state = new (std::nothrow) FinderState();
    if (!state)
        return kERROR_MEMORY;

    state->params = *params;
    // The rectangles are copied into state->rects below, so the finder keeps no handle to the
    // caller's array, which may be destroyed after the call.
    state->params.referenceRects = kNULL;

    kStatus status = ReadRects(params->referenceRects, state->rects);
    if (kSuccess(status))
        status = kAlloc_GetObject(alloc, kTypeOf(RvSurfaceOpening), &obj);
    if (!kSuccess(status))
    {
        delete state;
        return status;
    }
    kObject_Init(obj, kTypeOf(RvSurfaceOpening), alloc);
    // From here the object owns state, and VRelease deletes it.
    obj->state = state;
    *finder = obj;
    return kOK;
}

// Runs one search with the stored settings and writes its result through the pointers. kOK means
// that the search ran, whatever it found. values must have room for six numbers.
kStatus RvSurfaceOpening_Apply(RvSurfaceOpening finder, const RvSurfaceRanges* ranges, const kPoint3d64f* offset,
                               const kPoint3d64f*, k32s mode, kPoint3d64f* centre, kPoint3d64f* bottom, k64f* depth,
                               k64f* match, k64f* radius, k64f* values, kPointer reserved1, kPointer reserved2,
                               kPointer reserved3, kPointer reserved4)
{
    RvSurfaceOpeningClass* obj = kCast(RvSurfaceOpening, finder);

    if (!obj || !ranges || !offset || !centre || !bottom || !depth || !match || !radius || !values || mode != 0 ||
        reserved1 || reserved2 || reserved3 || reserved4)
        return kERROR_PARAMETER;

    // Null heights are accepted only for a surface without cells. A stride below the width would
    // make rows overlap, so a width of 640 needs a stride of at least 640.
    if ((!ranges->heights && ranges->width * ranges->length > 0) || ranges->stride < (kSSize)ranges->width ||
        !Finite({offset->x, offset->y, offset->z}))
        return kERROR_PARAMETER;

    ZuZazevo::OpeningResult result = ZuZazevo::FindOpening(obj->state->params, obj->state->rects, *ranges, *offset);

    // The new rim samples replace those of the search before, so pointers from an earlier
    // RvSurfaceOpening_RimSamples call are no longer valid.
    obj->state->rim.swap(result.rim);
    *centre = result.centre;
    *radius = result.radius;
    *bottom = result.bottom;
    *depth = result.depth;
    *match = result.match;
    // If nothing was tried, the caller's six values stay as they were.
    if (result.tried)
        std::copy(result.values, result.values + 6, values);
    return kOK;
}

// Lends the finder's own storage, which the caller must not free and may use only until the next
// RvSurfaceOpening_Apply or the finder's destruction. Before a first search the count is 0.
kStatus RvSurfaceOpening_RimSamples(RvSurfaceOpening finder, kPoint64f** samples, kSize* count)
{
    RvSurfaceOpeningClass* obj = kCast(RvSurfaceOpening, finder);

    if (!obj || !samples || !count)
        return kERROR_PARAMETER;

    *samples = obj->state->rim.data();
    *count = obj->state->rim.size();
    return kOK;
}
