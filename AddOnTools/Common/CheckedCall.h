// Checked calls of the tools that report failures by exception: a call whose status is not kOK raises Ro::Exception with the line, the
// source file, that status and the name of the operation, and no message. Each call is made once.
#ifndef RO_TOOL_CHECKED_CALL_H
#define RO_TOOL_CHECKED_CALL_H

#include <RoApi/Exceptions/Exception.h>

namespace ToolCheck
{
[[noreturn]] inline void Raise(int line, const char* file, kStatus status, const char* function)
{
    throw Ro::Exception(line, file, status, function, kNULL);
}

inline void Check(int line, const char* file, kStatus status, const char* function)
{
    if (!kSuccess(status))
        Raise(line, file, status, function);
}

// Runs an operation's body; any exception it raises is discarded (it has been logged when it was made).
template <typename Body>
void Guarded(Body&& body)
{
    try
    {
        body();
    }
    catch (...)
    {
    }
}
} // namespace ToolCheck

#define ToolCheckCall(FUNCTION, EXPR) ToolCheck::Check(__LINE__, __FILE__, (EXPR), FUNCTION)
#define ToolRaise(FUNCTION, STATUS) ToolCheck::Raise(__LINE__, __FILE__, (STATUS), FUNCTION)

#endif
