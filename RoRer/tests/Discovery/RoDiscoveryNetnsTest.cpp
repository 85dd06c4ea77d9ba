// Discovery with a real broadcast, on a test network of two namespaces joined by a veth pair: the
// emulator program in one, this test's discovery client (loopback seam off) in the other. It shows
// the client's socket layout at work on Linux: requests leave by broadcast from the sender bound to
// the interface, and replies reach the receiver on the any-address when the sensor answers by
// broadcast, but not when it answers the sender's end point. Needs root; skipped otherwise.
#include "RoDiscoveryTestSupport.h"

#include <BasisTest/kTestNetwork.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace RoDiscoveryTest;

namespace
{
// Runs a program with its arguments (no shell) and returns its exit code; its output, when asked
// for, goes to the pipe whose read end is returned in `output`.
pid_t Spawn(const std::vector<std::string>& arguments, int* output = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (output)
    {
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (output)
    {
        close(pipeEnds[1]);
        *output = pipeEnds[0];
    }
    return pid;
}

int Run(const std::vector<std::string>& arguments)
{
    pid_t pid = Spawn(arguments);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two namespaces joined by a veth pair: "host" 10.77.0.1/24 and "sensor" 10.77.0.2/24, both with
// loopback up, named after this process so that runs at the same time do not meet. Deleted at the end.
class TestNetwork
{
  public:
    TestNetwork()
    {
        const std::string host = hostName, sensor = sensorName;
        const std::string hostLink = "vh" + suffix, sensorLink = "vs" + suffix;
        const std::vector<std::vector<std::string>> steps = {
            {"ip", "netns", "add", sensor},
            {"ip", "netns", "add", host},
            {"ip", "link", "add", hostLink, "type", "veth", "peer", "name", sensorLink},
            {"ip", "link", "set", hostLink, "netns", host},
            {"ip", "link", "set", sensorLink, "netns", sensor},
            {"ip", "netns", "exec", host, "ip", "addr", "add", "10.77.0.1/24", "brd", "10.77.0.255", "dev", hostLink},
            {"ip", "netns", "exec", sensor, "ip", "addr", "add", "10.77.0.2/24", "brd", "10.77.0.255", "dev", sensorLink},
            {"ip", "netns", "exec", host, "ip", "link", "set", "lo", "up"},
            {"ip", "netns", "exec", sensor, "ip", "link", "set", "lo", "up"},
            {"ip", "netns", "exec", host, "ip", "link", "set", hostLink, "up"},
            {"ip", "netns", "exec", sensor, "ip", "link", "set", sensorLink, "up"},
        };
        for (const auto& step : steps)
        {
            if (Run(step) != 0)
                return;
        }
        built = true;
    }

    ~TestNetwork()
    {
        if (emulator > 0)
        {
            kill(emulator, SIGTERM);
            waitpid(emulator, nullptr, 0);
            close(emulatorOutput);
        }
        Run({"ip", "netns", "del", hostName});
        Run({"ip", "netns", "del", sensorName});
    }

    // The emulator program in the sensor's namespace, on 0.0.0.0 with discovery on 3220; true once
    // it is ready.
    bool StartSensor(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments = {"ip", "netns", "exec", sensorName, SENSOR_EMULATOR_PROGRAM,
                                              "--address", "0.0.0.0", "--control", "0", "--health", "0",
                                              "--data", "0", "--discovery", "3220", "--device-id", "10042"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        emulator = Spawn(arguments, &emulatorOutput);
        std::string printed;
        char buffer[256];
        pollfd entry = {emulatorOutput, POLLIN, 0};
        while (emulator > 0 && printed.find("ready") == std::string::npos && poll(&entry, 1, 10000) > 0)
        {
            ssize_t count = read(emulatorOutput, buffer, sizeof buffer);
            if (count <= 0)
                break;
            printed.append(buffer, static_cast<size_t>(count));
        }
        return printed.find("ready") != std::string::npos;
    }

    // Moves this thread, and the threads and sockets it makes from now on, into the host namespace.
    bool EnterHost() const
    {
        int fd = open(("/var/run/netns/" + hostName).c_str(), O_RDONLY | O_CLOEXEC);
        bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0)
            close(fd);
        return entered;
    }

    bool built = false;

  private:
    std::string suffix = std::to_string(getpid());
    std::string hostName = "rohost" + suffix;
    std::string sensorName = "rosensor" + suffix;
    pid_t emulator = -1;
    int emulatorOutput = -1;
};

class DiscoveryOnTestNetwork : public RoDiscoveryTest::AssemblyFixture
{
  protected:
    void SetUp() override
    {
        RoDiscoveryTest::AssemblyFixture::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "building network namespaces needs root";
        network = std::make_unique<TestNetwork>();
        ASSERT_TRUE(network->built) << "the test network could not be built";
    }

    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(discovery), kOK);
        network.reset();
        RoDiscoveryTest::AssemblyFixture::TearDown();
    }

    // A client in the host namespace, with the seam off: the namespace's own interfaces are its world.
    void StartClient()
    {
        ASSERT_TRUE(network->EnterHost());
        ASSERT_EQ(BasisTest_EnableLoopbackNetwork(kFALSE), kOK);
        ASSERT_EQ(RoDiscovery_Construct(&discovery, kTRUE, kNULL), kOK);
    }

    std::vector<RoDiscoveryInfo> Enumerate() { return RoDiscoveryTest::Enumerate(discovery); }

    std::unique_ptr<TestNetwork> network;
    RoDiscovery discovery = kNULL;
};
} // namespace

TEST_F(DiscoveryOnTestNetwork, ASensorAnsweringByBroadcastIsFoundAndAddressed)
{
    ASSERT_TRUE(network->StartSensor({"--reply-to", "10.77.0.255"}));
    StartClient();

    std::vector<RoDiscoveryInfo> records = Enumerate();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 10042u);
    EXPECT_EQ(Text(records[0].discoveryServerAddress), "10.77.0.2");

    RoAddressInfo address = {};
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10042, &address), kOK);
    RoDiscoveryExtInfo info = kNULL;
    ASSERT_EQ(RoDiscovery_GetExtendedInfo(discovery, 10042, &info, kNULL), kOK);
    EXPECT_EQ(RoDiscoveryExtInfo_Id(info), 10042u);
    EXPECT_EQ(kObject_Destroy(info), kOK);
}

TEST_F(DiscoveryOnTestNetwork, ASensorAnsweringTheSendersEndPointIsNotHeard)
{
    ASSERT_TRUE(network->StartSensor({}));
    StartClient();

    EXPECT_TRUE(Enumerate().empty());
    RoAddressInfo address = {};
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10042, &address), kERROR_NOT_FOUND);
}
