// Statuses, versions, pointer helpers and the relative double comparison of the header layer.
#include <Basis/Basis.h>

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

// Compares small functions of the header layer with literal results. Where a test loops over rows
// of a table or list, the text after << names the failing row, so new rows need no test of their
// own. The tests share no data except the process-wide check hook and its recorded failures. Of
// the last two, the first must take its failure out of the record and the second must put the hook
// back, or tests that run later see wrong results.
TEST(kStatus, ErrorAndSuccessAreExactNegations)
{
    // The positive 2 and the unnamed -4 count as errors too: anything but kOK does. The results
    // are compared with exactly 1 and 0, so returning the raw status as a truth value would fail
    // here.
    for (kStatus status : {kOK, kERROR, kERROR_PARAMETER, kERROR_FULL, (kStatus)-4, (kStatus)-2001, (kStatus)2})
    {
        EXPECT_EQ(kIsError(status), status == kOK ? 0 : 1) << status;
        EXPECT_EQ(kSuccess(status), status == kOK ? 1 : 0) << status;
    }
}

TEST(kStatus, NamesEveryValueOfTheSystem)
{
    const std::pair<kStatus, const char*> table[] = {
        {kOK, "kOK"},
        {kERROR, "kERROR"},
        {kERROR_STATE, "kERROR_STATE"},
        {kERROR_NOT_FOUND, "kERROR_NOT_FOUND"},
        {kERROR_COMMAND, "kERROR_COMMAND"},
        {kERROR_PARAMETER, "kERROR_PARAMETER"},
        {kERROR_UNIMPLEMENTED, "kERROR_UNIMPLEMENTED"},
        {kERROR_MEMORY, "kERROR_MEMORY"},
        {kERROR_TIMEOUT, "kERROR_TIMEOUT"},
        {kERROR_INCOMPLETE, "kERROR_INCOMPLETE"},
        {kERROR_VERSION, "kERROR_VERSION"},
        {kERROR_ABORT, "kERROR_ABORT"},
        {kERROR_ALREADY_EXISTS, "kERROR_ALREADY_EXISTS"},
        {kERROR_NETWORK, "kERROR_NETWORK"},
        {kERROR_FORMAT, "kERROR_FORMAT"},
        {kERROR_UNSUPPORTED, "kERROR_UNSUPPORTED"},
        {kERROR_BUSY, "kERROR_BUSY"},
        {kERROR_MALFORMED, "kERROR_MALFORMED"},
        {kERROR_FULL, "kERROR_FULL"},
        {-4, "kERROR_UNKNOWN"},
    };
    for (const auto& [status, name] : table)
        EXPECT_STREQ(kStatus_Name(status), name);
    // The table uses the constants themselves and would still pass if their numbers shifted, so
    // both ends of the range are fixed as literals.
    EXPECT_EQ(kERROR_STATE, -1000);
    EXPECT_EQ(kERROR_FULL, -977);
}

TEST(kVersion, PacksFourFieldsOfEightBits)
{
    EXPECT_EQ(kVersion_Create(6, 3, 10, 10), 0x06030A0Au);
    EXPECT_EQ(kVersion_Create(1, 0, 0, 0), 0x01000000u);
    // Only the low eight bits of a field count: 256 is 0x100 and gives 0, 257 is 0x101 and gives
    // 1.
    EXPECT_EQ(kVersion_Create(1, 256, 0, 0), kVersion_Create(1, 0, 0, 0));
    EXPECT_EQ(kVersion_Create(257, 0, 0, 0), kVersion_Create(1, 0, 0, 0));
    EXPECT_EQ(kVersion_Compare(kVersion_Create(1, 0, 0, 0), kVersion_Create(1, 0, 0, 1)), -1);
    EXPECT_GT(kVersion_Compare(kVersion_Create(2, 0, 0, 0), kVersion_Create(1, 9, 9, 9)), 0);
    EXPECT_EQ(kVersion_Major(0x06030A0A), 6);
}

TEST(kVersion, ParsesOnlyFourNumbersUpTo255)
{
    const std::pair<const char*, kStatus> table[] = {
        {"6.3.10.10", kOK}, {"0.0.0.8", kOK},     {"255.255.255.255", kOK}, {"1.2.3", kERROR_FORMAT},
        {"1.2.3.4.5", kERROR_FORMAT}, {"1.2.3.256", kERROR_FORMAT}, {"a.b.c.d", kERROR_FORMAT},
        {"1..2.3", kERROR_FORMAT},    {"", kERROR_FORMAT},          {"1.2.3.4 ", kERROR_FORMAT},
    };
    for (const auto& [text, expected] : table)
    {
        // The marker is set again for each row, so a failed parse that writes even part of a
        // version shows up below.
        kVersion version = 0xDEADBEEF;
        EXPECT_EQ(kVersion_Parse(&version, text), expected) << text;
        if (expected != kOK)
        {
            EXPECT_EQ(version, 0xDEADBEEFu) << text;
        }
    }
    kVersion version = 0;
    ASSERT_EQ(kVersion_Parse(&version, "6.3.10.10"), kOK);
    EXPECT_EQ(version, kVersion_Create(6, 3, 10, 10));
}

TEST(kPointer, OffsetsByBytesAndItems)
{
    double items[4] = {};
    EXPECT_EQ(kPointer_ItemOffset(&items[2], -1, sizeof(double)), (void*)&items[1]);
    EXPECT_EQ(kPointer_ByteOffset(&items[0], 16), (void*)&items[2]);
}

TEST(kMath, NearlyEqualsWithinOneEpsilonOfTheLarger)
{
    // Doubles just above 1 lie 2^-52 apart, so the first row differs by one epsilon and passes,
    // the second by two and fails. The tolerance shrinks with the values: for 0 and 1e-300 it is
    // about 2e-316, far below their difference.
    const struct
    {
        double a, b;
        kBool expected;
    } table[] = {
        {1.0, 1.0 + std::ldexp(1.0, -52), 1}, {1.0, 1.0 + std::ldexp(1.0, -51), 0}, {0.0, 0.0, 1},
        {0.0, 1e-300, 0},                     {-2.0, -2.0, 1},                      {-1.0, 1.0, 0},
    };
    for (const auto& row : table)
        EXPECT_EQ(kMath_NearlyEquals64f(row.a, row.b), row.expected) << row.a << " " << row.b;
}

TEST(kMath, LargerAndSmallerOfTwoValuesGivenByAddress)
{
    // The last row spans the whole range; comparing by the sign of a 32-bit difference would
    // overflow there.
    const k32s table[][2] = {{3, 7}, {7, 3}, {-5, -5}, {INT32_MIN, INT32_MAX}};
    for (const auto& row : table)
    {
        EXPECT_EQ(kMath_Max32s(&row[0], &row[1]), std::max(row[0], row[1])) << row[0] << " " << row[1];
        EXPECT_EQ(kMath_Min32s(&row[0], &row[1]), std::min(row[0], row[1])) << row[0] << " " << row[1];
    }
}

TEST(kCheck, AFailedCheckCallsTheHookWithTheHeaderAndGoesOn)
{
    // k32s has no serialization versions: asking for the first is a failed index check.
    kTypeVersion version = kType_VersionAt(xxk32s_type, 0);

    EXPECT_EQ(version, ((kTypeClass*)xxk32s_type)->versionInfo);
    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].file, "../../../Platform/Basis/Basis/kType");
    EXPECT_GT(failures[0].line, 0);
}

TEST(kCheck, AFailedCheckWithoutHookHasNoEffect)
{
    // The previous handler is kept because it has to be restored before the test ends.
    BasisAssertFx recorder = BasisLib_SetAssertHandler(kNULL);

    EXPECT_EQ(kType_VersionAt(xxk32s_type, 0), ((kTypeClass*)xxk32s_type)->versionInfo);
    BasisLib_SetAssertHandler(recorder);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
}
