// The exception of the class-based code, and the status test that turns a failed status into one.
#ifndef RO_API_EXCEPTION_H
#define RO_API_EXCEPTION_H

#include <Basis/Basis.h>
#include <RoApi/RoApiDef.h>

#include <exception>
#include <string>

namespace Ro
{
/*
 * A failure: a platform status, the name of the function that raised it (empty when not given) and a
 * message of at most 127 characters. Constructing one writes a block of lines to the platform log, so
 * every failure leaves a trace even when it is caught and swallowed; copying and moving log nothing.
 */
class RoApiExport Exception : public std::exception
{
public:
    static constexpr size_t MessageCapacity = 128; // including the terminating zero

    // Status 0 (kERROR); the message is the name of the status.
    Exception();
    // The message is the name of the status.
    explicit Exception(int status);
    // Status 0; the message text is stored as given (never used as a format), cut to 127 characters.
    // A null text counts as none: the message is then the name of the status.
    explicit Exception(const char* message);
    explicit Exception(const std::string& message);
    Exception(int status, const std::string& message);
    // With the raising code's location: the message is `format` filled in with the arguments (cut to 127
    // characters), or the name of the status when `format` is null. The file and line are only logged.
    // A format that cannot be filled in (other than by being cut) throws Exception(its status) instead.
    Exception(int line, const char* file, int status, const char* function, const char* format, ...)
        __attribute__((format(printf, 6, 7)));

    Exception(const Exception& other);
    Exception(Exception&& other) noexcept;
    Exception& operator=(const Exception& other);
    Exception& operator=(Exception&& other) noexcept;
    ~Exception() override;

    int Status() const;
    // The function name given to the located constructor; empty text otherwise, never null.
    const char* Source() const;
    const char* what() const noexcept override;

protected:
    // Hook for a back trace of the throwing code; this platform writes none.
    static void LogBackTrace(const Exception& exception);

private:
    void LogThrown(int line, const char* file, const char* function) const;

    int status;
    std::string source;
    std::string message;
};

// Returns when status is kOK; otherwise throws Exception(status).
RoApiExport void Test(int status);
// Returns when status is kOK; otherwise throws Exception(status, message) (a null message: Exception(status)).
RoApiExport void Test(int status, const char* message);
} // namespace Ro

#endif
