// What the asynchronous classes share inside the library: the located status test of their platform
// calls, a scoped platform lock and the guard that keeps a callback's exceptions away from the loop.
#ifndef RO_API_ASYNC_SUPPORT_H
#define RO_API_ASYNC_SUPPORT_H

#include <Basis/Threads/kLock.h>
#include <RoApi/Exceptions/Exception.h>
#include <RoApi/Logging/Logging.h>

#include <exception>

// Throws Ro::Exception located at the calling line, with the failed call's own status, when STATUS is not kOK.
#define RoAsyncTest(STATUS, FUNCTION) Ro::AsyncSupport::TestAt((STATUS), __LINE__, __FILE__, (FUNCTION))

namespace Ro::AsyncSupport
{
// Log options of the entries the asynchronous classes write about failures.
constexpr k64u errorOptions = Logging::LibraryEntry | Logging::Error;

inline void TestAt(kStatus status, int line, const char* file, const char* function)
{
    if (status != kOK)
        throw Exception(line, file, status, function, kNULL);
}

// Holds a platform lock for its scope. A failed enter or exit throws (an exit only when no other exception is
// already passing, which could not be thrown on).
class LockScope
{
public:
    explicit LockScope(kLock lock) : lock(lock)
    {
        Test(kLock_Enter(lock));
    }

    ~LockScope() noexcept(false)
    {
        kStatus status = kLock_Exit(lock);

        if (std::uncaught_exceptions() == 0)
            Test(status);
    }

    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    kLock lock;
};

// Logs a callback's exception with `format` (one %s, the exception's text) under the receiver's function name.
inline void LogCallbackException(const std::exception& exception, const char* format, const char* function)
{
    Logging::Ro_Debug_Log(__LINE__, __FILE__, errorOptions, function, format, exception.what());
}

// Runs a callback; an exception derived from the standard exception is logged (above) and goes no further.
// Other exceptions pass on.
template <typename Work>
void RunGuarded(Work&& work, const char* format, const char* function)
{
    try
    {
        work();
    }
    catch (const std::exception& exception)
    {
        LogCallbackException(exception, format, function);
    }
}
} // namespace Ro::AsyncSupport

#endif
