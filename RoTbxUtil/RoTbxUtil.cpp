// Entry point of the package utility: scans the command line, chooses the mode and runs it.
#include "CommandLine.h"
#include "Console.h"
#include "Modes.h"

#include <Basis/Basis.h>

using namespace RoTbxUtil;

namespace
{
// Every platform log entry (among them the lines of a constructed exception) goes to standard output.
kStatus ConsoleLogHandler(kPointer, const kLogArgs* entry)
{
    PrintOut(entry->message ? entry->message : "");
    return kOK;
}

bool IsKnownPlatform(const char* platform)
{
    for (const char* known : {"all", "arm7", "linux_arm7", "linux_arm64", "win"})
    {
        if (kStrEquals(platform, known))
            return true;
    }
    return false;
}

// A command-line error: the message on standard error, the usage on standard output.
int CommandLineError(const std::string& message)
{
    PrintErr(message);
    PrintUsage();
    return 1;
}

int RunMode(CommandLine& values)
{
    if (values.configName[0] != '\0')
    {
        if (values.platform[0] == '\0')
            kStrCopy(values.platform, sizeof(values.platform), "all");

        if (!IsKnownPlatform(values.platform))
            return CommandLineError(
                "ERROR: Platform must be specified ['arm7', 'linux_arm7', 'linux_arm64', 'win', 'all'].\n");

        return ConfigMode(values.platform, values.configName);
    }
    if (values.archivePath[0] != '\0' && values.manifestName[0] != '\0')
        return ManifestMode(values.archivePath, values.manifestName);

    if (values.archivePath[0] != '\0' && values.libraryPath[0] != '\0')
        return InjectMode(values.libraryPath, values.archivePath);

    return CommandLineError("ERROR: No flags specified.\n");
}

int Run(int argc, char** argv)
{
    CommandLine values;

    if (argc < 2)
    {
        PrintUsage();
        return 1;
    }

    ScanOutcome scan = ScanArguments(argc, argv, values);
    if (scan.kind == ScanOutcome::Help)
    {
        PrintUsage();
        return 0;
    }
    if (scan.kind == ScanOutcome::FlagError)
        return CommandLineError("ERROR: No arguments specified with flag '" + scan.flag + "'");

    return RunMode(values);
}
} // namespace

int main(int argc, char** argv)
{
    BasisLib_EnableLeakLogging(kTRUE);
    BasisLib_AddLogHandler(ConsoleLogHandler, kNULL);

    int result = Run(argc, argv);

    BasisLib_RemoveLogHandler(ConsoleLogHandler, kNULL);
    return result;
}
