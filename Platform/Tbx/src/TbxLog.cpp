// The kit's log: each line is formatted once and handed to every receiver, or to the platform log
// when there is none.
#include "TbxToolBase.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace
{
// The pair of handler and receiver identifies a registration; one handler may serve several
// receivers.
struct LogReceiver
{
    TbxLogFx handler;
    kPointer receiver;
};

struct LogState
{
    // Guards the list only while it is copied or changed, not while handlers run.
    std::mutex lock;
    std::vector<LogReceiver> receivers;
};

LogState& State()
{
    static LogState* state = new LogState; // never destroyed: tools may log from exit code
    return *state;
}

// Formats in two passes, first to measure and then to write. For "%d" with 42 the first gives 2,
// so the text gets 2 characters and the second pass may write 3 bytes, the terminator included.
std::string Format(const kChar* format, va_list args)
{
    va_list measure;

    // A pass uses up its argument list, so measuring works on a copy and leaves args for the
    // writing pass.
    va_copy(measure, args);
    int length = vsnprintf(kNULL, 0, format, measure);
    va_end(measure);

    // A negative length is a formatting error; the line is then delivered empty.
    if (length < 0)
        return std::string();

    std::string text((size_t)length, '\0');
    vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
} // namespace

kStatus TbxLogvf(const kChar* format, va_list args)
{
    if (!format)
        return kERROR_PARAMETER;

    return TbxKit::Guard([&] {
        std::string line = Format(format, args);
        std::vector<LogReceiver> receivers;
        {
            // Handlers run on a copy with the lock released, so a handler can itself log, add or
            // remove handlers without blocking on this lock. A change made meanwhile counts from
            // the next line.
            std::lock_guard<std::mutex> guard(State().lock);
            receivers = State().receivers;
        }
        // The line goes in as an argument, so percent signs in it are not read as format
        // directives.
        if (receivers.empty())
            return xkLogf(0, "Tbx", "%s", line.c_str());

        for (const LogReceiver& receiver : receivers)
            receiver.handler(receiver.receiver, line.c_str());
        return kOK;
    });
}

kStatus TbxLogf(const kChar* format, ...)
{
    va_list args;

    va_start(args, format);
    kStatus status = TbxLogvf(format, args);
    va_end(args);
    return status;
}

kStatus TbxLogfNull(const kChar*, ...)
{
    return kOK;
}

// The pair is not checked for duplicates: registered twice, it gets each line twice and needs two
// removals.
kStatus TbxLib_AddLogHandler(TbxLogFx handler, kPointer receiver)
{
    if (!handler)
        return kERROR_PARAMETER;

    return TbxKit::Guard([&] {
        std::lock_guard<std::mutex> guard(State().lock);
        State().receivers.push_back({handler, receiver});
        return kOK;
    });
}

kStatus TbxLib_RemoveLogHandler(TbxLogFx handler, kPointer receiver)
{
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<LogReceiver>& receivers = State().receivers;

    for (auto it = receivers.begin(); it != receivers.end(); ++it)
    {
        if (it->handler == handler && it->receiver == receiver)
        {
            // Erasing invalidates the iterator, so the loop must end here; one matching
            // registration goes per call.
            receivers.erase(it);
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}
