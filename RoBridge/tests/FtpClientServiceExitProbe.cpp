// A process that ends while its upload service runs, as a host of the archive ends with the bridge: the
// service is never destroyed. FtpClientServiceExitTest runs it against a scripted SFTP server.
//
//   FtpClientServiceExitProbe SCENARIO PORT
//     idle     connected, nothing to do
//     ping     connected, the thread pinging the server (libssh2 and libcrypto) without pause
//     upload   connected, the thread in the middle of an upload (the server takes it slowly)
//     stall    the thread in the handshake with a server that never answers
//
// Prints "exiting" as main returns, then, when the service thread has ended, "thread ended after N ms,
// libcrypto initialised: R", R being what OPENSSL_init_crypto answers at that moment (0 once libcrypto
// has cleaned up at exit). The known-hosts file comes from the drive root of the environment.
#include "UploadServiceTestSupport.h"

#include <openssl/crypto.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<Clock::rep> exitStart{0};
TestUploadService* service = nullptr; // lives to the end, like the bridge's

void PrintLine(kPointer, const kChar* line)
{
    if (!std::strstr(line, "FTP Client command thread destroyed"))
        return;
    auto now = Clock::now().time_since_epoch().count();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(now - exitStart.load()));
    int initialised = OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    std::printf("thread ended after %lld ms, libcrypto initialised: %d\n", (long long)elapsed.count(), initialised);
    std::fflush(stdout);
}

bool ConnectTo(k32u port)
{
    service->Connect("127.0.0.1", port, FTP_CLIENT_CONNECTION_TYPE_SFTP, "user", "secret");
    return service->Connected();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s idle|ping|upload|stall PORT\n", argv[0]);
        return 2;
    }
    std::string scenario = argv[1];
    k32u port = (k32u)std::atoi(argv[2]);
    RoBridgeTest_SetLogCapture(PrintLine, nullptr);
    service = new TestUploadService;

    if (scenario == "stall")
    {
        FtpClient_Connect(service->get(), "127.0.0.1", "0.0.0.0", port, "user", "secret",
                          FTP_CLIENT_CONNECTION_TYPE_SFTP, 100, kTRUE);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    else if (!ConnectTo(port))
    {
        std::fprintf(stderr, "not connected:\n%s\n", service->Log().c_str());
        return 3;
    }
    else if (scenario == "ping")
    {
        for (int i = 0; i < 2000; ++i)
            FtpClient_Timer(service->get());
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + std::random_device{}() % 100));
    }
    else if (scenario == "upload")
    {
        service->Archive("/slow.bin", PatternBytes(4 << 20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    std::printf("exiting\n");
    std::fflush(stdout);
    exitStart = Clock::now().time_since_epoch().count();
    return 0;
}
