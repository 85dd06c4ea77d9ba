/* What the upload service's operations share with its thread. */
#ifndef RO_BRIDGE_FTP_CLIENT_SERVICE_THREAD_H
#define RO_BRIDGE_FTP_CLIENT_SERVICE_THREAD_H

#include <RoBridge/FtpClientService.h>

/* Log lines of a connection attempt, written by the service thread and by the connection test. */
#define FTP_CLIENT_LINE_LOOKUP_FAILED "FTP Client reserver Server IP failed %s, DNS %s\n"
#define FTP_CLIENT_LINE_CONNECT_FAILED "FTP Client connected to server %s, %d failed\n"
#define FTP_CLIENT_LINE_CONNECTED "FTP Client connected to server %s success\n"
#define FTP_CLIENT_LINE_LOGIN_SUCCESS "FTP Client login success, user %s\n"
#define FTP_CLIENT_LINE_LOGIN_FAILED "FTP Client login failed, user %s, %s\n"
/* Once per connection, when the SFTP server answers fsync as unsupported (the text, without its line end). */
#define FTP_CLIENT_TEXT_NO_FSYNC                                                                           \
    "FTP Client: the server cannot sync files to disk (no fsync); uploads count once written and closed"

/* A line to the service log, and to the bridge log unless quiet. */
void FtpClientService_Log(FtpClientService* service, kBool quiet, const kChar* format, ...)
    __attribute__((format(printf, 3, 4)));

/* The service thread: takes commands until a destroy command or a failed wait. */
kStatus FtpClientService_Thread(kPointer context);

/* The address to connect to: the configured text when it is an IP address, else the address the DNS
   server gives for the name (64 characters). A lookup that fails or gives no address is kERROR_NOT_FOUND
   or the lookup's status. */
kStatus FtpClientService_ServerAddress(const kChar* serverIp, const kChar* dnsIp, kChar* address);

#endif
