// Helpers of the bridge's tests: captured bridge-log lines, a bridge record with its lock and its
// measurement pool, a drive root of the test's own, and the wait for a call that blocks on the manual clock.
#ifndef RO_BRIDGE_TESTS_SUPPORT_H
#define RO_BRIDGE_TESTS_SUPPORT_H

#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeUtils.h>

#include <BasisTest/kTestClock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Collects every RoBridgeLog line while it lives.
class BridgeLogLines
{
public:
    BridgeLogLines();
    ~BridgeLogLines();
    std::vector<std::string> Lines();
    bool Contains(const std::string& text);

private:
    static void Receive(kPointer receiver, const kChar* line);
    std::mutex lock;
    std::vector<std::string> lines;
};

// Collects the lines of the tool kit's log and of the platform log (the operator's) while it lives. The
// lines may come from any thread; read them once what logs them is known to be done.
class OperatorLogLines
{
public:
    OperatorLogLines();
    ~OperatorLogLines();
    std::vector<std::string> kit, platform;

private:
    static void ReceiveKit(kPointer receiver, const kChar* line);
    static kStatus ReceivePlatform(kPointer receiver, const kLogArgs* args);
    std::mutex lock;
};

// The parts of a bridge that its records and shared operations need: defaults, the lock, the command
// queue and the measurement pool with the given counts.
class TestBridge
{
public:
    explicit TestBridge(k32u measurementCount = 4, k32u queueCount = 1);
    ~TestBridge();
    RoBridge* operator->() { return &bridge; }
    RoBridge* get() { return &bridge; }

private:
    RoBridge bridge{};
};

// A temporary folder that "C:/..." paths map into (RO_DRIVE_ROOT), removed at the end.
class TestDrive
{
public:
    TestDrive();
    ~TestDrive();
    // The native path of a drive path such as "C:/ViZovar/Settings/TbxArchive.xml".
    std::filesystem::path Native(const std::string& drivePath) const;
    void Write(const std::string& drivePath, const std::string& content) const;

    std::filesystem::path root;
};

#include <RoBridge/FtpClient.h>

// A transfer client record with a log text of its own, disconnected at the end.
class TestFtpClient
{
public:
    TestFtpClient();
    ~TestFtpClient();
    FtpClient* operator->() { return &client; }
    FtpClient* get() { return &client; }
    std::string Log();

private:
    FtpClient client{};
    std::string log;
    std::mutex logMutex;
};

// Bytes 0, 1, 2 ... 250, 0, 1 ... of the given size, so a shifted or repeated block shows.
std::string PatternBytes(size_t size);

// Whether the thread (of this process) is blocked in ppoll, where the platform's socket waits block.
bool InSocketWait(pid_t thread);

// A call run on a thread of its own, for a test that moves the manual clock while it waits on a socket.
template <class T>
class SocketCall
{
public:
    explicit SocketCall(std::function<T()> call)
        : result(std::async(std::launch::async, [this, call = std::move(call)] {
              thread = gettid();
              return call();
          }))
    {
    }

    // Waits in real time (up to the limit) until the call blocks on its socket with its deadline fixed: the
    // platform counts a thread as a timed waiter from the start of a socket call, also of a send that never
    // waits, so a clock moved then would fix the next wait's deadline later. Fails, with the call's result,
    // when the call ended first, or when the limit passed.
    testing::AssertionResult WaitsOnItsSocket(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        for (auto giveUp = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < giveUp;)
        {
            if (Ended(std::chrono::milliseconds(0)))
                return testing::AssertionFailure() << "the call ended with " << result.get() << " before it waited";
            if (BasisTest_TimedWaiters() > 0 && thread != 0 && InSocketWait(thread))
                return testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return testing::AssertionFailure() << "the call did not wait on its socket within " << limit.count() << " s";
    }

    bool Ended(std::chrono::milliseconds within) { return result.wait_for(within) == std::future_status::ready; }
    T Result() { return result.get(); }

private:
    std::atomic<pid_t> thread{0};
    std::future<T> result;
};

#endif
