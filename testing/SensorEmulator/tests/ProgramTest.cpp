// The sensor-emulator program: reports its ports, serves on them, and ends cleanly on SIGTERM.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace EmulatorTest;

namespace
{
// Runs the emulator as a child process with its standard output on a pipe. Banner reads that pipe,
// Stop signals and reaps the child, and the destructor cleans up whatever a test leaves running,
// so a failed assertion leaves no stray process behind.
class Program
{
public:
    explicit Program(std::vector<std::string> arguments)
    {
        // Everything the child needs is made before the fork: between fork and exec it only calls what is
        // safe there, whatever threads the test has.
        std::vector<char*> argv{const_cast<char*>(SENSOR_EMULATOR_PROGRAM)};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // execv finds the end of the argument list by this null pointer. The pointers aim into the
        // strings of arguments, which live until the constructor returns.
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0)
        {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the buffered output
            // that the child copied from the test process.
            _exit(127);
        }
        // The parent must give up its copy of the write end. While it stayed open, fgets in Banner
        // would never see end of file from a child that exits without printing "ready".
        close(out[1]);
        output = fdopen(out[0], "r");
    }

    ~Program()
    {
        // Once Stop has reaped the child, its pid may belong to another process, so it must not be
        // signalled again.
        if (pid > 0 && !exited)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output)
            fclose(output);
    }

    // Lines printed up to "ready".
    std::vector<std::string> Banner()
    {
        std::vector<std::string> lines;
        char line[256];
        // Ends at "ready" or at end of file, so a program that quits early gives the lines it
        // printed, perhaps none.
        while (fgets(line, sizeof line, output))
        {
            std::string text(line);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            if (text == "ready")
                break;
            lines.push_back(text);
        }
        return lines;
    }

    // The exit status after the signal, or -1 when the program did not end within the time-out.
    int Stop(int signal, std::chrono::milliseconds timeout)
    {
        kill(pid, signal);
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                exited = true;
                // A death by signal is reported the way shells do it: SIGKILL, signal 9, gives 137
                // and cannot pass for a clean 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(5ms);
        }
        return -1;
    }

private:
    pid_t pid = -1;
    FILE* output = nullptr;
    bool exited = false;
};

struct SensorLine
{
    unsigned id = 0, control = 0, health = 0, data = 0;
};

// The line alternates labels and numbers. Each label overwrites word and is dropped, and numbers
// missing from a short line stay 0.
SensorLine ParseSensor(const std::string& line)
{
    SensorLine sensor;
    std::istringstream in(line);
    std::string word;
    in >> word >> sensor.id >> word >> sensor.control >> word >> sensor.health >> word >> sensor.data;
    return sensor;
}

TEST(SensorEmulatorProgram, ServesTheSensorsItReportsAndEndsOnSigterm)
{
    Program program({"--ephemeral", "--sensors", "2", "--device-id", "500", "--running", "--frame-rate", "100"});
    std::vector<std::string> banner = program.Banner();
    // Two sensor lines and the discovery line. The assertion must stop the test here because the
    // lines are indexed next.
    ASSERT_EQ(banner.size(), 3u);
    SensorLine first = ParseSensor(banner[0]);
    SensorLine second = ParseSensor(banner[1]);
    EXPECT_EQ(first.id, 500u);
    EXPECT_EQ(second.id, 501u);
    unsigned discoveryPort = 0;
    ASSERT_EQ(std::sscanf(banner[2].c_str(), "discovery %u", &discoveryPort), 1);

    // The control port comes from the second sensor and the data port from the first, so both
    // sensors have to serve.
    TcpPeer control(static_cast<uint16_t>(second.control));
    EXPECT_EQ(control.Exchange(0x4511), Hex("0c000000 1145 01000000 65 15"));
    TcpPeer data(static_cast<uint16_t>(first.data));
    EXPECT_TRUE(data.Receive(6).has_value()); // frames flow: the sensor runs

    UdpPeer udp;
    udp.SendTo(static_cast<uint16_t>(discoveryPort),
               Join({Hex("20000000 00000000 01000000 00000000 4e564c5544500000"), Bytes(8, 0)}));
    EXPECT_TRUE(udp.Receive().has_value());
    EXPECT_TRUE(udp.Receive().has_value());

    EXPECT_EQ(program.Stop(SIGTERM, 1s), 0);
    // The test still holds this connection open, so its end comes from the program's side.
    EXPECT_TRUE(control.Closed());
}

TEST(SensorEmulatorProgram, RefusesAnUnknownOption)
{
    Program program({"--no-such-option"});
    EXPECT_TRUE(program.Banner().empty());
    // Signal 0 delivers nothing, so Stop only waits for the program to end by itself with status
    // 2.
    EXPECT_EQ(program.Stop(0, 1s), 2);
}
} // namespace
