/*
 * Registers a small kObject class in a test assembly and counts how its objects end. The
 * constructor must run before New, because it sets the file-wide type that New allocates from. It
 * also resets the shared counters, so a second instance would wipe the first one's counts. The two
 * virtual methods then add to those counters as objects are released or disposed.
 */
#include "CountedObject.h"

#include <gtest/gtest.h>

namespace
{
kType countedType = kNULL;
kAssembly countedAssembly = kNULL;
CountedStats stats;

kStatus Counted_VRelease(kObject object)
{
    ++stats.releases;
    kObject_VRelease(object);
    // The base release has already run; its own status is dropped in favour of the one the test
    // chose.
    return stats.releaseStatus;
}

kStatus Counted_VDisposeItems(kObject)
{
    ++stats.disposals;
    return kOK;
}

kStatus RegisterCounted(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &countedType, "RoTestCounted", kNULL, "kObject", sizeof(kObjectClass)));
    kCheck(xkType_AddVMethod(countedType, 0, (kFunction)Counted_VRelease, "VRelease"));
    kCheck(xkType_AddVMethod(countedType, 1, (kFunction)Counted_VDisposeItems, "VDisposeItems"));
    return kOK;
}
} // namespace

CountedClass::CountedClass()
{
    stats = CountedStats();
    EXPECT_EQ(xkAssembly_ConstructInternal(&assembly, &countedAssembly, "RoApiTest", kVersion_Create(1, 0, 0, 0),
                                           kVersion_Create(6, 3, 10, 10)),
              kOK);
    EXPECT_EQ(xkAssembly_AddType(assembly, RegisterCounted, "RoTestCounted"), kOK);
    EXPECT_EQ(xkAssembly_Finalize(assembly), kOK);
}

CountedClass::~CountedClass()
{
    kObject_Destroy(assembly);
}

kObject CountedClass::New() const
{
    kObject object = kNULL;

    EXPECT_EQ(kAlloc_GetObject(kAlloc_App(), countedType, &object), kOK);
    kObject_Init(object, countedType, kAlloc_App());
    return object;
}

k32s CountedClass::RefCount(kObject object)
{
    return kAtomic32s_Get(&xkObject_CastRaw(object)->refCount);
}

CountedStats& CountedClass::Stats()
{
    return stats;
}
