/*
 * Gives the process tests real loopback sockets, a scratch folder and a manager with a fake
 * process program. SetUp takes the event port's lock before it constructs the manager, and names
 * the record file in an environment variable. An entry made by Entry carries ports from FreePort;
 * once a process runs in it, RecordedArguments reads back what was written to the record file,
 * while datagrams sent by Sender are picked up through Receive. TearDown ends processes still
 * alive before it destroys the manager and removes the folder.
 */
#include "RoAccelProcessSupport.h"
#include "RoAccelEventPort.h"

#include <BasisTest/kFileSeams.h>
#include <BasisTest/kTestClock.h>
#include <Basis/Io/kSocket.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RoAccelProcessTest
{
namespace
{
sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    endpoint.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return endpoint;
}

std::string RecordFile(const std::string& folder)
{
    return folder + "/arguments";
}
} // namespace

std::string Text(kIpAddress address)
{
    kChar text[64] = {};
    kIpAddress_Format(address, text, sizeof(text));
    return text;
}

// Binding port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before the return, so nothing reserves the port until its user binds it.
k16u FreePort()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local = Loopback(0);
    socklen_t length = sizeof local;
    bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    close(fd);
    return ntohs(local.sin_port);
}

bool Accepts(k16u port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer = Loopback(port);
    bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0;
    close(fd);
    return connected;
}

bool Answers(k16u port)
{
    return RoTestClock::Eventually([&] { return Accepts(port); });
}

Sender::Sender()
{
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local = Loopback(0);
    bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

Sender::~Sender()
{
    close(fd);
}

void Sender::Send(const std::vector<uint8_t>& bytes) const
{
    sockaddr_in manager = Loopback(RO_ACCELERATOR_EVENT_PORT);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&manager), sizeof manager);
}

k32u Sender::Port() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

void Fixture::SetUp()
{
    ASSERT_TRUE(RoAccelEventPort::Hold()) << "the event port's file lock stayed taken";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/roaccel-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
    setenv("RO_FAKE_PROCESS_RECORD", RecordFile(folder).c_str(), 1);
    ASSERT_EQ(BasisTest_SetApplicationDirectory(FAKE_ACCEL_PROCESS_DIR), kOK);
    ASSERT_EQ(RoAccelTestAssembly::Construct(&assembly), kOK);
    ASSERT_EQ(RoAcceleratorMgr_Construct(&manager, kNULL), kOK);
}

void Fixture::TearDown()
{
    for (RoAcceleratorMgrSensorEntry& entry : entries)
    {
        if (entry.sensorProcess && kProcess_IsAlive(entry.sensorProcess))
            kProcess_Terminate(entry.sensorProcess);
        kDestroyRef(&entry.sensorProcess);
    }
    EXPECT_EQ(kObject_Destroy(manager), kOK);
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
    BasisTest_SetApplicationDirectory(kNULL);
    std::filesystem::remove_all(folder);
}

RoAcceleratorMgrSensorEntry& Fixture::Entry(k32u sensorId, const char* platformAddress)
{
    // A deque keeps references to its elements valid when more are added at the end, so a test can
    // hold several entries at once.
    RoAcceleratorMgrSensorEntry& entry = entries.emplace_back();
    entry.sensorId = sensorId;
    EXPECT_EQ(kIpAddress_Parse(&entry.platformIpAddress, platformAddress), kOK);
    entry.portInfo = {FreePort(), FreePort(), FreePort(), FreePort(), FreePort(), FreePort()};
    entry.eventRemoteAddr = {kIpAddress_LoopbackV4(), 0};
    return entry;
}

std::vector<std::string> Fixture::RecordedArguments()
{
    std::vector<std::string> arguments;
    std::string file = RecordFile(folder);

    if (!RoTestClock::Eventually([&] { return std::filesystem::exists(file); }))
        return arguments;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        arguments.push_back(line);
    return arguments;
}

kStatus Fixture::Receive(RoAcceleratorMgrWorkerMsg* message)
{
    kSocket socket = kUdpClient_Socket(xRoAcceleratorMgr_CastRaw(manager)->threads.eventUdpClient);
    // The socket is borrowed from the manager's own UDP client. Polling it first bounds the wait:
    // without a datagram within 5000 ms, RoAcceleratorMgr_ReceiveEvent is not called at all.
    pollfd entry = {(int)kSocket_Handle(socket), POLLIN, 0};

    if (poll(&entry, 1, 5000) != 1)
        return kERROR_TIMEOUT;
    return RoAcceleratorMgr_ReceiveEvent(manager, message);
}

std::vector<RoAcceleratorMgrWorkerMsg> Fixture::ReceiveEvents(size_t count)
{
    std::vector<RoAcceleratorMgrWorkerMsg> events;

    // The first timeout or failed receive ends the loop, so the result can be shorter than count.
    for (RoAcceleratorMgrWorkerMsg message = {}; events.size() < count && kSuccess(Receive(&message));)
        events.push_back(message);
    return events;
}
} // namespace RoAccelProcessTest
