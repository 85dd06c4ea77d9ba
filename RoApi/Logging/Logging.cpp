#include <RoApi/Logging/Logging.h>

namespace
{
// The user handler pair. Install and remove it while no other thread logs for the handler.
struct UserHandler
{
    Ro::Logging::UserLogHandler handler;
    void* context;
};

UserHandler userHandler = {kNULL, kNULL};

// A cut result is still an entry worth logging: only a real formatting failure drops it.
kStatus AcceptCut(kStatus status)
{
    return (status == kERROR_INCOMPLETE) ? kOK : status;
}

// Gives the user handler its own copy of the arguments, so they can still be formatted afterwards.
void CallUserHandler(kDateTime now, k64u options, const char* function, const char* format, va_list args)
{
    UserHandler installed = userHandler;

    if (installed.handler == kNULL)
        return;

    kLogArgs entry = {options, 0, now, function, format};
    va_list copy;

    va_copy(copy, args);
    installed.handler(installed.context, &entry, copy);
    va_end(copy);
}

kStatus FormatMessage(kDateTime now, k64u options, const char* function, const char* format, va_list args,
                      char* message, kSize capacity)
{
    if (format == kNULL)
    {
        message[0] = 0;
        return kOK;
    }
    if ((options & Ro::Logging::UserHandlerEntry) == 0)
        return AcceptCut(kStrPrintvf(message, capacity, format, args));

    char stripped[Ro::Logging::MessageCapacity];

    CallUserHandler(now, options, function, format, args);
    kCheck(Ro::Logging::StripPositionalParameters(format, stripped, sizeof(stripped)));
    return AcceptCut(kStrPrintvf(message, capacity, stripped, args));
}
} // namespace

namespace Ro
{
int Logging::Ro_Debug_Log(int, const char*, k64u options, const char* function, const char* format, ...)
{
    kDateTime now = kDateTime_Now();
    char message[MessageCapacity];
    va_list args;

    va_start(args, format);
    kStatus status = FormatMessage(now, options, function, format, args, message, sizeof(message));
    va_end(args);

    kCheck(status);
    return xkLogf(options, function, "%s", message);
}

int Logging::SetUserLogHandler(UserLogHandler handler, void* context)
{
    userHandler = {handler, context};
    return kOK;
}

int Logging::RemoveUserLogHandler(UserLogHandler handler, void* context)
{
    if (userHandler.handler == handler && userHandler.context == context)
        userHandler = {kNULL, kNULL};
    return kOK;
}
} // namespace Ro
