// Option lists: the list and array parsers, the formatters with their full-buffer rule, the checks,
// data stream identifiers (also as pieces of a longer list) and the fuzzy comparison of doubles.
#include <RoRer/RoOptionList.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
template <class T>
std::vector<T> Items(kArrayList list)
{
    // The item type is not checked here: T has to be the type the list holds.
    const T* items = kArrayList_DataT(list, T);

    return std::vector<T>(items, items + kArrayList_Count(list));
}

// A list that is destroyed with the test.
struct List
{
    kArrayList list = kNULL;

    // A constructor cannot return a status, so a failure is recorded as an expectation.
    explicit List(kType itemType, kAlloc alloc = kNULL) { EXPECT_EQ(kArrayList_Construct(&list, itemType, 0, alloc), kOK); }
    // Runs also when an ASSERT ends the test early.
    ~List() { kObject_Destroy(list); }
};
} // namespace

TEST(RoOptionList, ListParsersKeepEveryReadablePieceInTextOrder)
{
    // A piece counts when a number can be read at its start: "007", "+5", " 6", "7 " and "8x" give
    // 7, 5, 6, 7 and 8, while "x" and empty pieces are dropped without an error. 2147483648 is one
    // above the k32s range and is dropped, not clamped.
    const struct
    {
        const char* text;
        std::vector<k32s> values;
    } cases[] = {
        {"", {}},
        {"0,1,2", {0, 1, 2}},
        {"0,,2", {0, 2}},
        {"0,x,2", {0, 2}},
        {"0,1,", {0, 1}},
        {",", {}},
        {"x", {}},
        {"-7,12,-2147483648", {-7, 12, -2147483648}},
        {"007,+5, 6,7 ,8x", {7, 5, 6, 7, 8}},
        {"999999999,2147483647,2147483648,99999999999", {999999999, 2147483647}},
    };
    // One list serves all the cases, so each parse also has to clear what the case before it left.
    List list(kTypeOf(k32s));

    for (const auto& c : cases)
    {
        ASSERT_EQ(RoOptionList_ParseList32s(c.text, list.list), kOK) << c.text;
        EXPECT_EQ(Items<k32s>(list.list), c.values) << "'" << c.text << "'";
    }
}

TEST(RoOptionList, ListParsersRefillAndRetypeTheList)
{
    // Starts with another item type and one old value, so the parse has to replace both.
    List list(kTypeOf(k64f));
    const k64f old = 9.5;
    ASSERT_EQ(kArrayList_AddT(list.list, &old), kOK);

    // 4294967295 is the largest k32u. The value one above it and -1 are dropped; a wrapped -1
    // would show up as a second 4294967295.
    ASSERT_EQ(RoOptionList_ParseList32u("3,4294967295,4294967296,-1", list.list), kOK);
    EXPECT_EQ(kArrayList_ItemType(list.list), kTypeOf(k32u));
    EXPECT_EQ(Items<k32u>(list.list), (std::vector<k32u>{3, 4294967295u}));

    // The type changes back again, and the exponent form 1e3 is read as 1000. The values are exact
    // in binary, so plain equality holds.
    ASSERT_EQ(RoOptionList_ParseList64f("0.5,x,-1.25,1e3,2", list.list), kOK);
    EXPECT_EQ(kArrayList_ItemType(list.list), kTypeOf(k64f));
    EXPECT_EQ(Items<k64f>(list.list), (std::vector<k64f>{0.5, -1.25, 1000.0, 2.0}));
}

TEST(RoOptionList, ListParserReturnsTheStatusOfAListThatCannotGrow)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    {
        List list(kTypeOf(k32s), alloc);
        // Set after the list is constructed, so that the first request refused is the one made
        // while parsing.
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY), kOK);

        EXPECT_EQ(RoOptionList_ParseList32s("1,2,3", list.list), kERROR_MEMORY);
        // Lifts the failure before the list is destroyed. The inner block makes the list go before
        // the allocator it came from.
        kTestAlloc_FailGetAfter(alloc, -1, kOK);
    }
    kObject_Destroy(alloc);
}

TEST(RoOptionList, ArrayParsersCopyAtMostTheCapacity)
{
    k32u values[8] = {};
    // No case here can yield 99, so a count that was not written would show.
    kSize count = 99;

    ASSERT_EQ(RoOptionList_Parse32u("1,2,3,4,5", values, 4, &count), kOK);
    EXPECT_EQ(count, 4u);
    // The fifth value is dropped while the status stays kOK, and the entries past the capacity of
    // 4 keep their zeros.
    EXPECT_EQ(std::vector<k32u>(values, values + 8), (std::vector<k32u>{1, 2, 3, 4, 0, 0, 0, 0}));

    ASSERT_EQ(RoOptionList_Parse32u("7,,8", values, 8, &count), kOK);
    EXPECT_EQ(count, 2u);

    k32s signedValues[2] = {};
    // The capacity counts values read, not pieces: "x" takes no slot, -2 becomes the second value
    // and -3 no longer fits.
    ASSERT_EQ(RoOptionList_Parse32s("-1,x,-2,-3", signedValues, 2, &count), kOK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(signedValues[0], -1);
    EXPECT_EQ(signedValues[1], -2);

    k64f doubles[1] = {};
    // Empty text is not an error; it has to overwrite the count of 2 left by the call before.
    ASSERT_EQ(RoOptionList_Parse64f("", doubles, 1, &count), kOK);
    EXPECT_EQ(count, 0u);
}

TEST(RoOptionList, PieceReaderRefusesAnEmptyPieceAndReadsTheLeadingNumberOfTheRest)
{
    k32s value = 42;
    // The length decides, not the text: a length of 0 is refused although a 5 stands there, and
    // the value keeps its 42.
    EXPECT_EQ(RoOptionList_ParseHelper32s("5", 0, &value), kERROR_PARAMETER);
    EXPECT_EQ(value, 42);

    // The piece "12" of the list "12,5": the reader sees the rest of the list too.
    EXPECT_EQ(RoOptionList_ParseHelper32s("12,5", 2, &value), kOK);
    EXPECT_EQ(value, 12);

    k64f real = 0;
    EXPECT_EQ(RoOptionList_ParseHelper64f("2.5,1", 3, &real), kOK);
    EXPECT_EQ(real, 2.5);

    k32u unsignedValue = 0;
    // The test asks for a failure without fixing which status it is.
    EXPECT_NE(RoOptionList_ParseHelper32u("x,1", 1, &unsignedValue), kOK);
}

TEST(RoOptionList, FormattersJoinPiecesAndStopAtTheFirstPieceThatDoesNotFit)
{
    const k32u unsignedValues[] = {1, 22, 333};
    const k32s signedValues[] = {-1, 0, 2147483647};
    const k64f doubles[] = {0.5, -2.0};
    // Written with six decimals, 1e300 takes 301 digits, a point and 6 more digits: 308
    // characters.
    const k64f huge[] = {1.0, 1e300};
    // A source is written as its two numbers joined by a dash, so this pair gives "1-0,2-1": 7
    // characters, needing a capacity of 8.
    const RoOutputCompositeSource sources[] = {{1, 0}, {2, 1}};

    // The capacity includes the terminator: "1,22,333" has 8 characters and needs 9. With 8, the
    // last piece is left out together with its comma, and the text before it stays terminated and
    // readable.
    const struct
    {
        const char* what;
        std::function<kStatus(kChar*, kSize)> format;
        kSize capacity;
        kStatus status;
        const char* text;
    } cases[] = {
        {"unsigned, exact fit", [&](kChar* t, kSize c) { return RoOptionList_Format32u(unsignedValues, 3, t, c); }, 9, kOK, "1,22,333"},
        {"unsigned, one short", [&](kChar* t, kSize c) { return RoOptionList_Format32u(unsignedValues, 3, t, c); }, 8, kERROR_PARAMETER, "1,22"},
        {"unsigned, first piece too long", [&](kChar* t, kSize c) { return RoOptionList_Format32u(unsignedValues + 2, 1, t, c); }, 3, kERROR_PARAMETER, ""},
        {"no values", [&](kChar* t, kSize c) { return RoOptionList_Format32u(unsignedValues, 0, t, c); }, 1, kOK, ""},
        {"signed", [&](kChar* t, kSize c) { return RoOptionList_Format32s(signedValues, 3, t, c); }, 64, kOK, "-1,0,2147483647"},
        {"doubles", [&](kChar* t, kSize c) { return RoOptionList_Format64f(doubles, 2, t, c); }, 64, kOK, "0.500000,-2.000000"},
        // A number longer than a piece's 64 characters is refused rather than written cut.
        {"double too long for a piece", [&](kChar* t, kSize c) { return RoOptionList_Format64f(huge, 2, t, c); }, 1024, kERROR_PARAMETER, "1.000000"},
        {"composite sources", [&](kChar* t, kSize c) { return RoOptionList_FormatOutputCompositeSource(sources, 2, t, c); }, 64, kOK, "1-0,2-1"},
        {"composite sources, one short", [&](kChar* t, kSize c) { return RoOptionList_FormatOutputCompositeSource(sources, 2, t, c); }, 7, kERROR_PARAMETER, "1-0"},
    };

    for (const auto& c : cases)
    {
        // One character more than the formatter is told of; it has to keep its '#' afterwards.
        std::vector<kChar> text(c.capacity + 1, '#');

        EXPECT_EQ(c.format(text.data(), c.capacity), c.status) << c.what;
        EXPECT_STREQ(text.data(), c.text) << c.what;
        EXPECT_EQ(text[c.capacity], '#') << c.what << ": wrote past the capacity";
    }
}

TEST(RoOptionList, FormatterWithoutRoomWritesNothing)
{
    const k32u values[] = {1};
    kChar text[1] = {'#'};

    // With a capacity of 0 there is no room even for the terminator, so the buffer is left alone.
    // With some capacity, a refused first piece leaves an empty string.
    EXPECT_EQ(RoOptionList_Format32u(values, 1, text, 0), kERROR_PARAMETER);
    EXPECT_EQ(text[0], '#');
}

TEST(RoOptionList, StringFormatterReplacesTheStringsText)
{
    const k32u values[] = {1, 22, 333, 4294967295u};
    kString str = kNULL;
    ASSERT_EQ(kString_Construct(&str, "old text", kNULL), kOK);

    EXPECT_EQ(RoOptionList_Format32uString(values, 4, str), kOK);
    EXPECT_STREQ(kString_Chars(str), "1,22,333,4294967295");

    // Formatting no values has to clear the text of the call before.
    EXPECT_EQ(RoOptionList_Format32uString(values, 0, str), kOK);
    EXPECT_STREQ(kString_Chars(str), "");

    kObject_Destroy(str);
}

TEST(RoOptionList, ChecksAnswerExactlyOneOrZero)
{
    // The count limits the search: with a count of 2 the third option is not found.
    const k32u unsignedOptions[] = {0, 5, 4294967295u};
    const k32s signedOptions[] = {-1, 3};
    const k64f doubles[] = {0.0, 2.5};
    // NaN compares unequal to itself, so even an option list holding it gives no match.
    const k64f withNan[] = {std::nan("")};
    const RoDataStream streams[] = {{RO_DATA_STEP_PROFILE, 0}, {RO_DATA_STEP_SURFACE, 1}};

    // Results are compared with 1 and 0 themselves, so another non-zero answer would fail. The
    // size cases catch a cut to 32 bits: 4294967296 would become 0 and 4294967301 would become 5,
    // and both of those are in the list.
    const struct
    {
        const char* what;
        kBool result;
        kBool expected;
    } cases[] = {
        {"unsigned present", RoOptionList_Check32u(unsignedOptions, 3, 5), 1},
        {"unsigned absent", RoOptionList_Check32u(unsignedOptions, 3, 6), 0},
        {"unsigned beyond the count", RoOptionList_Check32u(unsignedOptions, 2, 4294967295u), 0},
        {"unsigned in an empty list", RoOptionList_Check32u(unsignedOptions, 0, 0), 0},
        {"signed present", RoOptionList_Check32s(signedOptions, 2, -1), 1},
        {"signed absent", RoOptionList_Check32s(signedOptions, 2, 1), 0},
        {"size present", RoOptionList_CheckSize(unsignedOptions, 3, 4294967295ull), 1},
        {"size 2^32 against 0", RoOptionList_CheckSize(unsignedOptions, 1, 4294967296ull), 0},
        {"size 2^32 + 5 against 5", RoOptionList_CheckSize(unsignedOptions, 2, 4294967301ull), 0},
        {"double present", RoOptionList_Check64f(doubles, 2, 2.5), 1},
        {"double -0.0 matches 0.0", RoOptionList_Check64f(doubles, 2, -0.0), 1},
        {"double NaN never matches", RoOptionList_Check64f(withNan, 1, std::nan("")), 0},
        {"stream with step and id equal", RoOptionList_CheckDataStream(streams, 2, {RO_DATA_STEP_SURFACE, 1}), 1},
        {"stream with another id", RoOptionList_CheckDataStream(streams, 2, {RO_DATA_STEP_SURFACE, 0}), 0},
        {"stream with another step", RoOptionList_CheckDataStream(streams, 2, {RO_DATA_STEP_PROFILE, 1}), 0},
    };

    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(RoUtils, DataStreamIdentifierNeedsThreeNumbersOrMinusOne)
{
    // Values that no successful case yields, so a failed call that wrote to its output is noticed.
    const RoDataStreamId untouched = {7, 7, 7};
    // "-1" alone stands for an identifier of three -1s, but "-1-2-3" reads as 1, 2, 3. A part that
    // is no number can be passed over, as in "1-x-2-3", and a fourth number is ignored.
    const struct
    {
        const char* text;
        kSize length; // the piece's length; the text may run on past it
        kStatus status;
        RoDataStreamId value;
    } cases[] = {
        {"-1", 2, kOK, {-1, -1, -1}},
        {"12", 2, kERROR_MALFORMED, untouched},
        {"1-2-3", 5, kOK, {1, 2, 3}},
        {"1-2", 3, kERROR_MALFORMED, untouched},
        {"1-x-2-3", 7, kOK, {1, 2, 3}},
        {"1-2-3-4", 7, kOK, {1, 2, 3}},
        {"-1-2-3", 6, kOK, {1, 2, 3}},
        {"", 0, kERROR_PARAMETER, untouched},
        {"1-2-", 4, kERROR_MALFORMED, untouched},
        {"1-2--3", 6, kERROR_MALFORMED, untouched},
        {"3-4-5x", 6, kOK, {3, 4, 5}},
        // Pieces of longer lists: the next piece lends no numbers.
        {"-1,5", 2, kOK, {-1, -1, -1}},
        {"1-2,3-4-5", 3, kERROR_MALFORMED, untouched},
        {"5,1-2-3", 1, kERROR_MALFORMED, untouched},
        {"1-2-3,4", 5, kOK, {1, 2, 3}},
    };

    for (const auto& c : cases)
    {
        RoDataStreamId value = untouched;

        EXPECT_EQ(RoUtils_ParseHelperDataStreamId(c.text, c.length, &value), c.status) << c.text;
        EXPECT_EQ(value.step, c.value.step) << c.text;
        EXPECT_EQ(value.id, c.value.id) << c.text;
        EXPECT_EQ(value.source, c.value.source) << c.text;
    }

    // Long pieces: a number takes leading zeros, and what follows a number is not read.
    for (const std::string& padded : {"1-2-" + std::string(70, '0') + "3", "1-2-3" + std::string(70, ' ')})
    {
        RoDataStreamId value = untouched;
        EXPECT_EQ(RoUtils_ParseHelperDataStreamId(padded.c_str(), padded.size(), &value), kOK) << padded;
        EXPECT_EQ(value.step, 1) << padded;
        EXPECT_EQ(value.id, 2) << padded;
        EXPECT_EQ(value.source, 3) << padded;
    }
}

TEST(RoUtils, FuzzyEquivalenceIsAStrictBoundOfTheDecimals)
{
    // The bound is 10 to the power of minus the precision, and the difference must be below it.
    // With precision 1, 1.0 and 1.05 differ by 0.05 and match, while 0.0 and 0.1 differ by the
    // whole bound and do not. Comparisons with NaN are false, so it does not match even itself.
    const k64f nan = std::nan("");
    const struct
    {
        k64f first, second;
        k8u precision;
        kBool expected;
    } cases[] = {
        {1.0, 1.05, 1, 1},   {0.0, 0.1, 1, 0},    {0.0, 0.999, 0, 1}, {0.0, 1.0, 0, 0},
        {5.0, 5.0, 10, 1},   {-1.0, -1.004, 2, 1}, {nan, nan, 3, 0},
        {nan, 1.0, 0, 0},    {1.0, nan, 0, 0},
    };

    // The plus sign turns the k8u precision into an int, so a failure prints a number and not a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(RoUtils_FuzzyEquivalence(c.first, c.second, c.precision), c.expected)
            << c.first << " " << c.second << " " << +c.precision;
}
