// The lines written to the platform log while it lives, from any thread.
#ifndef RO_RER_TESTS_RO_LOG_LINES_H
#define RO_RER_TESTS_RO_LOG_LINES_H

#include <Basis/Basis.h>

#include <mutex>
#include <utility>
#include <string>
#include <vector>

// One mutex guards the lines, since the handler may run on another thread while a test reads them.
class RoLogLines
{
  public:
    // The log holds this object's address as the receiver until the destructor removes it, which
    // is why copying is deleted.
    RoLogLines() { BasisLib_AddLogHandler(OnLog, this); }
    ~RoLogLines() { BasisLib_RemoveLogHandler(OnLog, this); }
    RoLogLines(const RoLogLines&) = delete;
    RoLogLines& operator=(const RoLogLines&) = delete;

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lines;
    }

    // The lines so far, forgotten.
    std::vector<std::string> Take()
    {
        // Copying out and clearing happen under one lock, so no line arriving in between is lost.
        std::lock_guard<std::mutex> guard(lock);
        return std::exchange(lines, {});
    }

  private:
    static kStatus OnLog(kPointer receiver, const kLogArgs* args)
    {
        auto* self = static_cast<RoLogLines*>(receiver);
        std::lock_guard<std::mutex> guard(self->lock);
        self->lines.push_back(args->message);
        return kOK;
    }

    std::mutex lock;
    std::vector<std::string> lines;
};

#endif
