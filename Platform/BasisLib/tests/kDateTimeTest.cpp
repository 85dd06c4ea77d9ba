// Date-time text of the platform library.
#include <Basis/Basis.h>
#include <Basis/Utils/kDateTime.h>

#include <gtest/gtest.h>

// Checks how kDateTime_Format writes a signed count of microseconds from 1970-01-01 UTC as text.
// Format 1 stops at the seconds and format 2 adds milliseconds, while the neighbouring numbers 0
// and 3 are refused. Table rows start from a buffer holding "unchanged", so a call that reports
// success without writing still fails the text comparison.
TEST(kDateTime, FormatsTheLogFormInUtcWithMilliseconds)
{
    // Negative counts round down to the earlier millisecond: -1 is one microsecond before the
    // epoch and gives 23:59:59.999 of the previous day, not 00:00:00.000.
    const struct
    {
        kDateTime dateTime;
        const char* text;
    } table[] = {
        {0, "1970-01-01 00:00:00.000"},
        {1714571107123456, "2024-05-01 13:45:07.123"},
        {1714571107999999, "2024-05-01 13:45:07.999"}, // milliseconds are cut, not rounded
        {-1, "1969-12-31 23:59:59.999"},
        {253402300799000000, "9999-12-31 23:59:59.000"},
        {-62135596800000000, "0001-01-01 00:00:00.000"},
    };
    for (const auto& row : table)
    {
        char text[64] = "unchanged";
        EXPECT_EQ(kDateTime_Format(row.dateTime, 2, text, sizeof(text)), kOK) << row.dateTime;
        EXPECT_STREQ(text, row.text);
    }
}

TEST(kDateTime, FormatsSecondsFormWithoutMilliseconds)
{
    const struct
    {
        kDateTime dateTime;
        const char* text;
    } table[] = {
        {0, "1970-01-01 00:00:00"},
        {1714571107999999, "2024-05-01 13:45:07"},
        {-1, "1969-12-31 23:59:59"},
    };
    for (const auto& row : table)
    {
        char text[64] = "unchanged";
        EXPECT_EQ(kDateTime_Format(row.dateTime, 1, text, sizeof(text)), kOK) << row.dateTime;
        EXPECT_STREQ(text, row.text);
    }
}

TEST(kDateTime, RefusesWhatItCannotWrite)
{
    char text[64] = "";
    EXPECT_EQ(kDateTime_Format(0, 0, text, sizeof(text)), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(kDateTime_Format(0, 3, text, sizeof(text)), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(kDateTime_Format(0, 2, kNULL, 64), kERROR_PARAMETER);
    // This is the first microsecond after 9999-12-31 23:59:59.999999; the count below on the next
    // line is likewise one microsecond before year 1.
    EXPECT_EQ(kDateTime_Format(253402300800000000, 2, text, sizeof(text)), kERROR_PARAMETER); // year 10000
    EXPECT_EQ(kDateTime_Format(-62135596800000001, 2, text, sizeof(text)), kERROR_PARAMETER); // year 0
}

TEST(kDateTime, CutsToTheCapacity)
{
    // Eleven bytes hold ten characters and the terminator, so the date part survives and remains a
    // valid string although the result is kERROR_INCOMPLETE.
    char text[11] = "";
    EXPECT_EQ(kDateTime_Format(0, 2, text, sizeof(text)), kERROR_INCOMPLETE);
    EXPECT_STREQ(text, "1970-01-01");

    // The full form has 23 characters, so 24 bytes are the smallest capacity that succeeds.
    char exact[24] = "";
    EXPECT_EQ(kDateTime_Format(0, 2, exact, sizeof(exact)), kOK);
}
