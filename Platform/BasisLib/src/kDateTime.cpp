// Date-time values as text.
#include <Basis/Basis.h>
#include <Basis/Utils/kDateTime.h>

#include <ctime>

namespace
{
// A date-time counts microseconds from the start of 1970, negative before it.
constexpr k64s microsecondsPerSecond = 1000000;
constexpr k32s secondsFormat = 1;
constexpr k32s logFormat = 2;
} // namespace

kStatus kDateTime_Format(kDateTime dateTime, k32s format, kChar* text, kSize capacity)
{
    // Tested before the buffer, so an unknown format reports kERROR_UNIMPLEMENTED even when text
    // is kNULL.
    if (format != logFormat && format != secondsFormat)
        return kERROR_UNIMPLEMENTED;

    if (text == kNULL)
        return kERROR_PARAMETER;

    // Floor division, so times before 1970 keep a positive fraction of their second.
    k64s seconds = dateTime / microsecondsPerSecond;
    k64s micros = dateTime % microsecondsPerSecond;
    // C++ division rounds toward zero. For -1 it gives 0 seconds and -1 microseconds; the
    // correction makes that -1 and 999999, printed as 1969-12-31 23:59:59.999 in the log format.
    if (micros < 0)
    {
        seconds -= 1;
        micros += microsecondsPerSecond;
    }

    time_t clock = (time_t)seconds;
    struct tm parts = {};
    // tm_year counts from 1900. Years outside 1 to 9999 would not fit the four-digit field.
    if (gmtime_r(&clock, &parts) == kNULL || parts.tm_year + 1900 < 1 || parts.tm_year + 1900 > 9999)
        return kERROR_PARAMETER;

    if (format == secondsFormat)
        return kStrPrintf(text, capacity, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                          parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    // Milliseconds are cut off, not rounded, so 999999 microseconds print as 999 and never as
    // 1000.
    return kStrPrintf(text, capacity, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
                      parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, (int)(micros / 1000));
}
