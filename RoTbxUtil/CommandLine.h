// The utility's command line: the value flags with their buffers, the argument scan and the usage text.
#ifndef RO_TBX_UTIL_COMMAND_LINE_H
#define RO_TBX_UTIL_COMMAND_LINE_H

#include <Basis/Basis.h>

#include <string>

namespace RoTbxUtil
{
struct CommandLine
{
    kChar archivePath[512] = {};  // "--archive": upgrade package or accelerator install directory
    kChar libraryPath[512] = {};  // "--file": the library to inject
    kChar configName[512] = {};   // "--config": configuration XML
    kChar platform[32] = {};      // "--platform"
    kChar manifestName[512] = {}; // "--manifest": file that manifest mode writes
};

struct ScanOutcome
{
    enum Kind
    {
        Run,       // values read; choose the mode
        Help,      // "-h" or "--help" reached
        FlagError, // a flag without a value; `flag` names it
    } kind;
    std::string flag;
};

// Scans the arguments after the program name, left to right. Values longer than their buffer are cut.
ScanOutcome ScanArguments(int argc, const char* const* argv, CommandLine& values);

void PrintUsage();
} // namespace RoTbxUtil

#endif
