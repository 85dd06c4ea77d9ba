// Stopping a transfer client from another thread by shutting its connections down.
#include <RoBridge/FtpClientStop.h>

#include <algorithm>
#include <sys/socket.h>

bool FtpClientStop_Track(FtpClientStop* stop, kSocketHandle connection)
{
    if (!stop)
        return true;
    std::lock_guard<std::mutex> guard(stop->lock);
    if (stop->stopped)
        return false;
    stop->connections.push_back(connection);
    return true;
}

void FtpClientStop_Untrack(FtpClientStop* stop, kSocketHandle connection)
{
    if (!stop)
        return;
    std::lock_guard<std::mutex> guard(stop->lock);
    auto& open = stop->connections;
    open.erase(std::remove(open.begin(), open.end(), connection), open.end());
}

void FtpClientStop_Stop(FtpClientStop* stop)
{
    if (!stop)
        return;
    std::lock_guard<std::mutex> guard(stop->lock);
    stop->stopped = true;
    // Both directions: a blocked read sees the end of the stream, a blocked write an error (every
    // sender here passes MSG_NOSIGNAL, so no SIGPIPE).
    for (kSocketHandle connection : stop->connections)
        shutdown((int)connection, SHUT_RDWR);
}
