// Text helpers of the logger: positional-marker stripping and the one-line form of an entry.
#include <RoApi/Logging/Logging.h>

#include <gtest/gtest.h>

#include <string>

// A marker is "%", digits and "$" with nothing between them; the digits and the "$" go and the "%"
// stays, so "%12$-5s|" becomes "%-5s|". A "%" that starts no marker is copied as it is.
TEST(RoLogging, StripsPositionalMarkers)
{
    const struct
    {
        const char* format;
        const char* stripped;
    } table[] = {
        {"%1$s and %2$d", "%s and %d"},
        {"%12$-5s|", "%-5s|"},
        {"%5d", "%5d"},           // a field width stays
        {"%1d$", "%1d$"},         // digits not followed by "$" right away stay
        {"%$d", "%$d"},           // "$" without digits stays
        {"ends in %", "ends in %"},
        {"%%1$d", "%%d"},         // the second "%" starts a marker of its own
        {"100%% %3$s", "100%% %s"},
        {"no markers", "no markers"},
        {"", ""},
    };
    for (const auto& row : table)
    {
        // Filled beforehand so that a call that writes nothing fails, also in the row where the
        // result is empty.
        char buffer[64] = "unchanged";
        EXPECT_EQ(Ro::Logging::StripPositionalParameters(row.format, buffer, sizeof(buffer)), kOK) << row.format;
        EXPECT_STREQ(buffer, row.stripped) << row.format;
    }
}

// The capacity must cover the stripped text and its zero, not the longer input: "%1$s and %2$d"
// has 13 characters but needs only 10 bytes.
TEST(RoLogging, StripNeedsRoomForTheTerminatingZero)
{
    const struct
    {
        const char* format;
        kSize capacity;
        kStatus status;
    } table[] = {
        {"%1$s and %2$d", 9, kERROR_STATE}, // "%s and %d" is 9 characters
        {"%1$s and %2$d", 10, kOK},
        {"ab%", 3, kERROR_STATE},           // the copy up to "%" fits exactly, the zero does not
        {"ab%", 4, kOK},
        {"ab%1$", 3, kERROR_STATE},
        {"ab%1$", 4, kOK},
        {"abc", 3, kERROR_STATE},
        {"", 1, kOK},
        {"", 0, kERROR_STATE},
    };
    for (const auto& row : table)
    {
        // Larger than any capacity in the table.
        std::string buffer(16, '#');
        EXPECT_EQ(Ro::Logging::StripPositionalParameters(row.format, buffer.data(), row.capacity), row.status)
            << row.format << " in " << row.capacity;
        // A refused call must leave an empty string and not a partial copy. With capacity 0 there
        // is no byte it may write, so that row is left out.
        if (row.status != kOK && row.capacity > 0)
        {
            EXPECT_EQ(buffer[0], 0) << row.format;
        }
    }
    char buffer[8];
    EXPECT_EQ(Ro::Logging::StripPositionalParameters(kNULL, buffer, sizeof(buffer)), kERROR_PARAMETER);
}

// Bit 0x1 gives Wrn and 0x2 Err, with Wrn winning when both are set, and Inf is used for neither.
// Bit 0x10 turns App into Plt. The upper 32 bits follow in hex when they are not zero, so
// 0xABCD000000000010 shows 0xABCD0000. Options of 0 drop this label altogether, but any other
// value brings it in, even 0x4, which selects nothing. An empty function is treated like a null
// one.
TEST(RoLogging, FormatsTheOneLineFormOfAnEntry)
{
    // Counts microseconds since 1970; the last three digits, 456, are cut off and not shown.
    const kDateTime time = 1714571107123456; // 2024-05-01 13:45:07.123 UTC
    const struct
    {
        k64u options;
        const char* function;
        const char* expected;
    } table[] = {
        {0, kNULL, "[2024-05-01 13:45:07.123] text"},
        {0, "", "[2024-05-01 13:45:07.123] text"},
        {0, "Fn", "[2024-05-01 13:45:07.123] Fn: text"},
        {0x3, kNULL, "[2024-05-01 13:45:07.123] Wrn App: text"}, // warning before error
        {0x12, kNULL, "[2024-05-01 13:45:07.123] Err Plt: text"},
        {0x10, "", "[2024-05-01 13:45:07.123] Inf Plt: text"},
        {0x11, "Fn", "[2024-05-01 13:45:07.123] Wrn Plt.Fn: text"},
        {0x4, "Fn", "[2024-05-01 13:45:07.123] Inf App.Fn: text"},
        {0x100000000, kNULL, "[2024-05-01 13:45:07.123] Inf App (0x1): text"},
        {0x8000000000000002, "Fn", "[2024-05-01 13:45:07.123] Err App.Fn (0x80000000): text"},
        {0xABCD000000000010, kNULL, "[2024-05-01 13:45:07.123] Inf Plt (0xABCD0000): text"},
    };
    for (const auto& row : table)
    {
        char buffer[128] = "";
        EXPECT_EQ(Ro::Logging::FormatLogBuffer(time, row.options, row.function, "text", buffer, sizeof(buffer)), kOK);
        EXPECT_STREQ(buffer, row.expected) << std::hex << row.options;
    }
}

// Unlike the stripping above, a short buffer is no error here: 12 bytes hold the first 11
// characters and the zero, and the call still succeeds.
TEST(RoLogging, OneLineFormIsCutToTheBuffer)
{
    char buffer[12] = "";

    EXPECT_EQ(Ro::Logging::FormatLogBuffer(0, 0x2, "Fn", "text", buffer, sizeof(buffer)), kOK);
    EXPECT_STREQ(buffer, "[1970-01-01");
}

TEST(RoLogging, OneLineFormRefusesWhatItCannotWrite)
{
    char buffer[64] = "";

    // This time lies hundreds of thousands of years ahead, so it must be refused and not written
    // as a wrong date.
    EXPECT_EQ(Ro::Logging::FormatLogBuffer(INT64_MAX, 0, kNULL, "text", buffer, sizeof(buffer)), kERROR_PARAMETER);
    EXPECT_EQ(Ro::Logging::FormatLogBuffer(0, 0, kNULL, "text", kNULL, 64), kERROR_PARAMETER);
}
