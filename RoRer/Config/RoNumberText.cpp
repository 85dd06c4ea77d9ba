/*
 * Turns an array of k64f values into comma-separated text that loses nothing when parsed again.
 * Each value is first written with six decimals and read back; if the result is not the same
 * number bit for bit, the shortest exact form is used in its place.
 */
#include <RoRer/Config/RoNumberText.h>

#include <Basis/Utils/kParse.h>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace
{
bool ReadsBackAs(const std::string& text, k64f value)
{
    k64f read = 0;
    // Comparing bytes tells -0.0 from 0.0, which == would not, and lets a NaN match itself when
    // its bits are the same.
    return kSuccess(k64f_Parse(&read, text.c_str())) && std::memcmp(&read, &value, sizeof(read)) == 0;
}

// 0.5 becomes "0.500000", which reads back exactly and is kept. 1e-7 becomes "0.000000", which
// reads back as 0, so "1e-07" is appended.
void Append(std::string& text, k64f value)
{
    // The first call only measures, as the length varies widely: 1e300 takes 308 characters in
    // this form.
    const int length = std::snprintf(nullptr, 0, "%lf", value);
    std::string fixed((kSize)length, '\0');
    // The size plus 1 leaves room for the terminator, which lands on the string's own closing
    // null.
    std::snprintf(fixed.data(), fixed.size() + 1, "%lf", value);
    if (ReadsBackAs(fixed, value))
    {
        text += fixed;
        return;
    }
    char shortest[32];
    // The longest shortest form of a k64f has 24 characters, so 32 are enough. No terminator is
    // written, hence the append up to result.ptr.
    const std::to_chars_result result = std::to_chars(shortest, shortest + sizeof(shortest), value);
    text.append(shortest, result.ptr);
}
} // namespace

namespace RoNumberText
{
// A count of 0 gives an empty string and values is not touched. The values 0.5 and 1e-7 give
// "0.500000,1e-07", with no comma at either end.
std::string List(const k64f* values, kSize count)
{
    std::string text;
    for (kSize i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        Append(text, values[i]);
    }
    return text;
}
} // namespace RoNumberText
