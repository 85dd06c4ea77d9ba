#include "RoAccelEventPort.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace RoAccelEventPort
{
bool Hold()
{
    static std::mutex mutex;
    static bool held = false;
    std::lock_guard<std::mutex> guard(mutex);
    if (held)
        return true;

    // Left open on purpose: the lock ends with the process, after every socket and child of the test.
    int file = open("/tmp/ro-tests-udp3000.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);;)
    {
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            return held = true;
        if (std::chrono::steady_clock::now() > giveUp)
        {
            close(file);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
} // namespace RoAccelEventPort
