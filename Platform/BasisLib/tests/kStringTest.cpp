// kString: edits, formatting, splitting, and texts taken from the string itself.
#include <Basis/Data/kString.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Ties a kString to a scope, so that a test that leaves early through an ASSERT still destroys it.
// The conversion operator lets it stand wherever the library takes a kString.
struct String
{
    kString handle = kNULL;

    // Without a text the string starts out empty, not null, as the first check of
    // EditsKeepTheTextTerminated shows.
    explicit String(const char* text = kNULL)
    {
        EXPECT_EQ(kString_Construct(&handle, text, kNULL), kOK);
    }
    ~String()
    {
        kObject_Destroy(handle);
    }
    operator kString() const
    {
        return handle;
    }
};

// Turns the token list into standard strings, so that a table row can be compared with a single
// EXPECT_EQ that prints both sides.
std::vector<std::string> Split(const char* text, const char* delimiters, kBool includeEmpty)
{
    String string(text);
    kArrayList tokens = kNULL;
    std::vector<std::string> result;

    EXPECT_EQ(kString_SplitEx(string, delimiters, &tokens, includeEmpty, kNULL), kOK);
    for (kSize i = 0; i < kArrayList_Count(tokens); ++i)
        result.push_back(kString_Chars(kArrayList_AsT(tokens, i, kString)));
    // The texts were copied into the result above, so the list can go before the function returns.
    kObject_Dispose(tokens);
    return result;
}
} // namespace

TEST(kString, EditsKeepTheTextTerminated)
{
    String string;
    EXPECT_STREQ(kString_Chars(string), "");

    EXPECT_EQ(kString_Set(string, "Digital"), kOK);
    EXPECT_EQ(kString_Addf(string, "%u", 12u), kOK);
    // Starts at index 2 and takes 3 characters, which cuts "abc" out of the dashes. The length is
    // then 7 + 2 + 3 = 12.
    EXPECT_EQ(kString_AddSubstring(string, "--abc--", 2, 3), kOK);
    EXPECT_STREQ(kString_Chars(string), "Digital12abc");
    EXPECT_EQ(kString_Length(string), 12u);

    EXPECT_EQ(kString_SetLength(string, 3), kOK);
    EXPECT_STREQ(kString_Chars(string), "Dig");
    EXPECT_EQ(kString_SetLength(string, 5), kOK);
    // Index 4 held the 't' of "Digital" before the cut to 3. Growing to 5 must give a zero there
    // and not bring the old character back.
    EXPECT_EQ(kString_Chars(string)[4], 0);

    EXPECT_EQ(kString_Setf(string, "%s-%d", "x", -1), kOK);
    // The format contributes one dash and the number -1 the other.
    EXPECT_TRUE(kString_Equals(string, "x--1"));
    EXPECT_EQ(kString_Clear(string), kOK);
    EXPECT_EQ(kString_Length(string), 0u);
}

TEST(kString, AddsAndSetsPartsOfItself)
{
    String string("abcdefgh");

    for (int i = 0; i < 6; ++i) // each doubling moves the characters while they are copied
        ASSERT_EQ(kString_Add(string, kString_Chars(string)), kOK);
    // Six doublings multiply the 8 characters by 2^6 = 64, giving 512.
    EXPECT_EQ(kString_Length(string), 8u * 64);
    EXPECT_EQ(std::string(kString_Chars(string), 16), "abcdefghabcdefgh");

    // The source is the tail of the string's own buffer, from index 509 of 512, so the set must
    // not overwrite or release it before the copy is done.
    ASSERT_EQ(kString_Set(string, kString_Chars(string) + kString_Length(string) - 3), kOK);
    EXPECT_STREQ(kString_Chars(string), "fgh");
}

TEST(kString, SplitsOnAnyDelimiterDroppingEmptyPiecesUnlessAsked)
{
    using Tokens = std::vector<std::string>;
    // The four commas of ",1,,2," bound five pieces, three of them empty: two remain when empty
    // ones are dropped, five when they are kept. An empty text likewise gives no piece or a single
    // empty one. In "a b;c" each character of the delimiter text separates by itself.
    const struct
    {
        const char* text;
        const char* delimiters;
        kBool includeEmpty;
        Tokens tokens;
    } table[] = {
        {"1,2,3", ",", 0, {"1", "2", "3"}},
        {",1,,2,", ",", 0, {"1", "2"}},
        {",1,,2,", ",", 1, {"", "1", "", "2", ""}},
        {"a b;c", " ;", 0, {"a", "b", "c"}},
        {"", ",", 0, {}},
        {"", ",", 1, {""}},
        {"none", ",", 0, {"none"}},
    };
    for (const auto& row : table)
        EXPECT_EQ(Split(row.text, row.delimiters, row.includeEmpty), row.tokens) << row.text;

    String string("x:y");
    kArrayList tokens = kNULL;
    ASSERT_EQ(kString_Split(string, ":", &tokens, kNULL), kOK);
    // The list holds kString objects, which is why Split can read its items with kArrayList_AsT.
    EXPECT_EQ(kArrayList_ItemType(tokens), kTypeOf(kString));
    kObject_Dispose(tokens);
}

TEST(kString, ClonesAndComparesByText)
{
    String string("same"), other("same"), different("diff");
    kString clone = kNULL;

    ASSERT_EQ(kObject_Clone(&clone, string, kNULL), kOK);
    EXPECT_STREQ(kString_Chars(clone), "same");
    EXPECT_TRUE(kObject_Equals(string, other));
    // Objects that compare equal must have equal hash codes; the clone is a separate object with
    // the same text.
    EXPECT_EQ(kObject_HashCode(string), kObject_HashCode(clone));
    EXPECT_FALSE(kObject_Equals(string, different));
    kObject_Destroy(clone);
}
