// tbx-run on the test tool's plug-in: the table, the JSON (checked by an independent JSON reader) and
// the refusals of the command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct Outcome
{
    int exitCode = -1;
    std::string output; // standard output and standard error
};

// Runs the command through the shell and reads to the end of its output before collecting its
// status. The appended redirection applies to the last command of a pipeline only.
Outcome Execute(const std::string& command)
{
    Outcome run;
    std::array<char, 4096> buffer;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");

    // A line longer than the buffer arrives in pieces of up to 4095 characters, which are joined
    // again here.
    while (pipe && fgets(buffer.data(), (int)buffer.size(), pipe))
        run.output += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    // If the pipe could not be opened the status is -1, which does not count as a normal exit, so
    // the exit code is -1 too, as it is for a shell ended by a signal.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The arguments reach the shell unquoted, so spaces separate them.
std::string TbxRun(const std::string& arguments)
{
    return std::string(TBX_RUN_PROGRAM) + " " + TBX_TEST_TOOL_PLUGIN + " " + arguments;
}
} // namespace

TEST(TbxRun, PrintsTheDescriptionAndEachFrameAsATable)
{
    // The option name Max must be resolved to its value, 1, which the table shows. The host
    // numbers frames from 0, while the tool raises its counter before logging, so the host's frame
    // 1 is the tool's frame 2.
    Outcome run = Execute(TbxRun("--param Mode=Max --param Offset=0.5 --frames 2 --input step"));

    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* expected : {"Tool        TestHeight \"Test Height\"", "Input       step",
                                 "  Mode                         int              1", "Frame 0 (VProcess kOK)",
                                 "Frame 1 (VProcess kOK)", "rendering: 1 line set(s), 1 point set(s)",
                                 "log: TestHeight: frame 2", "log: TestHeight: stopped after 2 frames"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    // The search is case-sensitive, so the tool's own log line "frame 2" does not match.
    EXPECT_EQ(run.output.find("Frame 2"), std::string::npos);
}

TEST(TbxRun, WritesJsonThatAJsonReaderAccepts)
{
    // The step input rises by 2 mm from x = 0.05 on in frame 1; Mode Max reads 1.1 + 2 + 0.5 there.
    std::string check =
        "python3 -c 'import json,sys; d=json.load(sys.stdin); f=d[\"frames\"]; "
        "assert d[\"tool\"][\"name\"]==\"TestHeight\"; assert len(f)==2; "
        "h=[o for o in f[1][\"outputs\"] if o[\"name\"]==\"Height\"][0]; "
        "assert h[\"decision\"]==0 and abs(h[\"value\"]-3.6)<1e-6, h; "
        "p=[o for o in f[0][\"outputs\"] if o[\"kind\"]==\"feature\"][0]; assert p[\"written\"]; "
        "assert f[0][\"leakedBlocks\"]==0; print(\"json ok\")'";
    // In this pipeline the exit code is that of python3, which is nonzero when parsing or an
    // assertion fails.
    Outcome run = Execute(TbxRun("--json --frames 2 --input step --param Mode=1 --param Offset=0.5") + " | " + check);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("json ok"), std::string::npos) << run.output;
}

TEST(TbxRun, ReadsFramesFromASurfaceFile)
{
    // The process id keeps test processes running at the same time from sharing a file.
    std::string path = "/tmp/tbx-run-test-" + std::to_string(getpid()) + ".srf";
    FILE* file = fopen(path.c_str(), "wb");
    int32_t header[3] = {1, 2, 2};
    double geometry[6] = {1, 1, 0.5, 0, 0, 0};
    // With the z scale of 0.5, the raw heights 2, 4 and 6 become 1, 2 and 3. The tool skips
    // -32768, so the count is 3 and not 4.
    int16_t heights[4] = {2, 4, 6, -32768};
    fwrite(header, sizeof(header), 1, file);
    fwrite(geometry, sizeof(geometry), 1, file);
    fwrite(heights, sizeof(heights), 1, file);
    // Closing flushes the buffered bytes, which must be on disk before the other process reads
    // them.
    fclose(file);

    Outcome run = Execute(TbxRun("--input " + path));
    // Removed before the assertions, so that a failing one leaves no file behind.
    remove(path.c_str());

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The space after the number keeps longer values such as 2.5 or 25 from matching.
    EXPECT_NE(run.output.find("Height                       2 "), std::string::npos) << run.output; // mean of 1, 2, 3
    EXPECT_NE(run.output.find("Point Count                  3 "), std::string::npos) << run.output;
}

TEST(TbxRun, RefusesWhatItCannotRun)
{
    // Each row pairs a command with a part of the message it must print. The tool declares only
    // the options 0 and 1 for Mode and only the sources 0 and 1. The last two rows bypass TbxRun,
    // because they need another library or no plug-in.
    const std::pair<std::string, const char*> cases[] = {
        {TbxRun("--param Mode=7"), "Mode: 7 is not one of the options"},
        {TbxRun("--param Nothing=1"), "the tool has no parameter 'Nothing'"},
        {TbxRun("--param Mode"), "--param takes NAME=VALUE"},
        {TbxRun("--frames many"), "--frames takes a count"},
        {TbxRun("--wait soon"), "--wait takes milliseconds"},
        {TbxRun("--input spiral"), "'spiral' is neither an input kind nor a surface file"},
        {TbxRun("--source 3"), "the tool does not offer source 3"},
        {std::string(TBX_RUN_PROGRAM) + " " + TBX_KIT_LIBRARY, "kPlugin_AssemblyVersion is missing"},
        {TBX_RUN_PROGRAM, "no plug-in given"},
    };
    for (const auto& [command, message] : cases)
    {
        Outcome run = Execute(command);
        // Exactly 1 is required, so a run ended by a signal does not pass as a refusal.
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_NE(run.output.find(message), std::string::npos) << command << "\n" << run.output;
    }
}
