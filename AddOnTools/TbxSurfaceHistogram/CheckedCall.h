// Checked calls of the histogram tool: a call whose status is not kOK raises Ro::Exception with the line, the
// source file, that status and the name of the operation, and no message. Each call is made once.
#ifndef TBX_SURFACE_HISTOGRAM_CHECKED_CALL_H
#define TBX_SURFACE_HISTOGRAM_CHECKED_CALL_H

#include <RoApi/Exceptions/Exception.h>

namespace HistogramTool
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
} // namespace HistogramTool

#define HistogramCheck(FUNCTION, EXPR) HistogramTool::Check(__LINE__, __FILE__, (EXPR), FUNCTION)
#define HistogramRaise(FUNCTION, STATUS) HistogramTool::Raise(__LINE__, __FILE__, (STATUS), FUNCTION)

#endif
