// The bridge log: lines are formatted and then discarded, as in every build of the plug-in; and the
// operator's lines, which are kept.
#include <RoBridge/RoBridgeUtils.h>
#include <Tbx/TbxLog.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace
{
struct LogCapture
{
    std::mutex lock;
    RoBridgeLogCaptureFx capture = kNULL;
    kPointer receiver = kNULL;
};

LogCapture& Capture()
{
    static LogCapture* capture = new LogCapture; // never destroyed: services may log from exit code
    return *capture;
}
} // namespace

kStatus RoBridgeLog(const kChar* format, ...)
{
    kChar line[256];
    va_list args;

    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);

    {
        std::lock_guard<std::mutex> guard(Capture().lock);
        if (Capture().capture)
            Capture().capture(Capture().receiver, line);
    }
    TbxLogfNull("%s", line);
    return kOK;
}

kStatus RoBridgeLogOperator(const kChar* format, ...)
{
    va_list args, again;

    va_start(args, format);
    va_copy(again, args);
    TbxLogvf(format, args);
    kLogvf(format, again);
    va_end(again);
    va_end(args);
    return kOK;
}

kStatus RoBridgeLogNull(const kChar*, ...)
{
    return kOK;
}

void RoBridgeTest_SetLogCapture(RoBridgeLogCaptureFx capture, kPointer receiver)
{
    std::lock_guard<std::mutex> guard(Capture().lock);
    Capture().capture = capture;
    Capture().receiver = receiver;
}
