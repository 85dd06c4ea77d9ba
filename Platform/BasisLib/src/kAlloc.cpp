// Allocators of the platform: the heap allocator behind the application and system allocators, the
// test allocator that fails on demand, and leak reporting at exit.
#include "Registry.h"

#include <BasisTest/kTestAlloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace BasisLib;

// Passed by address to xkAssembly_AddClass in RegisterAllocTypes; null before that.
kType xxkHeapAlloc_type = kNULL;
kType xxkTestAlloc_type = kNULL;

namespace
{
// A heap block starts with its size; the prefix keeps the caller's block 16-byte aligned.
constexpr kSize blockPrefix = 16;

struct HeapAllocClass
{
    // Must stay the first member: kAlloc handles and this class are converted into each other by
    // plain pointer casts.
    kAllocClass base;
    // Blocks handed out and not yet freed.
    std::atomic<k64s> live;
};

struct TestAllocClass
{
    kAllocClass base;
    std::atomic<k64s> live;
    std::atomic<k64s> gets;
    std::atomic<kSize> largeSize; // gets of at least this many bytes are counted in largeGets
    std::atomic<k64s> largeGets;
    // With 2, the next two gets succeed and later ones fail, because the count stops at zero until
    // it is set again.
    std::atomic<k64s> successesLeft; // negative: never fail
    kStatus getFailure;
    std::atomic<kBool> failFree;
    kStatus freeFailure;
};

// Raw storage that AllocInitStatic fills by placement new. No destructor runs on it, so LogLeaks
// can still read the live count during exit.
alignas(HeapAllocClass) kByte appAllocStorage[sizeof(HeapAllocClass)];
alignas(HeapAllocClass) kByte systemAllocStorage[sizeof(HeapAllocClass)];
std::atomic<bool> leakLogging{false};

HeapAllocClass* AppHeap()
{
    return reinterpret_cast<HeapAllocClass*>(appAllocStorage);
}

// Asks malloc for the size plus the prefix, so a request for 100 bytes takes 116 and the caller
// receives the address 16 bytes in. Even a size of 0 yields a distinct block. On failure neither
// mem nor the live count changes.
kStatus HeapGet(std::atomic<k64s>& live, kSize size, void* mem)
{
    kByte* block = (kByte*)malloc(size + blockPrefix);

    if (!block)
        return kERROR_MEMORY;

    *(kSize*)block = size;
    live.fetch_add(1);
    *(void**)mem = block + blockPrefix;
    return kOK;
}

// Steps back over the prefix to the address malloc returned. It must be given a pointer from
// HeapGet; null is ignored and leaves the count alone.
void HeapFree(std::atomic<k64s>& live, void* mem)
{
    if (mem)
    {
        live.fetch_sub(1);
        free((kByte*)mem - blockPrefix);
    }
}

// The base class has no memory of its own: derived allocators replace get and free, while the
// plain byte copy below is inherited.
kStatus AllocVGet(kAlloc, kSize, void*, kMemoryAlignment)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus AllocVFree(kAlloc, void*)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus AllocVCopy(kAlloc, kAlloc, void* dest, kAlloc, const void* src, kSize size, kObject)
{
    return kMemCopy(dest, src, size);
}

kStatus HeapAllocVGet(kAlloc alloc, kSize size, void* mem, kMemoryAlignment)
{
    return HeapGet(reinterpret_cast<HeapAllocClass*>(alloc)->live, size, mem);
}

kStatus HeapAllocVFree(kAlloc alloc, void* mem)
{
    HeapFree(reinterpret_cast<HeapAllocClass*>(alloc)->live, mem);
    return kOK;
}

// Counts the request first, so gets and largeGets include the ones made to fail. The success
// budget is spent before malloc is tried.
kStatus TestAllocVGet(kAlloc alloc, kSize size, void* mem, kMemoryAlignment)
{
    TestAllocClass* obj = reinterpret_cast<TestAllocClass*>(alloc);

    obj->gets.fetch_add(1);
    if (size >= obj->largeSize.load())
        obj->largeGets.fetch_add(1);
    if (obj->successesLeft.load() == 0)
        return obj->getFailure;
    // A negative budget is left as it is, which keeps it unlimited.
    if (obj->successesLeft.load() > 0)
        obj->successesLeft.fetch_sub(1);

    return HeapGet(obj->live, size, mem);
}

// While failFree is set the block stays allocated and counted as live, so it can still be freed
// after the switch is turned off.
kStatus TestAllocVFree(kAlloc alloc, void* mem)
{
    TestAllocClass* obj = reinterpret_cast<TestAllocClass*>(alloc);

    if (obj->failFree.load())
        return obj->freeFailure;

    HeapFree(obj->live, mem);
    return kOK;
}

// Ends the object that placement new began in kTestAlloc_Construct, before kObject_VRelease deals
// with the object itself.
kStatus TestAllocVRelease(kAlloc alloc)
{
    reinterpret_cast<TestAllocClass*>(alloc)->~TestAllocClass();
    return kObject_VRelease(alloc);
}

// Uses xxkHeapAlloc_type, so it has to run after that type is registered, although
// RegisterAllocTypes passes it on earlier. Both heaps are complete before their addresses are
// published.
kStatus AllocInitStatic()
{
    kAllocStatic* data = (kAllocStatic*)kType_Static(xxkAlloc_type);

    for (kByte* storage : {appAllocStorage, systemAllocStorage})
    {
        HeapAllocClass* heap = new (storage) HeapAllocClass();
        // Static storage: no allocator, never freed.
        kObject_Init(heap, xxkHeapAlloc_type, kNULL);
        heap->base.traits = 0;
    }
    data->appAlloc = appAllocStorage;
    data->systemAlloc = systemAllocStorage;
    data->assembly = PlatformAssembly();
    return kOK;
}

// Reports on the application allocator alone; blocks of the system allocator and of test
// allocators are not looked at.
void LogLeaks()
{
    k64s live = AppHeap()->live.load();

    if (leakLogging.load() && live > 0)
        kLogf("Memory leak: %lld block(s) of the application allocator were not freed", (long long)live);
}

} // namespace

kDeclareCastFx(kTestAlloc, TestAllocClass, "../../../Platform/BasisLib/include/BasisTest/kTestAlloc.h")

namespace
{
TestAllocClass* TestAllocOf(kAlloc alloc)
{
    return reinterpret_cast<TestAllocClass*>(kCast(kTestAlloc, alloc));
}
} // namespace

namespace BasisLib
{
// kAlloc comes first because the other two classes name it as their base. The slot numbers of the
// overrides must match those of the base: 9 for get, 10 for free.
kStatus RegisterAllocTypes(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkAlloc_type, "kAlloc", xxkObject_type, "kObject", sizeof(kAllocClass)));
    kCheck(xkType_AddStatic(xxkAlloc_type, sizeof(kAllocStatic), AllocInitStatic, kNULL));
    kCheck(xkType_AddVMethod(xxkAlloc_type, 9, (kFunction)AllocVGet, "VGet"));
    kCheck(xkType_AddVMethod(xxkAlloc_type, 10, (kFunction)AllocVFree, "VFree"));
    kCheck(xkType_AddVMethod(xxkAlloc_type, 11, (kFunction)AllocVCopy, "VCopy"));

    kCheck(xkAssembly_AddClass(assembly, &xxkHeapAlloc_type, "kHeapAlloc", kNULL, "kAlloc", sizeof(HeapAllocClass)));
    kCheck(xkType_AddVMethod(xxkHeapAlloc_type, 9, (kFunction)HeapAllocVGet, "VGet"));
    kCheck(xkType_AddVMethod(xxkHeapAlloc_type, 10, (kFunction)HeapAllocVFree, "VFree"));

    kCheck(xkAssembly_AddClass(assembly, &xxkTestAlloc_type, "kTestAlloc", kNULL, "kAlloc", sizeof(TestAllocClass)));
    kCheck(xkType_AddVMethod(xxkTestAlloc_type, 0, (kFunction)TestAllocVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkTestAlloc_type, 9, (kFunction)TestAllocVGet, "VGet"));
    kCheck(xkType_AddVMethod(xxkTestAlloc_type, 10, (kFunction)TestAllocVFree, "VFree"));
    return kOK;
}
} // namespace BasisLib

kStatus BasisLib_EnableLeakLogging(kBool enable)
{
    // A function-local static is initialised once, so repeated calls add a single exit handler.
    // Later calls just switch the flag, which LogLeaks reads at exit.
    static const bool registered = (atexit(LogLeaks) == 0);

    (void)registered;
    leakLogging.store(enable != 0);
    return kOK;
}

// The object itself comes from the application allocator and counts there as a live block until
// released. Blocks obtained through it go straight to malloc and appear only in its own count.
kStatus kTestAlloc_Construct(kAlloc* alloc, kAllocTrait traits)
{
    kAlloc parent = kAlloc_App();
    kObject created = kNULL;

    kCheck(kAlloc_GetObject(parent, xxkTestAlloc_type, &created));

    // The parentheses value-initialise the object, so the counters and failFree, which are not set
    // below, start at zero.
    TestAllocClass* obj = new (created) TestAllocClass();
    kObject_Init(obj, xxkTestAlloc_type, parent);
    obj->base.traits = traits;
    // The largest possible size as threshold means that ordinary requests are not counted as
    // large.
    obj->largeSize = (kSize)-1;
    obj->successesLeft = -1;
    obj->getFailure = kERROR_MEMORY;
    obj->freeFailure = kERROR;
    *alloc = obj;
    return kOK;
}

// Zero successes makes the very next get fail; a negative number turns failing off again.
kStatus kTestAlloc_FailGetAfter(kAlloc alloc, k64s successes, kStatus status)
{
    TestAllocClass* obj = TestAllocOf(alloc);

    obj->getFailure = status;
    obj->successesLeft = successes;
    return kOK;
}

kStatus kTestAlloc_FailFree(kAlloc alloc, kBool fail, kStatus status)
{
    TestAllocClass* obj = TestAllocOf(alloc);

    obj->freeFailure = status;
    obj->failFree = fail;
    return kOK;
}

k64s kTestAlloc_GetCount(kAlloc alloc)
{
    return TestAllocOf(alloc)->gets.load();
}

// Restarts the large count along with the new threshold, but leaves the total of
// kTestAlloc_GetCount running.
kStatus kTestAlloc_CountLargeGets(kAlloc alloc, kSize size)
{
    TestAllocClass* obj = TestAllocOf(alloc);

    obj->largeSize = size;
    obj->largeGets = 0;
    return kOK;
}

k64s kTestAlloc_LargeGetCount(kAlloc alloc)
{
    return TestAllocOf(alloc)->largeGets.load();
}

// Gives -1 for an allocator of another type, so that 0 can only mean that no block is live. The
// type is compared exactly, without regard to derived classes.
k64s BasisTest_LiveAllocations(kAlloc alloc)
{
    kType type = kObject_Type(alloc);

    if (type == xxkTestAlloc_type)
        return TestAllocOf(alloc)->live.load();
    if (type == xxkHeapAlloc_type)
        return reinterpret_cast<HeapAllocClass*>(alloc)->live.load();
    return -1;
}
