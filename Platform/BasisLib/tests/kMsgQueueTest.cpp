// Message queues: items by value, count and byte limits, waits on the manual clock, object items
// measured by their size and destroyed by dispose, many threads at once.
#include "ThreadTestSupport.h"

#include <Basis/Basis.h>
#include <Basis/Threads/kMsgQueue.h>
#include <RoTest/CheckRecorder.h>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace TestSupport;

namespace
{
// A class of the test whose size is chosen per object and whose releases are counted.
struct SizedThingClass
{
    // The header has to stay the first member: the casts in this file treat a kObject as a
    // SizedThingClass, while the object model reads the same memory as a plain kObjectClass.
    kObjectClass base;
    kSize size;
    // Points at the fixture's counter, so the count can still be read after the object's memory is
    // gone. SizedThing_VRelease dereferences it without a null test, so it must be set before the
    // object is released.
    int* releases;
};

kType xxSizedThing_type = kNULL;
kAssembly testAssembly = kNULL;

// The count goes up before the base release, because the pointer to the counter is stored in the
// object that kObject_VRelease ends.
kStatus SizedThing_VRelease(kObject object)
{
    ++*((SizedThingClass*)object)->releases;
    return kObject_VRelease(object);
}

// Answers with the number stored in the object instead of the structure's real size, so a test can
// make an item weigh 60 or 1000 bytes without allocating them.
kSize SizedThing_VSize(kObject object)
{
    return ((SizedThingClass*)object)->size;
}

// Callback for xkAssembly_AddType. The class must be added first, since both later calls use the
// type handle that this step stores.
kStatus RegisterTestTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxSizedThing_type, "SizedThing", xxkObject_type, "kObject",
                               sizeof(SizedThingClass)));
    kCheck(xkType_AddVMethod(xxSizedThing_type, 0, (kFunction)SizedThing_VRelease, "VRelease"));
    // The number is the position in kObjectVTable: 0 is VRelease, 7 is VSize. Another number would
    // place the function under a different virtual method without any complaint from the cast to
    // kFunction.
    return xkType_AddVMethod(xxSizedThing_type, 7, (kFunction)SizedThing_VSize, "VSize");
}

struct Command
{
    k32u id;
    kText64 text;
    k64u stamp;
};

class Queue : public ManualClock
{
  protected:
    // The types have to be registered and the assembly finalized before a test makes an object or
    // a queue of them. When an ASSERT fails here, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        ManualClock::SetUp();
        kVersion version = kVersion_Create(1, 0, 0, 0);

        ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, &testAssembly, "TestQueue", version, version), kOK);
        ASSERT_EQ(xkAssembly_AddType(assembly, RegisterTestTypes, "SizedThing"), kOK);
        ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);
    }

    // Undoes SetUp in reverse. The queue goes before the assembly, because its item type may
    // belong to that assembly. A test that has already released the fixture's queue must set the
    // handle to null, or it would be destroyed twice here.
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(queue), kOK);
        EXPECT_EQ(xkAssembly_VRelease(assembly), kOK);
        ManualClock::TearDown();
    }

    // Builds the object by hand: memory for the type, then the header, then the fields of the
    // class. The caller receives the single reference and must destroy it or leave it to a queue
    // that disposes it. EXPECT is used because ASSERT needs a function that returns void.
    kObject NewThing(kSize size)
    {
        kObject thing = kNULL;

        EXPECT_EQ(kAlloc_GetObject(kAlloc_App(), xxSizedThing_type, &thing), kOK);
        kObject_Init(thing, xxSizedThing_type, kAlloc_App());
        ((SizedThingClass*)thing)->size = size;
        ((SizedThingClass*)thing)->releases = &releases;
        return thing;
    }

    kAssembly assembly = kNULL;
    kMsgQueue queue = kNULL;
    // Shared by the objects that NewThing makes. gtest builds a new fixture for each test, so
    // counting starts at zero.
    int releases = 0;
};
} // namespace

// One variable is reused for both adds and overwritten afterwards. A queue that kept its address
// instead of a copy would hand back id 3 twice, not 1 and then 2.
TEST_F(Queue, HoldsCopiesOfValueItemsFirstInFirstOut)
{
    ASSERT_EQ(kMsgQueue_ConstructEx(&queue, kNULL, sizeof(Command), kNULL), kOK);
    EXPECT_EQ(kMsgQueue_ItemSize(queue), sizeof(Command));
    // A queue built from a bare item size has no type to report.
    EXPECT_EQ(kMsgQueue_ItemType(queue), kNULL);

    Command command = {1, "first", 10};
    ASSERT_EQ(kMsgQueue_Add(queue, &command), kOK);
    command = {2, "second", 20};
    ASSERT_EQ(kMsgQueue_Add(queue, &command), kOK);
    command = {3, "changed after adding", 30};
    EXPECT_EQ(kMsgQueue_Count(queue), 2u);
    EXPECT_EQ(kMsgQueue_Size(queue), 2 * sizeof(Command));

    Command taken = {};
    ASSERT_EQ(kMsgQueue_Remove(queue, &taken, 0), kOK);
    EXPECT_EQ(taken.id, 1u);
    EXPECT_STREQ(taken.text, "first");
    ASSERT_EQ(kMsgQueue_Remove(queue, &taken, 0), kOK);
    EXPECT_EQ(taken.id, 2u);
    EXPECT_STREQ(taken.text, "second");
    EXPECT_EQ(taken.stamp, 20u);
    EXPECT_EQ(kMsgQueue_Count(queue), 0u);
    EXPECT_EQ(kMsgQueue_Size(queue), 0u);
}

// Each row gets its own queue of 8-byte items and five attempts to add. A limit of 0 means no
// limit: the first row has a byte limit of 0 and still takes two items.
TEST_F(Queue, RefusesWithFullAtItsLimitsAndStaysUnchanged)
{
    struct Case
    {
        const char* name;
        kSize maxCount, maxSize;
        int accepted;
    };
    const Case table[] = {
        {"count limit", 2, 0, 2},
        {"byte limit", 0, 20, 2},          // 8-byte items: 16 fit, 24 would not
        {"exact byte limit", 0, 24, 3},
        {"both limits, count first", 1, 100, 1},
        {"byte limit above 4 GiB", 0, 4096ull << 20, 5},
        {"no limit", 0, 0, 5},
    };
    for (const Case& c : table)
    {
        kMsgQueue limited = kNULL;
        ASSERT_EQ(kMsgQueue_Construct(&limited, kTypeOf(k64u), kNULL), kOK);
        ASSERT_EQ(kMsgQueue_SetMaxCount(limited, c.maxCount), kOK);
        ASSERT_EQ(kMsgQueue_SetMaxSize(limited, c.maxSize), kOK);
        EXPECT_EQ(kMsgQueue_MaxCount(limited), c.maxCount);
        // In the row with 4096ull << 20, which is 2^32, this check is the one that exposes a limit
        // cut to 32 bits. It would read back as 0, and as 0 means unlimited, the five adds would
        // succeed anyway.
        EXPECT_EQ(kMsgQueue_MaxSize(limited), c.maxSize);

        int accepted = 0;
        for (k64u item = 0; item < 5; ++item)
        {
            // The byte limit is inclusive. With 24, the third item brings the total from 16 to
            // exactly 24 and is taken; the fourth would make 32 and is refused.
            kStatus status = kMsgQueue_Add(limited, &item);
            if (status == kOK)
                ++accepted;
            else
                EXPECT_EQ(status, kERROR_FULL) << c.name;
        }
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_EQ(kMsgQueue_Count(limited), (kSize)c.accepted) << c.name;
        EXPECT_EQ(kMsgQueue_Size(limited), c.accepted * sizeof(k64u)) << c.name;

        // Starts at 99, a value that is never added, so reading 0 proves that the oldest item was
        // written here and that the refused adds pushed nothing out.
        k64u first = 99;
        EXPECT_EQ(kMsgQueue_Remove(limited, &first, 0), kOK);
        EXPECT_EQ(first, 0u) << c.name;
        k64u again = 7;
        EXPECT_EQ(kMsgQueue_Add(limited, &again), kOK) << c.name << ": room again after a removal";
        EXPECT_EQ(kObject_Destroy(limited), kOK);
    }
}

// Four 4-byte items hold 16 bytes when the limit drops to 8. Lowering it discards nothing; it just
// blocks adds until enough has been removed.
TEST_F(Queue, LoweredLimitKeepsItemsAndRefusesNewOnes)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, kTypeOf(k32u), kNULL), kOK);
    for (k32u item = 0; item < 4; ++item)
        ASSERT_EQ(kMsgQueue_Add(queue, &item), kOK);

    ASSERT_EQ(kMsgQueue_SetMaxSize(queue, 8), kOK);
    k32u item = 9;
    EXPECT_EQ(kMsgQueue_Add(queue, &item), kERROR_FULL);
    EXPECT_EQ(kMsgQueue_Count(queue), 4u);

    // Three removals are needed: after two, 8 bytes remain and another item would make 12; after
    // three, 4 + 4 is exactly 8. A null destination removes the item without copying it out.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(kMsgQueue_Remove(queue, kNULL, 0), kOK);
    EXPECT_EQ(kMsgQueue_Add(queue, &item), kOK);
}

TEST_F(Queue, ObjectItemsCountTheirSizeWhenAdded)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, xxSizedThing_type, kNULL), kOK);
    ASSERT_EQ(kMsgQueue_SetMaxSize(queue, 100), kOK);
    // The queue stores handles, so the item size is that of a pointer, while the byte total counts
    // what VSize reports for each object.
    EXPECT_EQ(kMsgQueue_ItemSize(queue), sizeof(kObject));

    // Against the limit of 100, 60 + 50 makes 110 and is refused, and 60 + 40 is exactly 100 and
    // is taken.
    kObject big = NewThing(60), tooBig = NewThing(50), fits = NewThing(40), huge = NewThing(101);
    ASSERT_EQ(kMsgQueue_Add(queue, &big), kOK);
    EXPECT_EQ(kMsgQueue_Add(queue, &tooBig), kERROR_FULL);
    ASSERT_EQ(kMsgQueue_Add(queue, &fits), kOK);
    EXPECT_EQ(kMsgQueue_Size(queue), 100u);

    // The refused object still belongs to the caller, untouched.
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(kObject_Destroy(tooBig), kOK);
    EXPECT_EQ(releases, 1);

    // Removal gives back what the item counted when added, whatever its size now.
    ((SizedThingClass*)big)->size = 1000;
    kObject taken = kNULL;
    ASSERT_EQ(kMsgQueue_Remove(queue, &taken, 0), kOK);
    EXPECT_EQ(taken, big);
    EXPECT_EQ(kMsgQueue_Size(queue), 40u);
    EXPECT_EQ(kObject_Destroy(taken), kOK);

    // An item larger than the whole limit never fits.
    ASSERT_EQ(kMsgQueue_Remove(queue, &taken, 0), kOK);
    // The queue is empty here, so 101 is refused by the limit alone; an empty queue makes no
    // exception.
    EXPECT_EQ(kMsgQueue_Add(queue, &huge), kERROR_FULL);
    EXPECT_EQ(kObject_Destroy(taken), kOK);
    EXPECT_EQ(kObject_Destroy(huge), kOK);
    EXPECT_EQ(releases, 4);
}

// Covers two different nulls: a valid address that holds a null handle, and no address at all.
TEST_F(Queue, NullItemsAreRefused)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, xxSizedThing_type, kNULL), kOK);
    kObject none = kNULL;

    EXPECT_EQ(kMsgQueue_Add(queue, &none), kERROR_PARAMETER);
    EXPECT_EQ(kMsgQueue_Add(queue, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kMsgQueue_Count(queue), 0u);
}

TEST_F(Queue, DisposeDestroysQueuedObjectsAndDestroyDoesNot)
{
    kObject kept = NewThing(8);
    kMsgQueue other = kNULL;

    ASSERT_EQ(kMsgQueue_Construct(&queue, xxSizedThing_type, kNULL), kOK);
    for (int i = 0; i < 3; ++i)
    {
        kObject thing = NewThing(8);
        ASSERT_EQ(kMsgQueue_Add(queue, &thing), kOK);
    }
    ASSERT_EQ(kObject_Dispose(queue), kOK);
    // The disposed queue must not reach TearDown, which destroys whatever this handle holds.
    queue = kNULL;
    EXPECT_EQ(releases, 3);

    ASSERT_EQ(kMsgQueue_Construct(&other, xxSizedThing_type, kNULL), kOK);
    ASSERT_EQ(kMsgQueue_Add(other, &kept), kOK);
    ASSERT_EQ(kObject_Destroy(other), kOK);
    // Still 3, so destroying the queue left the object in it alive, and the test has to destroy it
    // itself.
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(kObject_Destroy(kept), kOK);
}

TEST_F(Queue, PurgeDisposesObjectsAndClearOnlyDrops)
{
    kObject kept = NewThing(8);
    kObject purged = NewThing(8);

    ASSERT_EQ(kMsgQueue_Construct(&queue, xxSizedThing_type, kNULL), kOK);
    ASSERT_EQ(kMsgQueue_Add(queue, &kept), kOK);
    ASSERT_EQ(kMsgQueue_Clear(queue), kOK);
    EXPECT_EQ(kMsgQueue_Count(queue), 0u);
    // Clear released nothing, so the reference to this object is again the test's own and is given
    // up in the last line.
    EXPECT_EQ(releases, 0);

    ASSERT_EQ(kMsgQueue_Add(queue, &purged), kOK);
    ASSERT_EQ(kMsgQueue_Purge(queue), kOK);
    EXPECT_EQ(kMsgQueue_Count(queue), 0u);
    EXPECT_EQ(kMsgQueue_Size(queue), 0u);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(kObject_Destroy(kept), kOK);
}

TEST_F(Queue, RemoveWithZeroTimeOutDoesNotWait)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, kTypeOf(k32u), kNULL), kOK);
    k32u item = 5;

    // Nothing moves the manual clock in this test, so the call has to return by itself. The 5 must
    // survive, since a failed removal writes no item.
    EXPECT_EQ(kMsgQueue_Remove(queue, &item, 0), kERROR_TIMEOUT);
    EXPECT_EQ(item, 5u);
}

TEST_F(Queue, RemoveWaitsItsTimeOutOnTheClock)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, kTypeOf(k32u), kNULL), kOK);
    k32u item = 5;

    // Runs on its own thread and uses the local item by reference. The future is declared after
    // item and its destructor waits for the thread, so item outlives its use.
    auto remove = std::async(std::launch::async, [&] { return kMsgQueue_Remove(queue, &item, 1000000); });
    // The remover must already be waiting when the clock moves; otherwise its time-out could start
    // from the later time and the steps below would not add up to it.
    ASSERT_TRUE(WaitForTimedWaiters(1));
    // One unit short of the 1000000 allowed; the later step of 1 completes it.
    BasisTest_AdvanceClock(999999);
    EXPECT_TRUE(StaysBlocked(remove));

    BasisTest_AdvanceClock(1);
    ASSERT_TRUE(Completes(remove));
    EXPECT_EQ(remove.get(), kERROR_TIMEOUT);
    EXPECT_EQ(item, 5u);
}

TEST_F(Queue, RemoveWithoutLimitWaitsForAnItem)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, kTypeOf(k32u), kNULL), kOK);
    k32u item = 0;

    auto remove = std::async(std::launch::async, [&] { return kMsgQueue_Remove(queue, &item, kINFINITE); });
    // About a thousand million times the limit of the previous test, to show that an endless wait
    // is not ended by the clock.
    BasisTest_AdvanceClock(1ull << 50);
    EXPECT_TRUE(StaysBlocked(remove));

    k32u added = 42;
    ASSERT_EQ(kMsgQueue_Add(queue, &added), kOK);
    ASSERT_TRUE(Completes(remove));
    EXPECT_EQ(remove.get(), kOK);
    EXPECT_EQ(item, 42u);
}

TEST_F(Queue, ManyProducersAndConsumersPassEveryItemOnce)
{
    constexpr k32u producers = 4, consumers = 4, perProducer = 2000, stopItem = 0xFFFFFFFF;
    std::vector<std::thread> threads;
    // Each consumer appends to its own list and the outer vector is not resized, so no lock is
    // needed.
    std::vector<std::vector<k32u>> received(consumers);
    std::atomic<int> full{0};

    ASSERT_EQ(kMsgQueue_Construct(&queue, kTypeOf(k32u), kNULL), kOK);
    // Far fewer places than the 8000 items, so producers can meet a full queue and have to try
    // again.
    ASSERT_EQ(kMsgQueue_SetMaxCount(queue, 64), kOK);

    // Consumers start first and take threads[0] to threads[3]; the producers follow. The joins
    // below depend on this order.
    for (k32u c = 0; c < consumers; ++c)
    {
        threads.emplace_back([&, c] {
            k32u item = 0;
            while (kMsgQueue_Remove(queue, &item, kINFINITE) == kOK && item != stopItem)
                received[c].push_back(item);
        });
    }
    for (k32u p = 0; p < producers; ++p)
    {
        threads.emplace_back([&, p] {
            for (k32u i = 0; i < perProducer; ++i)
            {
                // Gives each producer its own range: producer 3 sends 6000 to 7999. No number
                // occurs twice, and none equals stopItem.
                k32u item = p * perProducer + i;
                while (kMsgQueue_Add(queue, &item) == kERROR_FULL)
                {
                    ++full;
                    std::this_thread::yield();
                }
            }
        });
    }
    // The producers must be finished before the stop items go in. The queue is first in, first
    // out, so each stop then stands behind all the real items.
    for (k32u p = 0; p < producers; ++p)
        threads[consumers + p].join();
    for (k32u c = 0; c < consumers; ++c)
    {
        // One stop per consumer, because a consumer leaves its loop at the first one it takes.
        k32u stop = stopItem;
        while (kMsgQueue_Add(queue, &stop) == kERROR_FULL)
            std::this_thread::yield();
    }
    for (k32u c = 0; c < consumers; ++c)
        threads[c].join();

    std::vector<int> seen(producers * perProducer, 0);
    for (const auto& list : received)
        for (k32u item : list)
            ++seen[item];
    // A lost item would leave a 0 and a repeated one a 2, so all 8000 entries have to be exactly
    // 1.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), (long)seen.size());
    EXPECT_EQ(kMsgQueue_Count(queue), 0u);
}

TEST_F(Queue, TypedFormsReportAnItemSizeThatDoesNotFitAndStillForward)
{
    ASSERT_EQ(kMsgQueue_Construct(&queue, kTypeOf(k32u), kNULL), kOK);
    k32u item = 3;
    k64u wide = 0;

    EXPECT_EQ(xkMsgQueue_AddT(queue, &item, sizeof(item)), kOK);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    // The size of 8 does not match the 4-byte items. That is reported as an assertion, yet the
    // removal goes ahead and returns kOK. Because wide starts at 0, its upper half stays zero.
    EXPECT_EQ(xkMsgQueue_RemoveT(queue, &wide, 0, sizeof(wide)), kOK);
    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Assertion);
    EXPECT_NE(failures[0].file.find("kMsgQueue.x"), std::string::npos);
    EXPECT_EQ(wide, 3u); // four bytes copied into the low half
}

TEST_F(Queue, ItemOfNoSizeIsRefused)
{
    EXPECT_EQ(kMsgQueue_ConstructEx(&queue, kNULL, 0, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(queue, kNULL);
}
