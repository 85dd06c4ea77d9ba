// The lines the archive writes for the operator while the capture exists: the tool kit's log, and the
// platform log. The host passes the kit's lines on to the platform log under the function name "Tbx"; only
// lines logged with no function name (kLogf) count as the platform's own.
#ifndef ARCHIVE_E2E_OPERATOR_LOG_H
#define ARCHIVE_E2E_OPERATOR_LOG_H

#include <Basis/Basis.h>
#include <Basis/BasisLib.h>
#include <Tbx/TbxLog.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ArchiveE2E
{
class OperatorLog
{
public:
    OperatorLog()
    {
        BasisLib_AddLogHandler(&OperatorLog::Platform, this);
        TbxLib_AddLogHandler(&OperatorLog::Kit, this);
    }
    ~OperatorLog()
    {
        TbxLib_RemoveLogHandler(&OperatorLog::Kit, this);
        BasisLib_RemoveLogHandler(&OperatorLog::Platform, this);
    }
    std::vector<std::string> Lines(bool kit)
    {
        std::lock_guard<std::mutex> guard(lock);
        return kit ? kitLines : platformLines;
    }
    size_t Count(bool kit, const std::string& text)
    {
        const std::vector<std::string> lines = Lines(kit);
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
    }

private:
    static kStatus Platform(kPointer receiver, const kLogArgs* args)
    {
        auto* capture = static_cast<OperatorLog*>(receiver);
        std::lock_guard<std::mutex> guard(capture->lock);
        if (!args->function && args->message)
            capture->platformLines.push_back(args->message);
        return kOK;
    }
    static void Kit(kPointer receiver, const kChar* line)
    {
        auto* capture = static_cast<OperatorLog*>(receiver);
        std::lock_guard<std::mutex> guard(capture->lock);
        capture->kitLines.push_back(line);
    }

    std::mutex lock;
    std::vector<std::string> platformLines, kitLines;
};
} // namespace ArchiveE2E

#endif
