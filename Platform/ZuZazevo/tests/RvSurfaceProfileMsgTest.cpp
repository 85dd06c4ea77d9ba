// Surface and profile messages: construction, intensity, start tables, clones and allocation failures.
#include <ZuZazevo/RvProfileMsg.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Checks how surface and profile messages own and size their arrays: new points read as no data,
// intensity is added on request, start tables stay ascending and clones hold separate copies.
// Tests keep messages in Message, whose destructor destroys the handle even when an ASSERT leaves
// early; it must not be copied, or one handle would be destroyed twice. Array1 builds input
// arrays, which the tests destroy themselves. The last test lets allocations fail one by one and
// expects none left alive.
struct Message
{
    kObject handle = kNULL;
    ~Message()
    {
        kObject_Destroy(handle);
    }
};

// Writes k8u items for that type and k16s items for any other, so a type with items of another
// size may be passed only with an empty list.
kArray1 Array1(kType type, std::initializer_list<int> values)
{
    kArray1 array = kNULL;
    // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_EQ(kArray1_Construct(&array, type, values.size(), kNULL), kOK);
    kSize i = 0;
    for (int v : values)
    {
        if (type == kTypeOf(k8u))
            ((k8u*)kArray1_Data(array))[i++] = (k8u)v;
        else
            ((k16s*)kArray1_Data(array))[i++] = (k16s)v;
    }
    return array;
}
} // namespace

TEST(RvSurfaceMsg, UniformSurfaceStartsWithoutDataAndGainsIntensity)
{
    Message m;
    // Width 3 and length 2 differ, so swapped dimensions show in the array lengths.
    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&m.handle, 3, 2, kNULL), kOK);
    EXPECT_EQ(RvSurfaceMsg_Width(m.handle), 3u);
    EXPECT_EQ(RvSurfaceMsg_Length(m.handle), 2u);
    EXPECT_EQ(RvSurfaceMsg_PointType(m.handle), kTypeOf(k16s));

    kArray2 points = RvSurfaceMsg_PointsArray(m.handle, 0);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(kArray2_Length(points, 0), 2u) << "rows";
    EXPECT_EQ(kArray2_Length(points, 1), 3u) << "columns";
    for (kSize i = 0; i < 6; ++i)
        EXPECT_EQ(((k16s*)kArray2_Data(points))[i], -32768);
    // The message holds one surface, so index 1 is past the end and gives null instead of an error
    // status.
    EXPECT_EQ(RvSurfaceMsg_PointsArray(m.handle, 1), nullptr);
    EXPECT_EQ(RvSurfaceMsg_Scale(m.handle)->z, 1.0);

    EXPECT_FALSE(RvSurfaceMsg_HasIntensity(m.handle));
    EXPECT_EQ(RvSurfaceMsg_Intensity(m.handle), nullptr);
    // A refused type must leave the message as it was, so that the valid request after it still
    // succeeds.
    EXPECT_EQ(RvSurfaceMsg_AllocateIntensity(m.handle, kTypeOf(k16s)), kERROR_PARAMETER);
    ASSERT_EQ(RvSurfaceMsg_AllocateIntensity(m.handle, kTypeOf(k8u)), kOK);
    kArray2 intensity = RvSurfaceMsg_IntensityArray(m.handle, 0);
    ASSERT_NE(intensity, nullptr);
    EXPECT_EQ(kArray2_Length(intensity, 0), 2u);
    EXPECT_EQ(RvSurfaceMsg_Intensity(m.handle), kArray2_Data(intensity));
    // Index 5 is the last of 3 x 2 values: intensity starts at 0, unlike points, which start at
    // -32768.
    EXPECT_EQ(RvSurfaceMsg_Intensity(m.handle)[5], 0);

    const RvSurfaceRanges* ranges = RvSurfaceMsg_Ranges(m.handle, kNULL);
    ASSERT_NE(ranges, nullptr);
    EXPECT_EQ(ranges->width, 3u);
    EXPECT_EQ(ranges->length, 2u);
    // Counted in points, not bytes; a stride in bytes would be 6.
    EXPECT_EQ(ranges->stride, 3);
    // The view shares the message's own buffer, so heights written to the array are seen through
    // it.
    EXPECT_EQ(ranges->heights, kArray2_Data(points));
}

TEST(RvSurfaceMsg, OffsetWithRefFollowsTheOffsetUntilSet)
{
    Message m;
    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&m.handle, 1, 1, kNULL), kOK);
    const kPoint3d64f offset = {1, 2, 3}, reference = {4, 5, 6};
    ASSERT_EQ(RvSurfaceMsg_SetOffset(m.handle, &offset), kOK);
    // Not set yet, so it returns the y of the plain offset.
    EXPECT_EQ(RvSurfaceMsg_OffsetWithRef(m.handle)->y, 2);
    ASSERT_EQ(RvSurfaceMsg_SetOffsetWithRef(m.handle, &reference), kOK);
    EXPECT_EQ(RvSurfaceMsg_OffsetWithRef(m.handle)->y, 5);
    // Setting the reference offset must not change the plain one.
    EXPECT_EQ(RvSurfaceMsg_Offset(m.handle)->y, 2);
}

TEST(RvSurfaceMsg, UnresampledSurfaceHoldsThreeCoordinatesAndNoRangeView)
{
    Message m;
    ASSERT_EQ(RvSurfaceMsg_ConstructUnresampledSimple(&m.handle, 4, 2, kNULL), kOK);
    kArray2 points = RvSurfaceMsg_PointsArray(m.handle, 0);
    EXPECT_EQ(kArray2_ItemType(points), kTypeOf(kPoint3d16s));
    // Index 7 is the last of 4 x 2 points.
    EXPECT_EQ(((kPoint3d16s*)kArray2_Data(points))[7].z, -32768);
    // A range view describes single k16s heights, which points of three coordinates do not
    // provide, so callers must check for null.
    EXPECT_EQ(RvSurfaceMsg_Ranges(m.handle, kNULL), nullptr);
}

TEST(RvSurfaceMsg, CloneOwnsCopiesOfTheArrays)
{
    // Both handles are destroyed at the end, which works only if the clone shares no array with
    // its source.
    Message m, copy;
    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&m.handle, 2, 2, kNULL), kOK);
    ASSERT_EQ(RvSurfaceMsg_AllocateIntensity(m.handle, kTypeOf(k8u)), kOK);
    ((k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(m.handle, 0)))[0] = 123;
    const kPoint3d64f scale = {0.1, 0.2, 0.3};
    ASSERT_EQ(RvSurfaceMsg_SetScale(m.handle, &scale), kOK);

    ASSERT_EQ(kObject_Clone(&copy.handle, m.handle, kNULL), kOK);
    ((k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(m.handle, 0)))[0] = 7;

    // The source was changed to 7 after cloning, so 123 shows that the points were copied and not
    // shared.
    EXPECT_EQ(((k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(copy.handle, 0)))[0], 123);
    EXPECT_NE(RvSurfaceMsg_IntensityArray(copy.handle, 0), RvSurfaceMsg_IntensityArray(m.handle, 0));
    EXPECT_TRUE(RvSurfaceMsg_HasIntensity(copy.handle));
    EXPECT_EQ(RvSurfaceMsg_Scale(copy.handle)->y, 0.2);
}

TEST(RvProfileMsg, ConstructsProfilesOfEitherPointTypeWithoutData)
{
    Message uniform, raw;
    ASSERT_EQ(RvProfileMsg_Construct(&uniform.handle, kTypeOf(k16s), 1, 5, kNULL), kOK);
    ASSERT_EQ(RvProfileMsg_Construct(&raw.handle, kTypeOf(kPoint16s), 2, 3, kNULL), kOK);

    EXPECT_EQ(RvProfileMsg_PointCount(uniform.handle), 5u);
    EXPECT_EQ(RvProfileMsg_Count(raw.handle), 2u);
    EXPECT_EQ(RvProfileMsg_PointType(raw.handle), kTypeOf(kPoint16s));
    kArray1 second = RvProfileMsg_PointsArray(raw.handle, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(kArray1_Length(second), 3u);
    // Index 2 is the last point of the second profile, so the no-data fill reaches the end of
    // every profile checked here.
    EXPECT_EQ(((kPoint16s*)kArray1_Data(second))[2].y, -32768);
    EXPECT_EQ(RvProfileMsg_PointsArray(raw.handle, 2), nullptr);
    // There is no start table until one is constructed, and its absence is reported as null.
    EXPECT_EQ(RvProfileMsg_StartTable(raw.handle), nullptr);

    Message empty;
    // Zero points are allowed, but zero profiles are refused below.
    ASSERT_EQ(RvProfileMsg_Construct(&empty.handle, kTypeOf(k16s), 1, 0, kNULL), kOK);
    EXPECT_EQ(kArray1_Length(RvProfileMsg_PointsArray(empty.handle, 0)), 0u);

    Message refused;
    EXPECT_EQ(RvProfileMsg_Construct(&refused.handle, kTypeOf(k32s), 1, 5, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(RvProfileMsg_Construct(&refused.handle, kTypeOf(k16s), 0, 5, kNULL), kERROR_PARAMETER);
    // Neither refusal may store anything in the handle.
    EXPECT_EQ(refused.handle, nullptr);
}

TEST(RvProfileMsg, SetPointsArrayCopiesAndResizesOneProfile)
{
    Message m;
    ASSERT_EQ(RvProfileMsg_Construct(&m.handle, kTypeOf(k16s), 1, 5, kNULL), kOK);
    // Allocated before the points are replaced, so that the resize has to carry the intensity
    // along.
    ASSERT_EQ(RvProfileMsg_AllocateIntensity(m.handle, kTypeOf(k8u)), kOK);

    kArray1 points = Array1(kTypeOf(k16s), {1, 2, 3, 4, 5, 6, 7});
    // With a single profile the width may change, here from 5 to 7.
    ASSERT_EQ(RvProfileMsg_SetPointsArray(m.handle, points), kOK);
    ((k16s*)kArray1_Data(points))[0] = 99;
    // The source is altered and destroyed before the message is read, so a message that kept the
    // caller's array would fail.
    kObject_Destroy(points);

    EXPECT_EQ(RvProfileMsg_PointCount(m.handle), 7u);
    EXPECT_EQ(((k16s*)kArray1_Data(RvProfileMsg_PointsArray(m.handle, 0)))[0], 1);
    EXPECT_EQ(kArray1_Length(RvProfileMsg_IntensityArray(m.handle, 0)), 7u) << "intensity follows the width";

    kArray1 intensity = Array1(kTypeOf(k8u), {9, 8, 7, 6, 5, 4, 3});
    ASSERT_EQ(RvProfileMsg_CopyIntensityArray(m.handle, intensity), kOK);
    EXPECT_EQ(((k8u*)kArray1_Data(RvProfileMsg_IntensityArray(m.handle, 0)))[6], 3);
    kObject_Destroy(intensity);

    const struct
    {
        kType type;
        std::initializer_list<int> values;
    } refused[] = {{kTypeOf(kPoint16s), {1, 2}}, {kTypeOf(k8u), {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& row : refused)
    {
        // An empty array is enough: a single profile accepts another width, so the refusal can
        // come only from the type.
        kArray1 wrong = Array1(row.type, {});
        EXPECT_EQ(RvProfileMsg_SetPointsArray(m.handle, wrong), kERROR_PARAMETER);
        kObject_Destroy(wrong);
    }
    // Intensity does not resize the message: 2 values against 7 points are refused.
    kArray1 shortIntensity = Array1(kTypeOf(k8u), {1, 2});
    EXPECT_EQ(RvProfileMsg_CopyIntensityArray(m.handle, shortIntensity), kERROR_PARAMETER);
    kObject_Destroy(shortIntensity);
}

TEST(RvProfileMsg, SeveralProfilesKeepTheirWidth)
{
    Message m;
    ASSERT_EQ(RvProfileMsg_Construct(&m.handle, kTypeOf(k16s), 3, 4, kNULL), kOK);
    kArray1 five = Array1(kTypeOf(k16s), {1, 2, 3, 4, 5});
    kArray1 four = Array1(kTypeOf(k16s), {1, 2, 3, 4});
    // Three profiles share one width of 4, so replacing one of them with 5 points would break
    // that.
    EXPECT_EQ(RvProfileMsg_SetPointsArray(m.handle, five), kERROR_PARAMETER);
    EXPECT_EQ(RvProfileMsg_SetPointsArray(m.handle, four), kOK);
    EXPECT_EQ(((k16s*)kArray1_Data(RvProfileMsg_PointsArray(m.handle, 0)))[3], 4);
    // The call writes to profile 0 only; profile 1 still holds no data.
    EXPECT_EQ(((k16s*)kArray1_Data(RvProfileMsg_PointsArray(m.handle, 1)))[3], -32768);
    kObject_Destroy(five);
    kObject_Destroy(four);
}

TEST(RvProfileMsg, StartTableAlwaysAscendsWithinThePointCount)
{
    Message m;
    ASSERT_EQ(RvProfileMsg_Construct(&m.handle, kTypeOf(kPoint16s), 1, 10, kNULL), kOK);
    EXPECT_EQ(RvProfileMsg_AddIndexToStartTable(m.handle, 0, 1), kERROR_PARAMETER) << "no table yet";
    ASSERT_EQ(RvProfileMsg_ConstructStartTable(m.handle, 4, 0), kOK);

    // The steps build on each other and must run in this order. An index out of range is moved to
    // the nearest allowed value, stored and reported as an error: 11 against 10 points becomes 10.
    // Raising an entry also raises later ones that lie below it. An entry past the table changes
    // nothing.
    const struct
    {
        kSize entry;
        k32u index;
        kStatus expected;
        k32u table[4];
    } steps[] = {
        {0, 4, kOK, {4, 4, 4, 4}},              // later entries never lie below an earlier one
        {1, 3, kERROR_PARAMETER, {4, 4, 4, 4}}, // below entry 0: stored as 4
        {1, 6, kOK, {4, 6, 6, 6}},
        {2, 11, kERROR_PARAMETER, {4, 6, 10, 10}}, // above the point count: stored as 10
        {3, 10, kOK, {4, 6, 10, 10}},
        {4, 10, kERROR_PARAMETER, {4, 6, 10, 10}}, // past the table
    };
    // This handle is used until the end of the test, so the table has to be updated in place, also
    // when the points are replaced.
    kArray1 table = RvProfileMsg_StartTable(m.handle);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(kArray1_ItemType(table), kTypeOf(k32u));
    for (const auto& step : steps)
    {
        EXPECT_EQ(RvProfileMsg_AddIndexToStartTable(m.handle, step.entry, step.index), step.expected)
            << step.entry << " " << step.index;
        EXPECT_EQ(memcmp(kArray1_Data(table), step.table, sizeof(step.table)), 0) << step.entry << " " << step.index;
    }

    // Fewer points clamp the table.
    kArray1 five = kNULL;
    // Built directly, since Array1 cannot fill kPoint16s items; only the length of 5 matters here.
    ASSERT_EQ(kArray1_Construct(&five, kTypeOf(kPoint16s), 5, kNULL), kOK);
    ASSERT_EQ(RvProfileMsg_SetPointsArray(m.handle, five), kOK);
    // Each entry above 5 is lowered to 5: 4, 6, 10, 10 becomes 4, 5, 5, 5, which still ascends.
    const k32u clamped[4] = {4, 5, 5, 5};
    EXPECT_EQ(memcmp(kArray1_Data(table), clamped, sizeof(clamped)), 0);
    kObject_Destroy(five);

    Message copy;
    ASSERT_EQ(kObject_Clone(&copy.handle, m.handle, kNULL), kOK);
    EXPECT_NE(RvProfileMsg_StartTable(copy.handle), table);
    EXPECT_EQ(((const k32u*)kArray1_Data(RvProfileMsg_StartTable(copy.handle)))[1], 5u);
}

TEST(RvMessages, EveryAllocationFailureLeavesNothingBehind)
{
    // Each construction is run with its n-th allocation failing, for every n until it succeeds.
    const std::function<kStatus(kObject*, kAlloc)> constructions[] = {
        [](kObject* msg, kAlloc alloc) { return RvSurfaceMsg_ConstructSimple(msg, 8, 4, alloc); },
        [](kObject* msg, kAlloc alloc) {
            // On failure this leaves with the status and may have stored a message already; the
            // loop below destroys whatever is in the handle.
            kCheck(RvSurfaceMsg_ConstructUnresampledSimple(msg, 8, 4, alloc));
            return RvSurfaceMsg_AllocateIntensity(*msg, kTypeOf(k8u));
        },
        [](kObject* msg, kAlloc alloc) {
            kCheck(RvProfileMsg_Construct(msg, kTypeOf(kPoint16s), 3, 6, alloc));
            kCheck(RvProfileMsg_AllocateIntensity(*msg, kTypeOf(k8u)));
            return RvProfileMsg_ConstructStartTable(*msg, 2, 0);
        },
        [](kObject* msg, kAlloc alloc) {
            kObject original = kNULL;
            // The source uses the default allocator, so failures hit only the allocations of the
            // clone.
            kCheck(RvProfileMsg_Construct(&original, kTypeOf(k16s), 2, 6, kNULL));
            // Kept in a variable instead of leaving at once, so that the source is destroyed on
            // every path from here.
            kStatus status = RvProfileMsg_AllocateIntensity(original, kTypeOf(k8u));
            if (kSuccess(status))
                status = kObject_Clone(msg, original, alloc);
            kObject_Destroy(original);
            return status;
        },
    };
    for (const auto& construct : constructions)
    {
        // Starts as a memory error so that the loop is entered.
        kStatus status = kERROR_MEMORY;
        // The counter is also the number of allocations allowed to succeed. A construction needing
        // three fails with 0, 1 and 2 and succeeds with 3, which ends the loop.
        for (k64s successes = 0; status == kERROR_MEMORY; ++successes)
        {
            kAlloc alloc = kNULL;
            // A new allocator for each pass, so its live count starts at zero and belongs to this
            // pass alone.
            ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
            ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);

            kObject msg = kNULL;
            status = construct(&msg, alloc);
            // Has to come before the count, since a successful or partly built message still holds
            // memory.
            kObject_Destroy(msg);
            EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
            // Destroyed after the message, whose memory came from it.
            kObject_Destroy(alloc);
            // Ends the test if the status stays a memory error however many allocations succeed.
            ASSERT_LT(successes, 100);
        }
        // Any other error would also end the loop, so success is checked separately.
        EXPECT_EQ(status, kOK);
    }
}
