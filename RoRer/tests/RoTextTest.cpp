// The check of texts that callers give the configuration's setters.
#include <RoRer/RoText.h>

#include <gtest/gtest.h>

#include <string>

// The cases come in pairs around each limit. ED 9F BF is U+D7FF and passes, ED A0 80 is U+D800 and
// does not; F4 8F BF BF is U+10FFFF, F4 90 80 80 one more. Overlong forms are refused even for
// harmless characters: C1 A1 would decode to 0x61, the letter a.
TEST(RoText, TakesUtf8TextsXmlCanHoldAndRefusesEveryOther)
{
    const struct
    {
        const char* what;
        // Some literals are split in two because a hex escape takes in every hex digit that
        // follows: "\xE2a" would be read as one escape, not as a byte and the letter a.
        std::string text;
        kStatus status;
    } cases[] = {
        {"empty", "", kOK},
        {"ASCII with tab, line feed, carriage return and delete", "a\tb\r\nc\x7f", kOK},
        {"two-byte sequence", "Caf\xC3\xA9", kOK},
        {"two-byte sequence between ASCII", "x\xC3\x97y", kOK},
        {"three-byte sequence", "\xE2\x82\xAC", kOK},
        {"the last character before the surrogates", "\xED\x9F\xBF", kOK},
        {"the first character after the surrogates", "\xEE\x80\x80", kOK},
        {"four-byte sequence", "\xF0\x9F\x98\x80", kOK},
        {"the last character", "\xF4\x8F\xBF\xBF", kOK},
        {"a control character", "a\x1b", kERROR_PARAMETER},
        {"the last character before U+FFFE", "\xEF\xBF\xBD", kOK},
        {"U+FFFE, no XML character", "a\xEF\xBF\xBE", kERROR_PARAMETER},
        {"U+FFFF, no XML character", "\xEF\xBF\xBF" "b", kERROR_PARAMETER},
        {"a Latin-1 byte", "Caf\xE9", kERROR_PARAMETER},
        {"a Latin-1 byte before ASCII", "\xE9t\xE9", kERROR_PARAMETER},
        {"a continuation byte first", "\x80", kERROR_PARAMETER},
        {"a sequence cut by the end", "\xC3", kERROR_PARAMETER},
        {"a three-byte sequence cut by the end", "\xE2\x82", kERROR_PARAMETER},
        {"a sequence cut by ASCII", "\xE2" "a\xAC", kERROR_PARAMETER},
        {"an overlong two-byte form", "\xC0\xAF", kERROR_PARAMETER},
        {"an overlong two-byte form of a letter", "\xC1\xA1", kERROR_PARAMETER},
        {"an overlong three-byte form", "\xE0\x80\xAF", kERROR_PARAMETER},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", kERROR_PARAMETER},
        {"a surrogate", "\xED\xA0\x80", kERROR_PARAMETER},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kERROR_PARAMETER},
        {"a lead byte above F4", "\xF5\x80\x80\x80", kERROR_PARAMETER},
        {"FF", "\xFF", kERROR_PARAMETER},
    };

    // The text is passed without a length, so in the cases cut by the end it is the terminating
    // zero that meets the check where a continuation byte is due.
    for (const auto& c : cases)
        EXPECT_EQ(RoText_Check(c.text.c_str()), c.status) << c.what;
    // Kept out of the table, since a std::string cannot hold a null text.
    EXPECT_EQ(RoText_Check(nullptr), kOK) << "a null text counts as empty";
}
