// The bounded text copy.
#include <Basis/Basis.h>

#include <gtest/gtest.h>

namespace
{
TEST(kStrCopy, CopiesWhatFitsAndSaysWhenTheTextWasCut)
{
    // The capacity includes the terminator: "abc" just fits into 4, while "abcd" is cut to three
    // characters and reported as incomplete.
    struct Case
    {
        const char* source;
        kSize capacity;
        const char* copied;
        kStatus status;
    } cases[] = {
        {"abc", 8, "abc", kOK},
        {"abc", 4, "abc", kOK},
        {"abcd", 4, "abc", kERROR_INCOMPLETE},
        {"", 1, "", kOK},
    };
    for (const Case& c : cases)
    {
        // Filled with other characters, so that a missing terminator shows in the comparison.
        char destination[8] = "zzzzzzz";
        EXPECT_EQ(kStrCopy(destination, c.capacity, c.source), c.status) << c.source << " " << c.capacity;
        EXPECT_STREQ(destination, c.copied);
    }
}

TEST(kStrCopy, RefusesANullTextWithError)
{
    char destination[4] = "zzz";
    EXPECT_EQ(kStrCopy(destination, sizeof(destination), kNULL), kERROR);
    // Even a refused copy leaves a terminated, empty text and not the old content.
    EXPECT_STREQ(destination, "");
    EXPECT_EQ(kStrCopy(kNULL, 4, "abc"), kERROR);
}
} // namespace
