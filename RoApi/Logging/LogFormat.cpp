// Text helpers of the logger: the level tag, the one-line form of an entry and positional-marker stripping.
#include <RoApi/Logging/Logging.h>
#include <Basis/Utils/kDateTime.h>

#include <cctype>

namespace
{
constexpr k32s logDateTimeFormat = 2;

const char* LevelTag(k64u options)
{
    if (options == 0)
        return "";

    const bool platform = (options & Ro::Logging::PlatformEntry) != 0;

    if (options & Ro::Logging::Warning)
        return platform ? "Wrn Plt" : "Wrn App";
    if (options & Ro::Logging::Error)
        return platform ? "Err Plt" : "Err App";
    return platform ? "Inf Plt" : "Inf App";
}

// Copies count characters when they fit in the remaining capacity.
bool Append(char*& out, kSize& remaining, const char* from, kSize count)
{
    if (count > remaining)
        return false;

    memcpy(out, from, count);
    out += count;
    remaining -= count;
    return true;
}

kStatus DoesNotFit(char* buffer, kSize capacity)
{
    if (capacity > 0)
        buffer[0] = 0;
    return kERROR_STATE;
}
} // namespace

namespace Ro
{
int Logging::FormatLogOption(k64u options, char* buffer, kSize capacity)
{
    return kStrCopy(buffer, capacity, LevelTag(options));
}

/*
 * Forms, by tag (empty only for options 0), function (absent when null or empty) and code (the upper
 * 32 option bits):
 *   "[time] message"                       no tag, no function
 *   "[time] function: message"             no tag, function
 *   "[time] tag: message"                  tag, no function, code 0
 *   "[time] tag (0xCODE): message"         tag, no function, code
 *   "[time] tag.function: message"         tag, function, code 0
 *   "[time] tag.function (0xCODE): message"
 * The text is cut to the capacity; the result is kOK once tag and time are made.
 */
int Logging::FormatLogBuffer(k64s dateTime, k64u options, const char* function, const char* message, char* buffer,
                             kSize capacity)
{
    if (buffer == kNULL)
        return kERROR_PARAMETER;

    char tag[TagCapacity];
    char time[TagCapacity];
    const bool hasFunction = function != kNULL && function[0] != 0;
    const k32u code = (k32u)(options >> 32);
    const char* text = message ? message : "";

    kCheck(FormatLogOption(options, tag, sizeof(tag)));
    kCheck(kDateTime_Format(dateTime, logDateTimeFormat, time, sizeof(time)));

    if (tag[0] == 0)
    {
        if (hasFunction)
            kStrPrintf(buffer, capacity, "[%s] %s: %s", time, function, text);
        else
            kStrPrintf(buffer, capacity, "[%s] %s", time, text);
    }
    else if (!hasFunction)
    {
        if (code == 0)
            kStrPrintf(buffer, capacity, "[%s] %s: %s", time, tag, text);
        else
            kStrPrintf(buffer, capacity, "[%s] %s (0x%X): %s", time, tag, code, text);
    }
    else
    {
        if (code == 0)
            kStrPrintf(buffer, capacity, "[%s] %s.%s: %s", time, tag, function, text);
        else
            kStrPrintf(buffer, capacity, "[%s] %s.%s (0x%X): %s", time, tag, function, code, text);
    }
    return kOK;
}

/*
 * Every "%" is copied; digits followed by "$" right after it are dropped, anything else after it stays
 * (so a field width is kept). Each "%" starts a new marker, also the second of "%%". On failure the
 * buffer holds empty text.
 */
int Logging::StripPositionalParameters(const char* format, char* buffer, kSize capacity)
{
    if (format == kNULL || buffer == kNULL)
        return kERROR_PARAMETER;

    char* out = buffer;
    kSize remaining = capacity;
    const char* in = format;

    for (const char* percent = strchr(in, '%'); percent != kNULL; percent = strchr(in, '%'))
    {
        if (!Append(out, remaining, in, (kSize)(percent - in) + 1))
            return DoesNotFit(buffer, capacity);

        in = percent + 1;

        const char* digits = in;
        while (isdigit((unsigned char)*digits))
            ++digits;
        if (digits != in && *digits == '$')
            in = digits + 1;
    }
    // The rest and the terminating zero.
    if (!Append(out, remaining, in, strlen(in) + 1))
        return DoesNotFit(buffer, capacity);

    return kOK;
}
} // namespace Ro
