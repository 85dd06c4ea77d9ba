// Records the entries of the platform log while it lives.
#ifndef RO_API_TESTS_LOG_CAPTURE_H
#define RO_API_TESTS_LOG_CAPTURE_H

#include <Basis/Basis.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct LogEntry
{
    k64u options;
    std::optional<std::string> function; // empty when the entry carries a null function
    std::string message;

    // Compares all three fields, so a null function and an empty one are different entries.
    bool operator==(const LogEntry&) const = default;
};

// Readable entries in test failures.
inline void PrintTo(const LogEntry& entry, std::ostream* out)
{
    *out << "{0x" << std::hex << entry.options << std::dec << ", "
         << (entry.function ? "\"" + *entry.function + "\"" : std::string("null")) << ", \"" << entry.message << "\"}";
}

// The handler is registered with this object's address, which is why copying is deleted and the
// object has to stay where it is until the destructor has removed the handler.
class LogCapture
{
public:
    LogCapture()
    {
        BasisLib_AddLogHandler(Record, this);
    }

    ~LogCapture()
    {
        BasisLib_RemoveLogHandler(Record, this);
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Refers to the live list: later entries show up in it and Clear empties it.
    const std::vector<LogEntry>& Entries() const
    {
        return entries;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const LogEntry& entry : entries)
            messages.push_back(entry.message);
        return messages;
    }

    void Clear()
    {
        entries.clear();
    }

private:
    // Static because the platform calls a plain function; the receiver is the pointer given at
    // registration.
    static kStatus Record(kPointer receiver, const kLogArgs* args)
    {
        // A std::string cannot be built from a null pointer, so a null function leaves this empty.
        std::optional<std::string> function;
        if (args->function)
            function = args->function;
        static_cast<LogCapture*>(receiver)->entries.push_back({args->options, function, args->message});
        return kOK;
    }

    std::vector<LogEntry> entries;
};

#endif
