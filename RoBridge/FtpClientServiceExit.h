/*
 * The upload service at the end of the process. The bridge and its services are never destroyed, so
 * the upload thread would still be inside libssh2 and libcrypto while libcrypto's own clean-up at exit
 * frees its tables and locks. Every running service is registered; a handler that runs at exit before
 * libcrypto's clean-up stops their threads (FtpClient_StopThread) within a bounded time.
 */
#ifndef RO_BRIDGE_FTP_CLIENT_SERVICE_EXIT_H
#define RO_BRIDGE_FTP_CLIENT_SERVICE_EXIT_H

#include <RoBridge/FtpClientService.h>

/* How long the exit handler lets the command in hand finish, and then waits once the connections are
   shut down (microseconds). */
#define FTP_CLIENT_EXIT_GRACE 1000000
#define FTP_CLIENT_EXIT_CUT_WAIT 4000000

/* Adds a service whose thread runs; the first call also initialises libcrypto (which registers its
   clean-up at exit) and then registers the exit handler, so the handler runs first. */
void FtpClientServiceExit_Register(FtpClientService* service);
/* Removes it again; waits while the exit handler is stopping services. */
void FtpClientServiceExit_Unregister(FtpClientService* service);

#endif
