// tbx-run: loads a tool plug-in, sets parameters, feeds frames (synthetic or from a surface file) and
// prints the description and each frame's results, as a table or as JSON.
#include "Report.h"

#include <BasisTest/kTestNetwork.h>
#include <TbxHost/ToolSession.h>
#include <TbxKit/Objects.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <unistd.h>

using namespace TbxHost;

namespace
{
struct Options
{
    std::string plugin;
    std::vector<std::pair<std::string, std::string>> params;
    kSize frames = 1;
    std::string input;
    bool json = false;
    bool diagnostics = false;
    bool loopback = false;
    // Tells "--source 0" from no option at all; when false, main leaves the session's source as it
    // is.
    bool hasSource = false;
    k32s source = 0;
    long long waitMs = 0;
};

void Usage(FILE* out)
{
    // The kinds are joined from NamedFrameKinds, so the help text follows that list without being
    // edited.
    std::string kinds;
    for (const std::string& kind : NamedFrameKinds())
        kinds += (kinds.empty() ? "" : "|") + kind;

    fprintf(out,
            "usage: tbx-run PLUGIN [--param NAME=VALUE]... [--frames N] [--input KIND|FILE] [--source N] [--diagnostics]\n"
            "               [--json] [--loopback] [--wait MS]\n"
            "  KIND: %s (default: by the tool's source type)\n"
            "  FILE: a surface file (stream form, version 1 or 2)\n"
            "  --loopback: the platform's network is loopback only (peers on this machine)\n"
            "  --wait MS: waits this long after the start, before the first frame (for a tool whose\n"
            "             connections to its peers are made in the background)\n",
            kinds.c_str());
}

// Accepts a whole decimal number from 0 to the limit. "12x" fails because parsing stops at the x,
// and an empty text fails on its first character. A number too large for long long comes back as
// the largest one and so exceeds the limit. The value is stored even on failure, so use it only
// after true.
bool ParseCount(const char* text, long long limit, long long& value)
{
    char* end = nullptr;
    value = strtoll(text, &end, 10);
    return *text && *end == '\0' && value >= 0 && value <= limit;
}

// Goes through the arguments once, and an option that takes a value advances the index past it.
// Such an option in last place has no value, matches no branch and ends as an unexpected argument,
// as does a second plug-in name.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        long long number = 0;

        if (arg == "--json")
            options.json = true;
        else if (arg == "--diagnostics")
            options.diagnostics = true;
        else if (arg == "--loopback")
            options.loopback = true;
        else if (arg == "--param" && hasValue)
        {
            std::string assignment = argv[++i];
            // Splits at the first sign only: "a=b=c" sets a to "b=c". An empty value is allowed,
            // an empty name is not.
            size_t equals = assignment.find('=');
            if (equals == std::string::npos || equals == 0)
                return (error = "--param takes NAME=VALUE"), false;
            options.params.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
        }
        else if (arg == "--frames" && hasValue)
        {
            if (!ParseCount(argv[++i], 100000, number))
                return (error = "--frames takes a count from 0 to 100000"), false;
            options.frames = (kSize)number;
        }
        else if (arg == "--source" && hasValue)
        {
            if (!ParseCount(argv[++i], 5, number))
                return (error = "--source takes a source option from 0 to 5"), false;
            options.hasSource = true;
            options.source = (k32s)number;
        }
        else if (arg == "--input" && hasValue)
            options.input = argv[++i];
        else if (arg == "--wait" && hasValue)
        {
            if (!ParseCount(argv[++i], 600000, number))
                return (error = "--wait takes milliseconds from 0 to 600000"), false;
            options.waitMs = number;
        }
        else if (!arg.empty() && arg[0] != '-' && options.plugin.empty())
            options.plugin = arg;
        else
            return (error = "unexpected argument '" + arg + "'"), false;
    }
    if (options.plugin.empty())
        return (error = "no plug-in given"), false;
    return true;
}

// The synthetic input that suits the tool's first source type.
std::string DefaultInput(const TbxKit::ToolInfoModel& info)
{
    // A tool that lists no source types is treated as one that takes surfaces.
    TbxDataType type = info.sourceTypes.empty() ? TBX_DATA_TYPE_SURFACE : info.sourceTypes.front();

    if (type == TBX_DATA_TYPE_UNIFORM_PROFILE)
        return "profile";
    if (type == TBX_DATA_TYPE_RAW_PROFILE)
        return "raw-profile";
    return "dome";
}

// Named kinds are tried first, so a file called "dome" must be given as "./dome". For a file the
// frame number plays no part: each frame reads the same file again.
bool MakeFrame(const std::string& input, kSize n, Frame& frame, std::string& error)
{
    if (MakeNamedFrame(input, n, frame))
        return true;

    if (!std::filesystem::is_regular_file(input))
        return (error = "'" + input + "' is neither an input kind nor a surface file"), false;

    // Starts from an empty frame, whatever the attempt above left in it.
    frame = Frame();
    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    return ReadSurfaceFile(input, frame.sources[0].surface, error);
}

int Fail(const std::string& message)
{
    fprintf(stderr, "tbx-run: %s\n", message.c_str());
    return 1;
}

// Standard output for the JSON alone: what the plug-in and its libraries print (to standard output, on
// any thread, until the process ends) goes to standard error instead. The stream the JSON goes to, or null.
FILE* TakeStandardOutput()
{
    // Text already buffered must go out before the descriptor changes, or it would end up on
    // standard error.
    fflush(stdout);
    // The copy has to be made before dup2, which closes the original descriptor 1.
    int json = dup(STDOUT_FILENO);
    if (json < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return nullptr;
    return fdopen(json, "w");
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;

    if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h")))
        return Usage(stdout), 0;
    if (!ParseOptions(argc, argv, options, error))
    {
        Usage(stderr);
        return Fail(error);
    }

    // Done before the plug-in is loaded, since its libraries may print as soon as they load.
    FILE* jsonOut = options.json ? TakeStandardOutput() : stdout;
    if (!jsonOut)
        return Fail("standard output cannot be kept for the JSON");
    if (options.loopback && !kSuccess(BasisTest_EnableLoopbackNetwork(kTRUE)))
        return Fail("the loopback network cannot be switched on");

    // Declared before the description's holder and the session, so it is destroyed after them, on
    // early returns too.
    std::unique_ptr<Plugin> plugin;
    if (!kSuccess(Plugin::Load(options.plugin, plugin, error)))
        return Fail(options.plugin + ": " + error);

    TbxToolInfo description = kNULL;
    if (!kSuccess(plugin->Describe(&description)))
        return Fail("the tool's VDescribe failed");
    // Takes over the reference from Describe and gives it up on each way out of main.
    TbxKit::Ref heldDescription(description);
    if (options.input.empty())
        options.input = DefaultInput(TbxKit::ModelOf<TbxKit::ToolInfoModel>(description));

    // At least one frame is made even for "--frames 0", because opening the session needs a sensor
    // derived from the first. Building them all here also makes bad input fail before the tool
    // starts.
    std::vector<Frame> frames(std::max<kSize>(options.frames, 1));
    for (kSize n = 0; n < frames.size(); ++n)
    {
        if (!MakeFrame(options.input, n, frames[n], error))
            return Fail(error);
    }

    std::unique_ptr<ToolSession> session;
    if (!kSuccess(ToolSession::Open(*plugin, SensorOf(frames[0]), session, error)))
        return Fail(error);

    if (options.diagnostics && !kSuccess(session->SetDiagnosticsRouted(true)))
        return Fail("the tool's diagnostics cannot be routed");
    if (options.hasSource && !kSuccess(session->SetSource(options.source)))
        return Fail("the tool does not offer source " + std::to_string(options.source));
    for (const auto& [name, value] : options.params)
    {
        if (!kSuccess(session->SetParam(name, value, error)))
            return Fail(error);
    }

    RunReport report;
    report.plugin = plugin.get();
    report.typeName = session->TypeName();
    report.description = &session->Description();
    report.input = options.input;
    report.configStatus = session->ConfigStatus();
    // Copied after the options and before the start, so the report shows the configuration with
    // the requested settings applied.
    report.config = session->Config();

    kStatus status = session->Start();
    if (!kSuccess(status))
        return Fail(std::string("VStart failed: ") + kStatus_Name(status));
    std::this_thread::sleep_for(std::chrono::milliseconds(options.waitMs));
    // Bounded by the requested count, not by the vector's size: with 0, the one prepared frame is
    // never processed.
    for (kSize n = 0; n < options.frames; ++n)
    {
        report.frames.emplace_back();
        status = session->Process(frames[n], report.frames.back());
        // This status ends the run without a report; the record's own status is printed with its
        // frame instead.
        if (!kSuccess(status))
            return Fail(std::string("the frame could not be run: ") + kStatus_Name(status));
    }
    session->Stop();
    session->Release();
    // Taken after Stop and Release so that lines logged while shutting down are included.
    report.log = session->TakeLog();

    if (options.json)
    {
        fprintf(jsonOut, "%s\n", ReportJson(report).c_str());
        // Buffered output may fail to be written only at closing, for example on a full disk, so
        // the exit code depends on fclose.
        return fclose(jsonOut) == 0 ? 0 : Fail("the JSON could not be written");
    }
    PrintTable(report, stdout);
    return 0;
}
