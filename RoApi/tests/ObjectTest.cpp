// The object handle: references it adds and gives back, counted through the platform's object model.
#include "CountedObject.h"
#include "LogCapture.h"

#include <BasisTest/kTestAlloc.h>
#include <RoApi/Object.h>

#include <gtest/gtest.h>

namespace
{
using Holder = Ro::Object<kObject>;

// Checks each test for leaked objects by comparing the platform's count of live allocations before
// and after it.
class RoObject : public testing::Test
{
protected:
    void SetUp() override
    {
        // The member counted is constructed before this runs and destroyed after TearDown, so
        // memory it holds throughout is on both sides of the comparison.
        liveBefore = BasisTest_LiveAllocations(kAlloc_App());
    }

    // Every object a test made is gone again.
    void TearDown() override
    {
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), liveBefore);
    }

    static CountedStats& Stats()
    {
        return CountedClass::Stats();
    }

    static k32s Refs(kObject object)
    {
        return CountedClass::RefCount(object);
    }

    k64s liveBefore = 0;
    CountedClass counted;
};
} // namespace

// Copying, moving, assigning and resetting null handles must never reach a release.
TEST_F(RoObject, EmptyHolderReleasesNothing)
{
    {
        Holder empty;
        EXPECT_EQ(empty.Get(), nullptr);

        Holder copy(empty);
        Holder moved(std::move(copy));
        Holder assigned;
        assigned = empty;
        assigned = std::move(moved);
        assigned.Reset(kNULL);
        EXPECT_EQ(assigned.Get(), nullptr);
    }
    EXPECT_EQ(Stats().releases, 0);
}

// The holder takes over the caller's reference without adding one, so the count stays 1 and the
// caller must not give it back as well.
TEST_F(RoObject, TakesARawHandleOverAndDisposesItOnce)
{
    kObject object = counted.New();
    {
        Holder holder(object);
        EXPECT_EQ(holder.Get(), object);
        EXPECT_EQ(Refs(object), 1);
    }
    EXPECT_EQ(Stats().releases, 1);
    EXPECT_EQ(Stats().disposals, 1);
}

// After Release the test owns the reference again, which is why it destroys the object itself.
TEST_F(RoObject, ReleaseHandsTheReferenceBack)
{
    kObject object = counted.New();
    {
        Holder holder(object);
        EXPECT_EQ(holder.Release(), object);
        EXPECT_EQ(holder.Get(), nullptr);
    }
    EXPECT_EQ(Stats().releases, 0);
    EXPECT_EQ(Refs(object), 1);
    kObject_Destroy(object);
}

// The releases counter rises when an object ends, not when a reference is dropped: going from 2 to
// 1 leaves it at 0, and only the last holder brings it to 1.
TEST_F(RoObject, CopyAddsOneReferenceAndEachHolderGivesOneBack)
{
    kObject object = counted.New();
    {
        Holder holder(object);
        {
            Holder copy(holder);
            EXPECT_EQ(copy.Get(), object);
            EXPECT_EQ(Refs(object), 2);
        }
        EXPECT_EQ(Refs(object), 1);
        EXPECT_EQ(Stats().releases, 0);
    }
    EXPECT_EQ(Stats().releases, 1);
}

TEST_F(RoObject, MoveAddsNoReferenceAndEmptiesTheSource)
{
    kObject object = counted.New();
    Holder source(object);

    Holder moved(std::move(source));
    EXPECT_EQ(source.Get(), nullptr);
    EXPECT_EQ(moved.Get(), object);
    EXPECT_EQ(Refs(object), 1);

    Holder assigned;
    assigned = std::move(moved);
    EXPECT_EQ(moved.Get(), nullptr);
    EXPECT_EQ(assigned.Get(), object);
    EXPECT_EQ(Refs(object), 1);
    EXPECT_EQ(Stats().releases, 0);
}

// Assignment gives the old reference back through dispose, whereas Reset destroys it without
// disposing.
TEST_F(RoObject, AssignmentsDisposeTheOldObject)
{
    Holder holder(counted.New());
    Holder other(counted.New());
    kObject second = other.Get();

    holder = other; // copy: the first object ends, the second is shared
    EXPECT_EQ(Stats().releases, 1);
    EXPECT_EQ(Stats().disposals, 1);
    EXPECT_EQ(holder.Get(), second);
    EXPECT_EQ(Refs(second), 2);

    Holder third(counted.New());
    // The second object goes from 2 references to 1 and lives on in other, so the counter of
    // releases does not move.
    holder = std::move(third); // move: one reference of the second object is given back
    EXPECT_EQ(Refs(second), 1);
    EXPECT_EQ(Stats().releases, 1);

    other = std::move(holder); // move: the second object ends through dispose
    EXPECT_EQ(Stats().releases, 2);
    EXPECT_EQ(Stats().disposals, 2);
}

// Giving the old reference back first would end the object, as the holder has its only one.
TEST_F(RoObject, AssigningAHolderItsOwnObjectKeepsIt)
{
    kObject object = counted.New();
    Holder holder(object);
    Holder& self = holder;

    holder = self;
    EXPECT_EQ(holder.Get(), object);
    EXPECT_EQ(Refs(object), 1);

    holder = std::move(self);
    EXPECT_EQ(holder.Get(), object);
    EXPECT_EQ(Refs(object), 1);
    EXPECT_EQ(Stats().releases, 0);
}

TEST_F(RoObject, ResetDestroysTheOldObjectAndSharesOnlyWhenAsked)
{
    Holder holder(counted.New());
    // Reset without sharing takes this reference over, so the test does not destroy the object
    // itself.
    kObject second = counted.New();

    holder.Reset(second);
    EXPECT_EQ(Stats().releases, 1);
    EXPECT_EQ(Stats().disposals, 0); // destroyed, not disposed
    EXPECT_EQ(holder.Get(), second);
    EXPECT_EQ(Refs(second), 1);

    kObject third = counted.New();
    // Sharing adds a reference for the holder, so the test keeps its own and has to give it back
    // below.
    holder.Reset(third, true);
    EXPECT_EQ(Refs(third), 2);
    EXPECT_EQ(Stats().releases, 2);
    kObject_Destroy(third); // the test's own reference
    EXPECT_EQ(Refs(third), 1);

    // Asking to share null adds nothing; the holder just ends the third object and is empty.
    holder.Reset(kNULL, true);
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(Stats().releases, 3);
    EXPECT_EQ(Stats().disposals, 0);
}

TEST_F(RoObject, ResetToItsOwnObjectWithShareKeepsItAlive)
{
    kObject object = counted.New();
    Holder holder(object);

    // The count goes from 1 to 2 and back to 1. In the other order it would reach 0, and the
    // holder would keep a handle to an ended object.
    holder.Reset(object, true); // the new reference is taken before the old one is given back
    EXPECT_EQ(holder.Get(), object);
    EXPECT_EQ(Refs(object), 1);
    EXPECT_EQ(Stats().releases, 0);
}

TEST_F(RoObject, AddressLetsAConstructorWriteIntoAnEmptyHolder)
{
    Holder holder;
    // The holder's address operator yields the address of the handle inside it. A write through it
    // bypasses the holder, so the holder must be empty or its old reference would be lost.
    kObject* slot = &holder;

    *slot = counted.New();
    EXPECT_EQ(Refs(holder.Get()), 1);
    holder = Holder();
    EXPECT_EQ(Stats().releases, 1);
}

// The old object is given up even when its release fails, but the operations differ in what they
// leave behind: a failed move leaves the target empty and the source unchanged, a failed copy
// already holds the new object, and a failed Reset to null leaves the holder empty.
TEST_F(RoObject, FailedReleaseThrowsItsStatusAndLeavesDefinedHolders)
{
    LogCapture log; // keeps the exceptions' log blocks out of the test output
    Holder source(counted.New());
    kObject kept = source.Get();

    {
        Holder target(counted.New());
        // From here on the release of a counted object reports this status, until it is set back
        // at the end.
        Stats().releaseStatus = kERROR_STATE;
        try
        {
            target = std::move(source);
            FAIL() << "no exception";
        }
        catch (const Ro::Exception& exception)
        {
            EXPECT_EQ(exception.Status(), kERROR_STATE);
        }
        EXPECT_EQ(target.Get(), nullptr);  // the old object is given back either way
        EXPECT_EQ(source.Get(), kept);   // the source keeps its object

        Holder other(counted.New());
        EXPECT_THROW(other = source, Ro::Exception); // copy: the release of other's old object fails
        EXPECT_EQ(other.Get(), kept);
        // One reference belongs to source and one to other, which took its share although the
        // assignment threw.
        EXPECT_EQ(Refs(kept), 2);

        Holder reset(counted.New());
        EXPECT_THROW(reset.Reset(kNULL), Ro::Exception);
        EXPECT_EQ(reset.Get(), nullptr);
    }
    // The destructors' failing releases were ignored; every object ended.
    EXPECT_EQ(Stats().releases, 3);
    // Leaving the block dropped the reference that other shared, from 2 to 1. The three releases
    // are the old objects of target, other and reset.
    EXPECT_EQ(Refs(kept), 1);
    // Set back before source is destroyed at the end of the test, so its release succeeds.
    Stats().releaseStatus = kOK;
}
