#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Logging/Logging.h>

#include <cstdarg>
#include <utility>

namespace
{
// Every line of an exception's log block is an error entry written by this library.
constexpr k64u thrownOptions = Ro::Logging::LibraryEntry | Ro::Logging::Error;

std::string Cut(const char* text, size_t length)
{
    return std::string(text, length < Ro::Exception::MessageCapacity ? length : Ro::Exception::MessageCapacity - 1);
}

std::string MessageText(const char* text, int status)
{
    return text ? Cut(text, strlen(text)) : std::string(kStatus_Name(status));
}

void LogLine(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));

void LogLine(const char* source, const char* format, ...)
{
    va_list args;

    va_start(args, format);
    xkLogvf(thrownOptions, source, format, args);
    va_end(args);
}
} // namespace

namespace Ro
{
Exception::Exception() : Exception(kERROR)
{
}

Exception::Exception(int status) : status(status), message(kStatus_Name(status))
{
    LogThrown(-1, kNULL, kNULL);
}

Exception::Exception(const char* message) : status(kERROR), message(MessageText(message, kERROR))
{
    LogThrown(-1, kNULL, kNULL);
}

Exception::Exception(const std::string& message) : Exception(kERROR, message)
{
}

Exception::Exception(int status, const std::string& message)
    : status(status), message(Cut(message.data(), message.size()))
{
    LogThrown(-1, kNULL, kNULL);
}

Exception::Exception(int line, const char* file, int status, const char* function, const char* format, ...)
    : status(status), source(function ? function : "")
{
    if (format)
    {
        kChar text[MessageCapacity];
        va_list args;

        va_start(args, format);
        kStatus formatted = kStrPrintvf(text, sizeof(text), format, args);
        va_end(args);

        // A result longer than the buffer is cut, the message's documented bound; any other failure to
        // build the text propagates as the exception of that failure.
        if (formatted != kOK && formatted != kERROR_INCOMPLETE)
            throw Exception(formatted);
        message = text;
    }
    else
    {
        message = kStatus_Name(status);
    }
    LogThrown(line, file, function);
}

Exception::Exception(const Exception& other) = default;

Exception::Exception(Exception&& other) noexcept
    : std::exception(other), status(other.status), source(std::move(other.source)), message(std::move(other.message))
{
    other.source.clear();
    other.message.clear();
}

Exception& Exception::operator=(const Exception& other) = default;

Exception& Exception::operator=(Exception&& other) noexcept
{
    if (this != &other)
    {
        status = other.status;
        source = std::move(other.source);
        message = std::move(other.message);
        other.source.clear();
        other.message.clear();
    }
    return *this;
}

Exception::~Exception() = default;

int Exception::Status() const
{
    return status;
}

const char* Exception::Source() const
{
    return source.c_str();
}

const char* Exception::what() const noexcept
{
    return message.c_str();
}

void Exception::LogBackTrace(const Exception&)
{
}

/*
 * With a location, four lines through the library's logger, carrying the function as given; without one,
 * three lines straight to the platform log, carrying the source text. The message is always an argument,
 * never a format. Log failures are ignored: the exception is raised either way.
 */
void Exception::LogThrown(int line, const char* file, const char* function) const
{
    if (line >= 0 && file != kNULL)
    {
        Logging::Ro_Debug_Log(line, file, thrownOptions, function, "*** Exception thrown *** ");
        Logging::Ro_Debug_Log(line, file, thrownOptions, function, "Location: %s(%d)", file, line);
        Logging::Ro_Debug_Log(line, file, thrownOptions, function, "Status: %d (%s)", status, kStatus_Name(status));
        Logging::Ro_Debug_Log(line, file, thrownOptions, function, "Reason: %s", message.c_str());
    }
    else
    {
        LogLine(source.c_str(), "*** Exception thrown ***");
        LogLine(source.c_str(), "Status: %d", status);
        LogLine(source.c_str(), "Reason: %s", message.c_str());
    }
}

void Test(int status)
{
    if (status != kOK)
        throw Exception(status);
}

void Test(int status, const char* message)
{
    if (status == kOK)
        return;

    if (message == kNULL)
        throw Exception(status);

    throw Exception(status, std::string(message));
}
} // namespace Ro
