// Any text through the option-list parsers and the data stream identifier reader. Beyond not crashing:
// the list parsers always succeed, the array parser copies min(capacity, values read), formatting a
// parsed integer list and reading it back gives the same list, a formatter never writes past its
// capacity, and the identifier reader answers only kOK, kERROR_PARAMETER or kERROR_MALFORMED.
#include <RoRer/RoOptionList.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <class T>
std::vector<T> Items(kArrayList list)
{
    const T* items = kArrayList_DataT(list, T);
    return std::vector<T>(items, items + kArrayList_Count(list));
}

// Parses the text, formats the values, parses that again and expects the same values.
template <class T>
void RoundTrip(const kChar* text, kArrayList list, kStatus (*parse)(const kChar*, kArrayList),
               kStatus (*format)(const T*, kSize, kChar*, kSize))
{
    Require(parse(text, list) == kOK);
    const std::vector<T> values = Items<T>(list);

    std::vector<kChar> formatted(12 * values.size() + 1);
    Require(format(values.data(), values.size(), formatted.data(), formatted.size()) == kOK);
    Require(parse(formatted.data(), list) == kOK);
    Require(Items<T>(list) == values);

    // A formatter that runs out of room stops inside its buffer, terminated.
    kChar small[6];
    std::memset(small, '#', sizeof(small));
    const kStatus status = format(values.data(), values.size(), small, sizeof(small) - 1);
    Require(status == kOK || status == kERROR_PARAMETER);
    Require(small[sizeof(small) - 1] == '#' && std::memchr(small, '\0', sizeof(small) - 1) != nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const kChar* text = input.c_str();
    kArrayList list = kNULL;

    if (kArrayList_Construct(&list, kTypeOf(k32s), 0, kNULL) != kOK)
        return 0;

    RoundTrip<k32s>(text, list, RoOptionList_ParseList32s, RoOptionList_Format32s);
    RoundTrip<k32u>(text, list, RoOptionList_ParseList32u, RoOptionList_Format32u);
    Require(RoOptionList_ParseList64f(text, list) == kOK);

    // The array parser keeps what fits.
    Require(RoOptionList_ParseList32u(text, list) == kOK);
    k32u options[4] = {};
    kSize count = 99;
    Require(RoOptionList_Parse32u(text, options, 4, &count) == kOK);
    Require(count == std::min<kSize>(4, kArrayList_Count(list)));

    // Every comma-separated piece, and the whole text, as a data stream identifier.
    const kChar* position = text;
    for (;;)
    {
        const kChar* comma = std::strchr(position, ',');
        const kSize length = comma ? (kSize)(comma - position) : std::strlen(position);
        RoDataStreamId id = {};
        const kStatus status = RoUtils_ParseHelperDataStreamId(position, length, &id);

        Require(status == kOK || status == kERROR_PARAMETER || status == kERROR_MALFORMED);
        if (!comma)
            break;
        position = comma + 1;
    }
    RoDataStreamId id = {};
    RoUtils_ParseHelperDataStreamId(text, size, &id);

    kObject_Destroy(list);
    return 0;
}
