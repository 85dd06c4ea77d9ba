// The upload services' stop at process exit, ahead of libcrypto's clean-up.
#include <RoBridge/FtpClientServiceExit.h>
#include <RoBridge/FtpClientServiceThread.h>
#include <RoBridge/RoBridgeUtils.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
std::mutex registryLock;
std::vector<FtpClientService*> running; // under registryLock

// Exit handlers run in the reverse order of their registration.
void StopAllAtExit()
{
    std::lock_guard<std::mutex> guard(registryLock);
    for (FtpClientService* service : running)
        FtpClient_StopThread(service, FTP_CLIENT_EXIT_GRACE, FTP_CLIENT_EXIT_CUT_WAIT);
}

void RegisterExitHandler()
{
    // Any initialisation that is not a no-op registers libcrypto's clean-up (once); ours comes after it.
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, kNULL);
    if (std::atexit(StopAllAtExit) != 0)
        RoBridgeLog("FTP Client: no stop at exit\n");
}
} // namespace

void FtpClientServiceExit_Register(FtpClientService* service)
{
    static std::once_flag once;
    std::call_once(once, RegisterExitHandler);
    std::lock_guard<std::mutex> guard(registryLock);
    running.push_back(service);
}

void FtpClientServiceExit_Unregister(FtpClientService* service)
{
    std::lock_guard<std::mutex> guard(registryLock);
    running.erase(std::remove(running.begin(), running.end(), service), running.end());
}
