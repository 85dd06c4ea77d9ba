/* The SFTP half of the transfer client, called by the operations of FtpClient.h for SFTP records. */
#ifndef RO_BRIDGE_FTP_CLIENT_SFTP_H
#define RO_BRIDGE_FTP_CLIENT_SFTP_H

#include <RoBridge/FtpClient.h>

/* Over the connected TCP client: SSH session, handshake and the host-key check. */
kStatus FtpSftp_Start(FtpClient* client, k32u port);
kStatus FtpSftp_Login(FtpClient* client, const kChar* userName, const kChar* password);
kStatus FtpSftp_Ping(FtpClient* client);
kStatus FtpSftp_WriteData(FtpClient* client, const void* data, kSize size, const kChar* remotePath, kBool suppressLog);
kStatus FtpSftp_Delete(FtpClient* client, const kChar* remotePath);
/* Shuts the SFTP session down and ends the SSH session politely (disconnect). */
void FtpSftp_Close(FtpClient* client);
/* Frees what is left of the SSH session without a word to the server. */
void FtpSftp_Free(FtpClient* client);

#endif
