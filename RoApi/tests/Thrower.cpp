// A library built like a tool plug-in (hidden visibility, linked against the support library) whose
// functions let exceptions leave it, so a test can catch them on the other side of two library boundaries.
#include <RoApi/Exceptions/Exception.h>

#define THROWER_EXPORT extern "C" __attribute__((visibility("default")))

// Constructs the exception with the support library's exported constructor and throws it from here.
THROWER_EXPORT void Thrower_ThrowLocated(int status, const char* function, const char* message)
{
    throw Ro::Exception(__LINE__, __FILE__, status, function, "%s", message);
}

// The status test throws from inside the support library; the exception passes through this library.
THROWER_EXPORT void Thrower_Test(int status)
{
    Ro::Test(status);
}
