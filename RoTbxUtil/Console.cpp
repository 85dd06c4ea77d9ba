/*
 * Both functions hand their stream to one helper that writes by length, so a zero byte inside a
 * text is written too.
 */
#include "Console.h"

#include <cstdio>

namespace
{
void PrintLine(FILE* stream, const std::string& line)
{
    fwrite(line.data(), 1, line.size(), stream);
    fputc('\n', stream);
    fflush(stream);
}
} // namespace

namespace RoTbxUtil
{
void PrintOut(const std::string& line)
{
    PrintLine(stdout, line);
}

void PrintErr(const std::string& line)
{
    PrintLine(stderr, line);
}
} // namespace RoTbxUtil
