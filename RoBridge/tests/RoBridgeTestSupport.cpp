/*
 * Gives the bridge's tests surroundings that last as long as an object: constructors hook up log
 * capture, build a bridge record with its queues, or redirect the drive root, and destructors undo
 * it. The log collectors register a static function with their own address, and that function
 * appends under a lock because lines can come from other threads. The log capture and the drive
 * root are process-wide, so a test should hold one such object at a time.
 */
#include "RoBridgeTestSupport.h"

#include <Tbx/TbxLog.h>

#include <cstdlib>
#include <fstream>
#include <sys/syscall.h>

BridgeLogLines::BridgeLogLines()
{
    RoBridgeTest_SetLogCapture(&BridgeLogLines::Receive, this);
}

BridgeLogLines::~BridgeLogLines()
{
    RoBridgeTest_SetLogCapture(kNULL, kNULL);
}

void BridgeLogLines::Receive(kPointer receiver, const kChar* line)
{
    BridgeLogLines* self = static_cast<BridgeLogLines*>(receiver);
    std::lock_guard<std::mutex> guard(self->lock);
    self->lines.emplace_back(line);
}

std::vector<std::string> BridgeLogLines::Lines()
{
    std::lock_guard<std::mutex> guard(lock);
    // Returns a copy, so the caller can walk it without the lock while further lines arrive.
    return lines;
}

bool BridgeLogLines::Contains(const std::string& text)
{
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

OperatorLogLines::OperatorLogLines()
{
    TbxLib_AddLogHandler(ReceiveKit, this);
    BasisLib_AddLogHandler(ReceivePlatform, this);
}

OperatorLogLines::~OperatorLogLines()
{
    // The same function and receiver as were added, so other handlers stay registered.
    TbxLib_RemoveLogHandler(ReceiveKit, this);
    BasisLib_RemoveLogHandler(ReceivePlatform, this);
}

void OperatorLogLines::ReceiveKit(kPointer receiver, const kChar* line)
{
    OperatorLogLines* self = static_cast<OperatorLogLines*>(receiver);
    std::lock_guard<std::mutex> guard(self->lock);
    self->kit.push_back(line);
}

kStatus OperatorLogLines::ReceivePlatform(kPointer receiver, const kLogArgs* args)
{
    OperatorLogLines* self = static_cast<OperatorLogLines*>(receiver);
    std::lock_guard<std::mutex> guard(self->lock);
    self->platform.push_back(args->message);
    return kOK;
}

TestBridge::TestBridge(k32u measurementCount, k32u queueCount)
{
    RoBridge_CfgDefault(&bridge.cfg);
    bridge.readSensorCommand.sensorState = 1;
    // The counts go into the record before it is handed to the calls that construct measurement
    // buffers.
    bridge.ethercatMeasurementCount = measurementCount;
    bridge.ethercatMeasurementQueueCount = queueCount;
    kSemaphore_Construct(&bridge.semaphore, 1, kNULL);
    kMsgQueue_ConstructEx(&bridge.commandQueue, kNULL, sizeof(BridgeCommand), kNULL);
    for (kMsgQueue* queue : {&bridge.measurementDataQueueFree, &bridge.measurementDataQueueBusy})
    {
        kMsgQueue_ConstructEx(queue, kNULL, sizeof(RoBridgeMeasurementData), kNULL);
        kMsgQueue_SetMaxCount(*queue, queueCount);
    }
    RoBridge_MeasurementDataConstruct(&bridge, &bridge.measurementData);
    // Fills the free queue to its limit and leaves the busy one empty. With the default count of 1
    // there are two buffers: this one and measurementData.
    for (k32u i = 0; i < queueCount; ++i)
    {
        RoBridgeMeasurementData buffer;
        RoBridge_MeasurementDataConstruct(&bridge, &buffer);
        kMsgQueue_Add(bridge.measurementDataQueueFree, &buffer);
    }
}

TestBridge::~TestBridge()
{
    // Both queues are purged while they still exist, since a test may have moved buffers from free
    // to busy.
    RoBridge_PurgeMeasurementDataQueue(&bridge, bridge.measurementDataQueueFree);
    RoBridge_PurgeMeasurementDataQueue(&bridge, bridge.measurementDataQueueBusy);
    RoBridge_MeasurementDataDestroy(&bridge.measurementData);
    kObject_Destroy(bridge.measurementDataQueueFree);
    kObject_Destroy(bridge.measurementDataQueueBusy);
    kObject_Destroy(bridge.commandQueue);
    kObject_Destroy(bridge.semaphore);
}

TestDrive::TestDrive()
{
    // mkdtemp replaces the X characters in place, so it needs this writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "robridge-test-XXXXXX").string();
    root = mkdtemp(pattern.data());
    setenv("RO_DRIVE_ROOT", (root / "drives").c_str(), 1);
}

TestDrive::~TestDrive()
{
    std::filesystem::remove_all(root);
    unsetenv("RO_DRIVE_ROOT");
}

std::filesystem::path TestDrive::Native(const std::string& drivePath) const
{
    // "C:/New/key" becomes root/drives/C/New/key: the letter is kept and the first three
    // characters are skipped, so a path needs at least those three.
    return root / "drives" / drivePath.substr(0, 1) / drivePath.substr(3);
}

void TestDrive::Write(const std::string& drivePath, const std::string& content) const
{
    std::filesystem::path path = Native(drivePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

TestFtpClient::TestFtpClient()
{
    client.log = &log;
    client.logMutex = &logMutex;
}

TestFtpClient::~TestFtpClient()
{
    Ftp_Disconnect(&client);
}

std::string TestFtpClient::Log()
{
    std::lock_guard<std::mutex> guard(logMutex);
    return log;
}

bool InSocketWait(pid_t thread)
{
    // For a blocked thread this file begins with the system call's number. A running thread gives
    // a word instead, so the read fails and the answer is false.
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return (in >> number) && number == SYS_ppoll;
}

std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    // 251 is prime, so the pattern does not line up with power-of-two blocks: byte 1024 is 20, not
    // 0.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char)(i % 251);
    return bytes;
}
