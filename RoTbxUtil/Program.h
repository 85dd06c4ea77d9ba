// Runs an outside program with an argument vector: no shell, so no text of a path can change the command.
#ifndef RO_TBX_UTIL_PROGRAM_H
#define RO_TBX_UTIL_PROGRAM_H

#include <string>
#include <vector>

namespace RoTbxUtil
{
// Runs arguments[0], looked up on the PATH, with standard input from /dev/null, standard error shared
// with the utility and standard output captured into `output` (discarded when null). Waits for it to end.
// Result: its exit status; 128 + the signal number when a signal ended it; 127 when it could not start.
int RunProgram(const std::vector<std::string>& arguments, std::string* output);
} // namespace RoTbxUtil

#endif
