// Lines that a tool logs, through the kit and through the platform log, collected per call into the
// tool: a capture scope names the lists that receive the lines logged on its thread.
#ifndef TBX_HOST_LOG_CAPTURE_H
#define TBX_HOST_LOG_CAPTURE_H

#include <string>
#include <vector>

namespace TbxHost
{
class LogCapture
{
public:
    LogCapture(std::vector<std::string>& kitLines, std::vector<std::string>* platformLines = nullptr);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    LogCapture* outer;
    std::vector<std::string>& kitLines;
    std::vector<std::string>* platformLines;

    friend struct LogReceivers;
};
} // namespace TbxHost

#endif
