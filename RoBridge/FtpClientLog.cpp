// The transfer client's log text: bounded, one time-stamped line per call.
#include <RoBridge/FtpClient.h>

#include <Basis/BasisLib.h>
#include <Basis/Utils/kDateTime.h>

#include <cstdarg>
#include <cstdio>

namespace
{
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

std::string return_current_time_and_date()
{
    kChar text[64] = "";
    kDateTime_Format(kDateTime_Now(), 1, text, sizeof(text));
    return std::string("[") + text + "] ";
}

kStatus RoBridgeLogFtp(FtpClient* client, const kChar* format, ...)
{
    kChar buffer[256];
    va_list args;

    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (!client || !client->log || !client->logMutex || buffer[0] == 0)
        return kOK;

    std::string line = buffer;
    ReplaceAll(line, "\r", "\n");
    ReplaceAll(line, "\n\n", "\n");

    std::lock_guard<std::mutex> guard(*client->logMutex);
    std::string& log = *client->log;
    log += return_current_time_and_date() + line;
    if (log.size() > FTP_CLIENT_LOG_LIMIT)
        log = "\n[...]\n" + log.substr(log.size() - FTP_CLIENT_LOG_LIMIT);
    return kOK;
}
