/*
 * Stopping a transfer client from another thread. The client records each connection it opens while
 * it is open; a stop shuts every one of them down, so a call blocked on one (a TCP read or write, or
 * libssh2 on the SSH connection) returns at once with an error, and a connection opened after the stop
 * is refused. A client without a stop record (null) is never stopped.
 */
#ifndef RO_BRIDGE_FTP_CLIENT_STOP_H
#define RO_BRIDGE_FTP_CLIENT_STOP_H

#include <Basis/Io/kSocket.h>

#include <mutex>
#include <vector>

typedef struct FtpClientStop
{
    std::mutex lock;
    bool stopped = false;
    std::vector<kSocketHandle> connections; /* open now */
} FtpClientStop;

/* Records an open connection; false after a stop (the caller closes it and fails). */
bool FtpClientStop_Track(FtpClientStop* stop, kSocketHandle connection);
/* Forgets the connection; called before it is closed, so a stop never shuts down a reused handle. */
void FtpClientStop_Untrack(FtpClientStop* stop, kSocketHandle connection);
/* Marks the client stopped and shuts down every connection it has open. */
void FtpClientStop_Stop(FtpClientStop* stop);

#endif
