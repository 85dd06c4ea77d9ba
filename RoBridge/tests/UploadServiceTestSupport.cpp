/*
 * Gives tests an upload service in two shapes: a running one with its own thread, and a bare
 * command queue that the test empties itself. Both build the assembly that registers the command
 * class before anything that uses it, and destroy it last. Against the running service, work is
 * queued and its outcome is then polled through flags and counters, because the thread finishes in
 * its own time. ParkedThread stalls that thread by holding the bridge lock.
 */
#include "UploadServiceTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
kAssembly testAssembly = kNULL;

// Writes the result only on full success; a failure after construction releases the half-built
// assembly, so the caller's handle keeps its old value.
kStatus BuildAssembly(kAssembly* result)
{
    kAssembly assembly = kNULL;
    kCheck(xkAssembly_ConstructInternal(&assembly, &testAssembly, "RoBridgeTest", kVersion_Create(1, 0, 0, 0),
                                        kVersion_Create(6, 3, 10, 10)));
    kStatus status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, xxRoFtpClientCommand_Register, "RoFtpClientCommand");
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);
    if (!kSuccess(status))
    {
        xkAssembly_VRelease(assembly);
        return status;
    }
    *result = assembly;
    return kOK;
}
} // namespace

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0. It runs on the calling thread, about every 2 ms.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

UploadAssembly::UploadAssembly()
{
    EXPECT_EQ(BuildAssembly(&assembly), kOK);
}

UploadAssembly::~UploadAssembly()
{
    kObject_Destroy(assembly);
}

UploadQueue::UploadQueue(kSize byteLimit)
{
    EXPECT_EQ(BuildAssembly(&assembly), kOK);
    EXPECT_EQ(kSemaphore_Construct(&service.semaphore, 1, kNULL), kOK);
    EXPECT_EQ(kMsgQueue_Construct(&service.commandQueue, xxRoFtpClientCommand_type, kNULL), kOK);
    EXPECT_EQ(kMsgQueue_SetMaxSize(service.commandQueue, byteLimit), kOK);
}

UploadQueue::~UploadQueue()
{
    // Commands the test never took are cleared while their queue and the assembly registering
    // their class still exist.
    kMsgQueue_Purge(service.commandQueue);
    kObject_Destroy(service.commandQueue);
    kObject_Destroy(service.semaphore);
    kObject_Destroy(assembly);
}

// Drains the queue without blocking: the zero timeout ends the loop once nothing is left. Each
// removed command belongs to this loop, so name and bytes are copied out before it is destroyed. A
// command without a memory stream yields empty bytes.
std::vector<UploadQueue::File> UploadQueue::Take()
{
    std::vector<File> files;
    RoFtpClientCommand command = kNULL;
    while (kMsgQueue_Remove(service.commandQueue, &command, 0) == kOK)
    {
        RoFtpClientCommandClass* obj = (RoFtpClientCommandClass*)command;
        EXPECT_EQ(obj->command, FTP_CLIENT_DATA_ARCHIVE);
        EXPECT_TRUE(obj->useMemory);
        std::string bytes;
        if (obj->streamMemory)
            bytes.assign((const char*)kMemory_At(obj->streamMemory, 0), (size_t)kMemory_Length(obj->streamMemory));
        files.push_back({obj->remoteFilename, bytes, obj->suppressLog});
        kObject_Destroy(command);
    }
    return files;
}

// Empties the queue as Take does, so the contents of these uploads are gone afterwards.
std::vector<std::string> UploadQueue::TakeNames()
{
    std::vector<std::string> names;
    for (const File& file : Take())
        names.push_back(file.name);
    return names;
}

TestUploadService::TestUploadService()
{
    bridge->cfg.ftpEnable = kTRUE;
    EXPECT_EQ(BuildAssembly(&assembly), kOK);
    EXPECT_EQ(FtpClient_Construct(&service, bridge.get()), kOK);
}

TestUploadService::~TestUploadService()
{
    // The service goes before the assembly; the bridge it was built on is a member and outlives
    // this body.
    EXPECT_EQ(FtpClient_Destroy(service), kOK);
    kObject_Destroy(assembly);
}

// Returning only means the attempt is over, not that it succeeded; Connected and Reason tell. A
// failed ASSERT leaves this function alone, and the calling test carries on.
void TestUploadService::Connect(const std::string& address, k32u port, FtpClientConnectionType type,
                                const std::string& user, const std::string& password, k32u queueMb,
                                const std::string& dns)
{
    ASSERT_EQ(FtpClient_Connect(service, address.c_str(), dns.c_str(), port, user.c_str(), password.c_str(), type,
                                queueMb, kFALSE),
              kOK);
    ASSERT_TRUE(WaitFor([&] { return !ConnectPending(); }, 40000));
}

bool TestUploadService::ConnectPending()
{
    kBool pending = kFALSE;
    k64u since = 0;
    FtpClient_ConnectPending(service, &pending, &since);
    return pending;
}

bool TestUploadService::Connected()
{
    kBool connected = kFALSE;
    FtpServerConnectFailReason reason = 0;
    FtpClient_ConnectInfo(service, &connected, &reason);
    return connected;
}

FtpServerConnectFailReason TestUploadService::Reason()
{
    kBool connected = kFALSE;
    FtpServerConnectFailReason reason = 0;
    FtpClient_ConnectInfo(service, &connected, &reason);
    return reason;
}

k32u TestUploadService::Successes()
{
    return Counts().first;
}

k32u TestUploadService::Failures()
{
    return Counts().second;
}

std::pair<k32u, k32u> TestUploadService::Counts()
{
    k32u success = 0, fail = 0;
    FtpClient_ArchiveCount(service, &success, &fail);
    return {success, fail};
}

// Compares the counters by exact equality: 2 successes and 1 failure satisfy a count of 3, a total
// of 4 does not.
bool TestUploadService::WaitForOutcomes(k32u count, int timeoutMs)
{
    return WaitFor([&] { return Counts().first + Counts().second == count; }, timeoutMs);
}

kStatus TestUploadService::Archive(const std::string& remote, const std::string& bytes, kBool suppressLog)
{
    return FtpClient_ArchiveMemory(service, remote.c_str(), MemoryOf(bytes), suppressLog);
}

std::string TestUploadService::Log()
{
    // The returned copy is made before the guard unlocks, so the service cannot change the text
    // midway.
    std::lock_guard<std::mutex> guard(*service->ftpClient.logMutex);
    return *service->ftpClient.log;
}

kMemory MemoryOf(const std::string& bytes)
{
    kMemory memory = kNULL;
    EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    kStream_Write(memory, bytes.data(), bytes.size());
    kStream_Flush(memory);
    return memory;
}

ParkedThread::ParkedThread(TestUploadService& service) : service(service)
{
    // The lock must be taken before the disconnect is queued, or the thread could finish that
    // command without stalling. An empty queue then shows that the thread has taken it.
    RoBridge_SemaphoreWait(service.bridge.get());
    EXPECT_EQ(FtpClient_Disconnect(service.get(), kTRUE), kOK);
    EXPECT_TRUE(WaitFor([&] { return kMsgQueue_Count(service->commandQueue) == 0; }));
}

ParkedThread::~ParkedThread()
{
    Release();
}

void ParkedThread::Release()
{
    // The flag limits the post to one, so an early Release followed by the destructor does not
    // raise the semaphore twice.
    if (held)
        RoBridge_SemaphorePost(service.bridge.get());
    held = false;
}

// Keeps the text between the prefix and the next comma and space: "FTP Client write failed, a.csv,
// timeout" gives "a.csv". A name containing that separator is cut there, and repeated names
// collapse into one.
std::set<std::string> FailedUploads(BridgeLogLines& log)
{
    const std::string head = "FTP Client write failed, ";
    std::set<std::string> names;
    for (const std::string& line : log.Lines())
        if (line.rfind(head, 0) == 0)
            names.insert(line.substr(head.size(), line.find(", ", head.size()) - head.size()));
    return names;
}
