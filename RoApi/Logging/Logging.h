// The library's front end to the platform log: formatted entries with options and the calling function,
// an optional user handler that receives flagged entries unformatted, and the one-line text form of an
// entry for handlers that print entries themselves.
#ifndef RO_API_LOGGING_H
#define RO_API_LOGGING_H

#include <Basis/Basis.h>
#include <RoApi/RoApiDef.h>

#include <stdarg.h>

namespace Ro
{
class RoApiExport Logging
{
public:
    // Log option bits (a 64-bit set that travels with every entry).
    static constexpr k64u Warning = 0x1;
    static constexpr k64u Error = 0x2;
    static constexpr k64u PlatformEntry = 0x10;           // tag " Plt"; without it an application entry (" App")
    static constexpr k64u UserHandlerEntry = 0x100000000; // to the user handler; positional markers stripped
    static constexpr k64u LibraryEntry = 0x8000000000000000; // written by this library itself

    static constexpr kSize MessageCapacity = 512; // formatted message and stripped format
    static constexpr kSize TagCapacity = 64;      // level tag and formatted date-time

    /*
     * Receives the entries flagged UserHandlerEntry: its context, a record with the options, the date-time,
     * the function and the unformatted format (in `message`), and the arguments. The argument list is the
     * handler's own copy. The result is not read.
     */
    typedef int (*UserLogHandler)(void* context, const kLogArgs* args, va_list arguments);

    Logging() = delete;

    // Formats one entry and hands it to the platform log; `line` and `file` are accepted and not used.
    // A null format logs an empty message. A message longer than 511 characters is logged cut.
    static int Ro_Debug_Log(int line, const char* file, k64u options, const char* function, const char* format,
                            ...) __attribute__((format(printf, 5, 6)));

    // "[time] tag.function (0xCODE): message", leaving out what is absent (see the source for the forms).
    static int FormatLogBuffer(k64s dateTime, k64u options, const char* function, const char* message,
                               char* buffer, kSize capacity);

    // Installs the one user handler pair, replacing any earlier one. Returns kOK.
    static int SetUserLogHandler(UserLogHandler handler, void* context);
    // Clears the pair only when both handler and context are the installed ones. Returns kOK in every case.
    static int RemoveUserLogHandler(UserLogHandler handler, void* context);

    // Copies a format without its argument-position markers ("%2$d" becomes "%d");
    // kERROR_STATE when the result with its terminating zero does not fit.
    static int StripPositionalParameters(const char* format, char* buffer, kSize capacity);

private:
    // The level tag of a set of options ("Err App" ...; empty for 0), copied with kStrCopy.
    static int FormatLogOption(k64u options, char* buffer, kSize capacity);
};
} // namespace Ro

#endif
