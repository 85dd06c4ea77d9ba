// Log receivers of the host, installed once per process. Lines logged on a thread without a capture
// scope are passed on to the platform log (kit lines) or left to the platform's other handlers.
#include "LogCapture.h"

#include <Tbx/TbxApi.h>

namespace TbxHost
{
namespace
{
thread_local LogCapture* current = nullptr;
} // namespace

struct LogReceivers
{
    static void OnKitLine(kPointer, const kChar* line)
    {
        if (current)
            current->kitLines.push_back(line);
        else
            xkLogf(0, "Tbx", "%s", line);
    }

    static kStatus OnPlatformLine(kPointer, const kLogArgs* args)
    {
        if (current && current->platformLines && args->message)
            current->platformLines->push_back(args->message);
        return kOK;
    }

    LogReceivers()
    {
        TbxLib_AddLogHandler(OnKitLine, kNULL);
        BasisLib_AddLogHandler(OnPlatformLine, kNULL);
    }
};

LogCapture::LogCapture(std::vector<std::string>& kitLines, std::vector<std::string>* platformLines)
    : outer(current), kitLines(kitLines), platformLines(platformLines)
{
    static LogReceivers* receivers = new LogReceivers; // never removed: logging may go on at exit
    (void)receivers;
    current = this;
}

LogCapture::~LogCapture()
{
    current = outer;
}
} // namespace TbxHost
