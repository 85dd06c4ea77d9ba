// Helpers of the upload service's tests: the assembly that registers the command class, a running
// service beside a test bridge, and a way to hold the service thread still.
#ifndef RO_BRIDGE_TESTS_UPLOAD_SERVICE_TEST_SUPPORT_H
#define RO_BRIDGE_TESTS_UPLOAD_SERVICE_TEST_SUPPORT_H

#include "RoBridgeTestSupport.h"

#include <RoBridge/FtpClientService.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Waits (real time, at most timeoutMs) until the condition holds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// An upload service running beside a test bridge whose ftpEnable is on, destroyed at the end. The
// assembly that registers "RoFtpClientCommand" lives as long as the service.
class TestUploadService
{
public:
    TestUploadService();
    ~TestUploadService();
    FtpClientService* get() { return service; }
    FtpClientService* operator->() { return service; }

    // Queues a connect (log not suppressed) and waits until the thread has handled it.
    void Connect(const std::string& address, k32u port, FtpClientConnectionType type, const std::string& user,
                 const std::string& password, k32u queueMb = 100, const std::string& dns = "0.0.0.0");
    bool ConnectPending();
    bool Connected();
    FtpServerConnectFailReason Reason();
    k32u Successes();
    k32u Failures();
    // Waits until successes and failures add up to the count and the queue is empty.
    bool WaitForOutcomes(k32u count, int timeoutMs = 20000);
    // Queues the bytes as an in-memory file.
    kStatus Archive(const std::string& remote, const std::string& bytes, kBool suppressLog = kTRUE);
    std::string Log();

    TestBridge bridge;

private:
    std::pair<k32u, k32u> Counts(); // successes, failures
    kAssembly assembly = kNULL;
    FtpClientService* service = kNULL;
};

// The assembly that registers "RoFtpClientCommand", while it lives.
class UploadAssembly
{
public:
    UploadAssembly();
    ~UploadAssembly();

private:
    kAssembly assembly = kNULL;
};

// An upload service without a thread: its queue holds what the bridge hands over, for the test to take.
class UploadQueue
{
public:
    explicit UploadQueue(kSize byteLimit = 0);
    ~UploadQueue();
    FtpClientService* get() { return &service; }

    struct File
    {
        std::string name;
        std::string bytes;
        kBool suppressLog;
    };
    // Takes every queued upload, in queue order.
    std::vector<File> Take();
    std::vector<std::string> TakeNames();

private:
    kAssembly assembly = kNULL;
    FtpClientService service{};
};

// A memory stream holding the bytes.
kMemory MemoryOf(const std::string& bytes);

// Holds the bridge lock and parks the service thread on it: the thread takes one disconnect command
// and then waits to tell the bridge, so commands queued meanwhile stay on the queue. Releasing the
// lock lets the thread go on.
class ParkedThread
{
public:
    explicit ParkedThread(TestUploadService& service);
    ~ParkedThread();
    void Release();

private:
    TestUploadService& service;
    bool held = true;
};

// The remote names of the "FTP Client write failed, NAME, REASON" bridge-log lines.
std::set<std::string> FailedUploads(BridgeLogLines& log);

#endif
