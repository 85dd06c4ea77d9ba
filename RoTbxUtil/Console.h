// Lines of the utility on standard output and standard error: each text is written as it is (never used
// as a format), followed by a newline and a flush.
#ifndef RO_TBX_UTIL_CONSOLE_H
#define RO_TBX_UTIL_CONSOLE_H

#include <string>

namespace RoTbxUtil
{
// The prefix of the utility's own progress and error lines.
inline constexpr const char* linePrefix = "RoTbxUtil: ";

void PrintOut(const std::string& line);
void PrintErr(const std::string& line);
} // namespace RoTbxUtil

#endif
