// The platform log: entries are formatted once and handed to every installed handler.
#include <Basis/Basis.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Formats a message once, stamps it with the time and passes it to the installed handlers in the
// order they were added, then optionally to stderr. The various logging calls end in xkLogvf,
// which works on one process-wide state created on first use. The handler list is guarded by a
// mutex that is not held while handlers run.
struct LogHandler
{
    kLogFx handler;
    kPointer receiver;
};

// The lock guards handlers. echoToStderr is set while the state is being created and not changed
// afterwards, so it is read without the lock.
struct LogState
{
    std::mutex lock;
    std::vector<LogHandler> handlers;
    bool echoToStderr = false;
};

LogState& State()
{
    // Never destroyed: other libraries may log from their own exit code.
    static LogState* state = []() {
        LogState* created = new LogState;
        // Read once, on first use; later changes to the variable have no effect.
        const char* echo = getenv("RO_LOG");
        created->echoToStderr = echo && strcmp(echo, "stderr") == 0;
        return created;
    }();
    return *state;
}

std::string FormatMessage(const kChar* format, va_list args)
{
    va_list measure;

    // Measuring consumes an argument list, so it works on a copy and leaves args for the real
    // pass.
    va_copy(measure, args);
    int length = vsnprintf(kNULL, 0, format, measure);
    va_end(measure);

    if (length < 0)
        return std::string();

    std::string text((size_t)length, '\0');
    // The extra byte is the string's own terminator: "12 items" has length 8 and needs 9.
    vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
} // namespace

kDateTime kDateTime_Now(void)
{
    using namespace std::chrono;
    return (kDateTime)duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

kStatus xkLogvf(k64u options, const kChar* function, const kChar* format, va_list args)
{
    LogState& state = State();
    std::string message = format ? FormatMessage(format, args) : std::string();
    kLogArgs entry = {options, 0, kDateTime_Now(), function, message.c_str()};
    std::vector<LogHandler> handlers;

    {
        // Copying the list lets a handler log, add or remove handlers without deadlock; such
        // changes apply from the next message. The entry points into local storage, so a handler
        // must copy any text it keeps.
        std::lock_guard<std::mutex> guard(state.lock);
        handlers = state.handlers;
    }
    for (const LogHandler& handler : handlers)
        handler.handler(handler.receiver, &entry);

    if (state.echoToStderr)
        fprintf(stderr, "%s%s%s\n", function ? function : "", function ? ": " : "", message.c_str());

    return kOK;
}

kStatus xkLogf(k64u options, const kChar* function, const kChar* format, ...)
{
    va_list args;

    va_start(args, format);
    kStatus status = xkLogvf(options, function, format, args);
    va_end(args);
    return status;
}

kStatus kLogvf(const kChar* format, va_list args)
{
    return xkLogvf(0, kNULL, format, args);
}

kStatus kLogf(const kChar* format, ...)
{
    va_list args;

    va_start(args, format);
    kStatus status = xkLogvf(0, kNULL, format, args);
    va_end(args);
    return status;
}

kStatus BasisLib_AddLogHandler(kLogFx handler, kPointer receiver)
{
    LogState& state = State();

    if (!handler)
        return kERROR_PARAMETER;

    std::lock_guard<std::mutex> guard(state.lock);
    // Duplicates are kept: a pair added twice is called twice and needs two removals.
    state.handlers.push_back({handler, receiver});
    return kOK;
}

kStatus BasisLib_RemoveLogHandler(kLogFx handler, kPointer receiver)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);

    for (auto it = state.handlers.begin(); it != state.handlers.end(); ++it)
    {
        // Both function and receiver must match, and only the first match is removed.
        if (it->handler == handler && it->receiver == receiver)
        {
            state.handlers.erase(it);
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}
