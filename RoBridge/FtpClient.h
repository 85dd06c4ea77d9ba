/*
 * The transfer client under the upload service: one connection to one server, plain FTP (passive mode,
 * image type, STOR) or SFTP. Every operation is synchronous, works on one FtpClient record and is
 * called from one thread at a time; errors are statuses, and lastReply keeps the last reply or error
 * text. The client keeps a bounded, time-stamped log text that the upload service owns.
 */
#ifndef RO_BRIDGE_FTP_CLIENT_H
#define RO_BRIDGE_FTP_CLIENT_H

#include <RoBridge/FtpClientStop.h>
#include <RoBridge/RoBridgeDef.h>
#include <Basis/Io/kNetwork.h>
#include <Basis/Io/kTcpClient.h>

#include <mutex>
#include <string>

typedef struct _LIBSSH2_SESSION LIBSSH2_SESSION;
typedef struct _LIBSSH2_SFTP LIBSSH2_SFTP;
typedef struct _LIBSSH2_SFTP_HANDLE LIBSSH2_SFTP_HANDLE;

/* Time-out of the TCP connect, and the data connection's connect once connected. */
#define FTP_CLIENT_CONNECT_TIMEOUT 1000000
/* Longest a read or write on the control and data connections may block. */
#define FTP_CLIENT_IO_TIMEOUT 30000000
/* Buffers: control connection, reply lines, data connection reads. */
#define FTP_CLIENT_CONTROL_BUFFER 4096
#define FTP_CLIENT_LINE_BUFFER 1024
#define FTP_CLIENT_DATA_BUFFER 65536
/* The log text keeps its last 204,800 characters. */
#define FTP_CLIENT_LOG_LIMIT 204800

typedef struct FtpClient
{
    FtpClientConnectionType connectionType;
    kTcpClient commandChannel; /* control connection, or the TCP connection under SSH; null when closed */
    k64u ftpConnectTimeout;    /* connect time-out of data connections, set by a successful connect */
    kBool connected;
    kText256 lastReply;
    k32u maxQueueSize;
    std::string* log;          /* the log text, owned by the upload service; null: no log */
    std::mutex* logMutex;
    kSocketHandle libssh2_socket;
    LIBSSH2_SESSION* libssh2_session;
    LIBSSH2_SFTP* sftp_session;
    LIBSSH2_SFTP_HANDLE* sftp_handle;
    kIpAddress serverAddress; /* address connected to: FTP data connections go there */
    FtpClientStop* stop;      /* lets another thread stop the client (the upload service's); null: none */
    kBool uploadReachedFile;  /* the last upload may have written its remote file: FTP STOR was sent and not
                                 refused with 550 or 553, SFTP the file was opened */
    kBool fsyncUnsupported;   /* the server answered an SFTP fsync as unsupported on this connection */
} FtpClient;

kStatus Ftp_Connect(FtpClient* client, const kChar* serverAddress, k32u port, FtpClientConnectionType type,
                    k32u queueSize);
kStatus Ftp_Login(FtpClient* client, const kChar* userName, const kChar* password);
kStatus Ftp_Ping(FtpClient* client);
/* Uploads the bytes to the path; uploadReachedFile tells afterwards whether the remote file may have been
   written. An SFTP server that answers fsync as unsupported (status 8, a server without the extension)
   does not fail the upload: it counts on its writes and its close, and fsyncUnsupported is set until
   the next connect. */
kStatus Ftp_WriteData(FtpClient* client, const void* data, kSize size, const kChar* remotePath, kBool suppressLog);
kStatus Ftp_Write(FtpClient* client, const kChar* localPath, const kChar* remotePath, kBool suppressLog);
/* Deletes the file at the path on the server (FTP DELE, SFTP remove). kOK once deleted; kERROR_COMMAND
   when the server's answer settles it otherwise (no such file, not allowed, not implemented);
   kERROR_PARAMETER for a path holding CR or LF (nothing sent); any other failure when it is not settled:
   the connection did not answer, or the server cannot act on it now. */
kStatus Ftp_Delete(FtpClient* client, const kChar* remotePath);
kStatus Ftp_Disconnect(FtpClient* client);

/* FTP wire operations. A command line is the word, a blank, the argument and CR LF; an argument holding
   CR or LF is refused with kERROR_PARAMETER and nothing is sent. */
kStatus Ftp_SendCommand(FtpClient* client, const kChar* command, const kChar* argument);
/* One line ending in CR LF, kept with its CR LF; kERROR_INCOMPLETE when it fills the buffer first. */
kStatus Ftp_ReadLine(FtpClient* client, kChar* buffer, kSize capacity);
/* Reads lines up to the final line of a reply: its code, and its text when text is not null. */
kStatus Ftp_ReadReply(FtpClient* client, k32u* code, kChar* text, kSize capacity);
/* kOK for a class-1 reply, kERROR for any other. */
kStatus Ftp_WaitForPreliminaryReply(FtpClient* client, k32u* code, kChar* text, kSize capacity);
/* Skips class-1 replies; kOK for class 2 or 3, kERROR for any other. */
kStatus Ftp_WaitForFinalReply(FtpClient* client, k32u* code, kChar* text, kSize capacity);
/* The six numbers after the first run of non-digits: address and port; kERROR_FORMAT otherwise. */
kStatus Ftp_ParsePasvEndPoint(const kChar* reply, kIpEndPoint* endPoint);

/* Reply lines read from any stream: the line and reply readers over a stream (the client's control
   connection, or memory in tests and the fuzzer). */
kStatus Ftp_ReadLineFrom(kStream stream, kChar* buffer, kSize capacity);
kStatus Ftp_ReadReplyFrom(kStream stream, k32u* code, kChar* text, kSize capacity);

/* SFTP results: kOK for a libssh2 code of 0 and above, else lastReply "error code %d\n" and kERROR;
   kOK for an SFTP status outside 1 to 21, else lastReply its table text and "\n", and kERROR. */
kStatus Ftp_LibsshIsError(FtpClient* client, int code);
kStatus Ftp_SftpIsError(FtpClient* client, unsigned long code);

/* Appends one line to the client's log text: CR becomes LF, LF LF becomes LF, the line is led by the
   date and time; past 204,800 characters the text keeps its end under a "[...]" line. Always kOK. */
kStatus RoBridgeLogFtp(FtpClient* client, const kChar* format, ...) __attribute__((format(printf, 2, 3)));
/* "[" + the current date and time + "] ". */
std::string return_current_time_and_date();

#endif
