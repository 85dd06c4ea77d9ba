/*
 * ScanArguments walks the arguments once and copies each known flag's value into the buffer that
 * BufferOf picks for it. It stops early at a help flag or at a flag without a value, and values
 * copied before that point stay in the structure.
 */
#include "CommandLine.h"

#include "Console.h"

namespace
{
// The buffer of a value flag, or null for any other argument.
kChar* BufferOf(RoTbxUtil::CommandLine& values, const char* flag, kSize* capacity)
{
    // The table is rebuilt on each call because it points into the caller's structure.
    struct Entry
    {
        const char* name;
        kChar* buffer;
        kSize capacity;
    } const flags[] = {
        {"--archive", values.archivePath, sizeof(values.archivePath)},
        {"--file", values.libraryPath, sizeof(values.libraryPath)},
        {"--config", values.configName, sizeof(values.configName)},
        {"--platform", values.platform, sizeof(values.platform)},
        {"--manifest", values.manifestName, sizeof(values.manifestName)},
    };

    for (const Entry& entry : flags)
    {
        if (kStrEquals(flag, entry.name))
        {
            *capacity = entry.capacity;
            return entry.buffer;
        }
    }
    return kNULL;
}

bool IsFlag(const char* argument)
{
    return argument[0] == '-';
}
} // namespace

namespace RoTbxUtil
{
ScanOutcome ScanArguments(int argc, const char* const* argv, CommandLine& values)
{
    int i = 1;

    while (i < argc)
    {
        const char* argument = argv[i];
        kSize capacity = 0;

        // Tested before the missing-value rule, so a lone "-h" is help. In "--file -h" the scan
        // stops at "--file" with FlagError and never reaches the "-h".
        if (kStrEquals(argument, "-h") || kStrEquals(argument, "--help"))
            return {ScanOutcome::Help, {}};

        // Unknown flags need a value too, and a value cannot begin with a dash. With "--archive
        // a.dat --file", i is 3 and argc is 4 at the last flag, so the outcome names "--file".
        if (IsFlag(argument) && (i + 1 >= argc || IsFlag(argv[i + 1])))
            return {ScanOutcome::FlagError, argument};

        if (kChar* buffer = BufferOf(values, argument, &capacity))
        {
            // The next argument exists here, since known names start with a dash and so passed the
            // check above. A repeated flag overwrites the earlier value.
            kStrCopy(buffer, capacity, argv[i + 1]); // a longer value is cut, as documented
            i += 2;
        }
        else
        {
            i += 1;
        }
    }
    return {ScanOutcome::Run, {}};
}

void PrintUsage()
{
    static const char* const lines[] = {
        "Usage: ",
        "       RoTbxUtil.exe --file <libFilePath> --archive <archiveFilePath>",
        "       RoTbxUtil.exe --manifest <outManifestFileName> --archive <archiveFilePath>",
        "       RoTbxUtil.exe --config <configFileName> [--platform <platform>]",
        "           <configFileName> - Should be in same directory as application i.e sample_config.xml",
        "           <platform> - Platform to build for. Options are ['arm7', 'linux_arm7', 'linux_arm64', 'win', "
        "'all']. Default is 'all'.",
        "",
        "If archive and file are explicitly specified, archive will be overwritten",
    };

    for (const char* line : lines)
        PrintOut(line);
}
} // namespace RoTbxUtil
