// The bridge's JSON unit: lookups of top-level members within a text's length, the 20-level nesting
// limit, the seven escapes, and the printer's conversions read back by the lookups.
#include <RoBridge/mjson.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Nested(2, "1") gives [[1]]. Opening and closing brackets match, so when a lookup fails on such a
// value the cause is its depth and not its syntax.
std::string Nested(int depth, const std::string& inner)
{
    return std::string((size_t)depth, '[') + inner + std::string((size_t)depth, ']');
}

// The printer gets the address of a null pointer and its callback allocates the text behind it.
// The text is copied and freed here, and an empty string stands for a pointer left null.
std::string Printed(const char* format, ...)
{
    char* text = nullptr;
    va_list args;
    va_start(args, format);
    mjson_vprintf(mjson_print_dynamic_buf, &text, format, &args);
    va_end(args);
    std::string result = text ? text : "";
    free(text);
    return result;
}
} // namespace

TEST(Mjson, FindsTopLevelMembersByKind)
{
    struct Case
    {
        std::string text;
        const char* path;
        int kind;
        std::string token; // the value's text when found
    };
    // A value nested at depth 20 (the object counting as one) is read; one at 21 ends the lookup.
    std::string depth20 = "{\"deep\":" + Nested(19, "1") + ",\"key\":7}";
    // The object is level 1 and the 20 arrays are levels 2 to 21, so "key" is not found although
    // the text is valid JSON.
    std::string depth21 = "{\"deep\":" + Nested(20, "1") + ",\"key\":7}";
    // Keys are compared in their raw form, so the path for a\"b carries the backslash too. Of two
    // equal keys the first wins, and a key inside a nested object does not match. A lookup that
    // succeeds ends there: "key" is found although 30 levels of arrays follow it.
    std::vector<Case> cases = {
        {"{\"a\":1,\"b\":\"x\"}", "$.b", MJSON_TOK_STRING, "\"x\""},
        {" { \"a\" : -12.5e1 } ", "$.a", MJSON_TOK_NUMBER, "-12.5e1"},
        {"{\"a\":true}", "$.a", MJSON_TOK_TRUE, "true"},
        {"{\"a\":false}", "$.a", MJSON_TOK_FALSE, "false"},
        {"{\"a\":null}", "$.a", MJSON_TOK_NULL, "null"},
        {"{\"a\":[1,{\"b\":2}]}", "$.a", MJSON_TOK_ARRAY, "[1,{\"b\":2}]"},
        {"{\"a\":{\"b\":2}}", "$.b", MJSON_TOK_INVALID, ""},
        {"{\"a\":1,\"a\":2}", "$.a", MJSON_TOK_NUMBER, "1"},
        {"{\"ab\":1,\"a\":2}", "$.a", MJSON_TOK_NUMBER, "2"},
        {"{\"a\\\"b\":1}", "$.a\\\"b", MJSON_TOK_NUMBER, "1"},
        {depth20, "$.key", MJSON_TOK_NUMBER, "7"},
        {depth21, "$.key", MJSON_TOK_INVALID, ""},
        {"{\"key\":7," + Nested(30, "") + "}", "$.key", MJSON_TOK_NUMBER, "7"},
        {"{\"a\":1", "$.b", MJSON_TOK_INVALID, ""},
        {"{\"a\":1,}", "$.b", MJSON_TOK_INVALID, ""},
        {"{\"a\":inf}", "$.a", MJSON_TOK_INVALID, ""},
        {"{\"a\":0x10}", "$.a", MJSON_TOK_NUMBER, "0"},
        {"{\"a\":tru}", "$.a", MJSON_TOK_INVALID, ""},
        {"[1,2]", "$.a", MJSON_TOK_INVALID, ""},
        {"[1,2]", "$", MJSON_TOK_ARRAY, "[1,2]"},
        {"{\"a\":1}", "a", MJSON_TOK_INVALID, ""},
        {"", "$.a", MJSON_TOK_INVALID, ""},
    };
    for (const Case& test : cases)
    {
        const char* token = nullptr;
        int size = 0;
        int kind = mjson_find(test.text.c_str(), (int)test.text.size(), test.path, &token, &size);
        EXPECT_EQ(kind, test.kind) << test.text << " " << test.path;
        // When nothing is found, token may still be null, and building a std::string from it would
        // be undefined.
        if (kind == test.kind && kind != MJSON_TOK_INVALID)
        {
            EXPECT_EQ(std::string(token, (size_t)size), test.token) << test.text;
        }
    }
}

TEST(Mjson, NeverReadsPastTheGivenLength)
{
    // Each text is copied into a buffer of exactly its length, so a read past it is caught by the
    // address sanitizer; the lookups of cut texts fail.
    const std::string whole = "{\"a\":\"text\",\"n\":12345,\"t\":true,\"o\":{\"x\":[1,2]}}";
    // The loop stops one short of the full text, so the closing brace is missing in each round.
    // "$.zz" matches no key, which makes the lookup run on to the cut and fail there.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        std::vector<char> cut(whole.begin(), whole.begin() + (long)length);
        double number = 0;
        char text[16];
        // The results of these two calls are not checked, since they depend on where the cut
        // falls. They are here for the reads they make.
        mjson_get_number(cut.data(), (int)length, "$.n", &number);
        mjson_get_string(cut.data(), (int)length, "$.a", text, sizeof(text));
        EXPECT_EQ(mjson_find(cut.data(), (int)length, "$.zz", nullptr, nullptr), MJSON_TOK_INVALID);
    }
    // The seven bytes end in a backslash, so the second half of the escape would lie at index 7,
    // just past the buffer.
    std::vector<char> unterminated = {'{', '"', 'a', '"', ':', '"', '\\'};
    char text[16];
    EXPECT_EQ(mjson_get_string(unterminated.data(), (int)unterminated.size(), "$.a", text, sizeof(text)), -1);
}

TEST(Mjson, GetsNumbersAndOnlyNumbers)
{
    struct Case
    {
        const char* text;
        int found;
        double value;
    };
    std::vector<Case> cases = {
        {"{\"v\":42}", 1, 42.0},
        {"{\"v\":-0.5}", 1, -0.5},
        {"{\"v\":1e3}", 1, 1000.0},
        {"{\"v\":true}", 0, 0},
        {"{\"v\":\"42\"}", 0, 0},
        {"{\"v\":null}", 0, 0},
        {"{\"w\":1}", 0, 0},
    };
    for (const Case& test : cases)
    {
        // Reset for each row, so a failed lookup has to leave 0 here and not some other number.
        double value = 0;
        EXPECT_EQ(mjson_get_number(test.text, (int)strlen(test.text), "$.v", &value), test.found) << test.text;
        EXPECT_EQ(value, test.value) << test.text;
    }
}

TEST(Mjson, GetsStringsWithTheSevenEscapes)
{
    struct Case
    {
        const char* text;
        int capacity;
        int length; // -1: unreadable
        std::string value;
    };
    std::vector<Case> cases = {
        {R"({"s":"plain"})", 16, 5, "plain"},
        {R"({"s":"a\b\f\n\r\t\\\"z"})", 16, 9, "a\b\f\n\r\t\\\"z"},
        {R"({"s":""})", 16, 0, ""},
        {R"({"s":"a\/b"})", 16, -1, ""},
        {R"({"s":"\u0041"})", 16, -1, ""},
        {R"({"s":"abcd"})", 5, 4, "abcd"},
        {R"({"s":"abcde"})", 5, -1, ""},
        {R"({"s":5})", 16, -1, ""},
    };
    for (const Case& test : cases)
    {
        // The 'x' filling exposes a missing terminator, because the comparison below would then
        // run on into the filling.
        std::vector<char> buffer((size_t)test.capacity, 'x');
        int length = mjson_get_string(test.text, (int)strlen(test.text), "$.s", buffer.data(), test.capacity);
        EXPECT_EQ(length, test.length) << test.text;
        if (length >= 0)
        {
            EXPECT_EQ(std::string(buffer.data()), test.value) << test.text;
        }
    }
}

TEST(Mjson, PrintsWhatTheReaderReadsBack)
{
    // %Q quotes and escapes its argument while %s inserts it as it stands, which is why "raw"
    // reads back as a number. The smallest int is written as a subtraction because 2147483648 does
    // not fit an int.
    std::string text = Printed("{%Q:%Q,%Q:%d,%Q:%f,%Q:%s,%Q:%Q}", "s", "q\"b\\n\n\t\r\b\f", "d", -2147483647 - 1,
                               "f", DBL_MAX, "raw", "0.9", "null", (const char*)nullptr);

    char value[64];
    double number = 0;
    ASSERT_EQ(mjson_get_string(text.c_str(), (int)text.size(), "$.s", value, sizeof(value)), 10) << text;
    EXPECT_STREQ(value, "q\"b\\n\n\t\r\b\f");
    ASSERT_EQ(mjson_get_number(text.c_str(), (int)text.size(), "$.d", &number), 1);
    EXPECT_EQ(number, -2147483648.0);
    ASSERT_EQ(mjson_get_number(text.c_str(), (int)text.size(), "$.f", &number), 1);
    EXPECT_EQ(number, DBL_MAX);
    ASSERT_EQ(mjson_get_number(text.c_str(), (int)text.size(), "$.raw", &number), 1);
    EXPECT_EQ(number, 0.9);
    // A length of 0 means the null pointer was printed as an empty string. A JSON null is not a
    // string and would give -1.
    EXPECT_EQ(mjson_get_string(text.c_str(), (int)text.size(), "$.null", value, sizeof(value)), 0);
}
