// The number parsers: the leading number of a longer text, signs and spaces, range limits, and texts
// that start with no number.
#include <Basis/Utils/kParse.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

TEST(kParse, SignedReadsTheLeadingDecimalNumber)
{
    // Spaces and tabs before the number are skipped, a newline is not. The base is always ten:
    // "0x10" stops at the x and gives 0, "010" gives 10. One past either 32-bit limit is an error,
    // not a clamped value.
    const struct
    {
        const char* text;
        kStatus status;
        k32s value; // 99 when not written
    } cases[] = {
        {"12,5", kOK, 12},          {"-7", kOK, -7},          {"+7x", kOK, 7},
        {"  \t42", kOK, 42},        {"0x10", kOK, 0},         {"010", kOK, 10},
        {"2147483647", kOK, 2147483647}, {"-2147483648", kOK, -2147483648},
        {"2147483648", kERROR_FORMAT, 99}, {"-2147483649", kERROR_FORMAT, 99},
        {"", kERROR_FORMAT, 99},    {"x1", kERROR_FORMAT, 99}, {"-", kERROR_FORMAT, 99},
        {"+-1", kERROR_FORMAT, 99}, {",1", kERROR_FORMAT, 99}, {"\n1", kERROR_FORMAT, 99},
    };

    for (const auto& c : cases)
    {
        // No text in the table parses to 99, so finding it afterwards proves that a failed parse
        // left the output alone.
        k32s value = 99;
        EXPECT_EQ(k32s_Parse(&value, c.text), c.status) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
}

TEST(kParse, UnsignedRefusesAMinusSignAndValuesPast32Bits)
{
    // "-1" has to be refused explicitly: the C library's strtoul would accept the sign and wrap
    // the value around. 4294967295 is the largest value that fits, and the next one is an error.
    const struct
    {
        const char* text;
        kStatus status;
        k32u value;
    } cases[] = {
        {"4294967295,1", kOK, 4294967295u}, {"+3", kOK, 3},           {" 0", kOK, 0},
        {"4294967296", kERROR_FORMAT, 99},  {"-1", kERROR_FORMAT, 99}, {"a", kERROR_FORMAT, 99},
    };

    for (const auto& c : cases)
    {
        k32u value = 99;
        EXPECT_EQ(k32u_Parse(&value, c.text), c.status) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
}

TEST(kParse, DoubleReadsDecimalAndExponentFormsWhateverTheLocale)
{
    // A locale whose decimal separator is a comma must not change what is read.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    // "1,5" must stop at the comma and give 1.0 even where the comma is the decimal separator.
    // "1e999" is too large for a double and is refused instead of becoming infinity, while the
    // largest finite double still passes.
    const struct
    {
        const char* text;
        kStatus status;
        k64f value;
    } cases[] = {
        {"0.5,1", kOK, 0.5},        {"-1.25e2x", kOK, -125.0},  {"+.5", kOK, 0.5},
        {"-1.7976931348623157e308", kOK, -1.7976931348623157e308}, {"1e999", kERROR_FORMAT, 99},
        {"e5", kERROR_FORMAT, 99},  {"", kERROR_FORMAT, 99},     {"1,5", kOK, 1.0},
        {"+1.5E+2,4", kOK, 150.0},  {"2.5e-1 3", kOK, 0.25},
    };

    for (const auto& c : cases)
    {
        k64f value = 99;
        EXPECT_EQ(k64f_Parse(&value, c.text), c.status) << "'" << c.text << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }

    // NaN is unequal to itself, so it cannot be a row of the table above. Infinity is accepted
    // when it is spelled out, unlike a number that overflows.
    k64f value = 0;
    EXPECT_EQ(k64f_Parse(&value, "nan"), kOK);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(k64f_Parse(&value, "-inf"), kOK);
    EXPECT_EQ(value, -INFINITY);

    // setlocale returns null if the locale is not installed; nothing was changed then. Otherwise
    // later tests get back the "C" form, which every C program starts with.
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(kParse, NullArgumentsAreRefused)
{
    k32s value = 0;
    EXPECT_EQ(k32s_Parse(&value, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(k32s_Parse(kNULL, "1"), kERROR_PARAMETER);
}

TEST(kParse, FormatWritesGeneralOrFixedFormsWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    const struct
    {
        k64f value;
        // Significant digits in the general form, digits after the point in the fixed form: 1/3
        // gives 0.3333333333 with 10 general digits and 0.333 with 3 fixed ones.
        k32s digits;
        kBool fixed;
        const char* text;
    } cases[] = {
        {5.0, 10, kFALSE, "5"},
        {0.1, 10, kFALSE, "0.1"},
        {-2.5, 10, kFALSE, "-2.5"},
        {1.0 / 3, 10, kFALSE, "0.3333333333"},
        {12345.678, 10, kFALSE, "12345.678"},
        {123456789012.0, 10, kFALSE, "1.23456789e+11"},
        {0.00001, 10, kFALSE, "1e-05"},
        {123.0, 0, kFALSE, "1e+02"},
        {2.75, 1, kTRUE, "2.8"},
        {1.0 / 3, 3, kTRUE, "0.333"},
        {5.0, 2, kTRUE, "5.00"},
        {INFINITY, 10, kFALSE, "inf"},
        {-INFINITY, 10, kFALSE, "-inf"},
        {NAN, 10, kFALSE, "nan"},
    };
    // The general form drops trailing zeros and uses an exponent when the digits do not suffice:
    // 123456789012 rounded to ten digits is 1.234567890e+11, written 1.23456789e+11. Zero digits
    // count as one, so 123 becomes 1e+02.
    for (const auto& c : cases)
    {
        kChar text[32] = "x";
        EXPECT_EQ(xkStrFormat64f(c.value, text, sizeof(text), c.digits, c.fixed), kOK) << c.text;
        EXPECT_STREQ(text, c.text);
    }

    std::setlocale(LC_NUMERIC, previous);
}

TEST(kParse, FormatCutsLongTextsAndRefusesBadArguments)
{
    // Room for three characters and the terminator, so "12345" is cut to "123".
    kChar text[4];

    EXPECT_EQ(xkStrFormat64f(12345.0, text, sizeof(text), 10, kFALSE), kERROR_INCOMPLETE);
    EXPECT_STREQ(text, "123");
    // The full text would have 301 digits before the point and 100 after it. The call must report
    // the cut, not refuse the precision: 100 is still accepted, 101 below is not.
    EXPECT_EQ(xkStrFormat64f(1e300, text, sizeof(text), 100, kTRUE), kERROR_INCOMPLETE);
    EXPECT_EQ(xkStrFormat64f(1.0, kNULL, 8, 10, kFALSE), kERROR_PARAMETER);
    EXPECT_EQ(xkStrFormat64f(1.0, text, 0, 10, kFALSE), kERROR_PARAMETER);
    EXPECT_EQ(xkStrFormat64f(1.0, text, sizeof(text), -1, kFALSE), kERROR_PARAMETER);
    EXPECT_EQ(xkStrFormat64f(1.0, text, sizeof(text), 101, kFALSE), kERROR_PARAMETER);
}

TEST(kParse, FormatWritesA32BitIntegerInDecimal)
{
    struct Case
    {
        k32s value;
        // Passed in place of the real buffer size, so it must not exceed the 16 characters of
        // text. It includes the terminator: "7" just fits into 2, while 12345 in 4 leaves "123".
        kSize capacity;
        const char* text;
        kStatus status;
    } cases[] = {
        {42, 16, "42", kOK},
        {-2147483647 - 1, 16, "-2147483648", kOK},
        {12345, 4, "123", kERROR_INCOMPLETE},
        {7, 2, "7", kOK},
    };
    for (const Case& c : cases)
    {
        // The filler exposes a missing terminator: writing only the digit 7 would leave "7zz".
        kChar text[16] = "zzz";
        EXPECT_EQ(k32s_Format(c.value, text, c.capacity), c.status) << c.value;
        EXPECT_STREQ(text, c.text);
    }
    kChar text[4];
    EXPECT_EQ(k32s_Format(1, kNULL, 4), kERROR_PARAMETER);
    EXPECT_EQ(k32s_Format(1, text, 0), kERROR_PARAMETER);
}
