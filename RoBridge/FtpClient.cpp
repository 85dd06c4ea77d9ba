// The transfer client's operations; the FTP half is here, the SFTP half in FtpClientSftp.
#include <RoBridge/FtpClientSftp.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Io/kFile.h>

#include <cstring>

namespace
{
bool IsSftp(const FtpClient* client)
{
    return client->connectionType == FTP_CLIENT_CONNECTION_TYPE_SFTP;
}

// CR, LF and NUL cannot travel inside an FTP command's argument.
bool FitsOneCommandLine(const kChar* text)
{
    return text && !std::strpbrk(text, "\r\n");
}

void DestroyTcp(kTcpClient* tcp)
{
    kObject_Destroy(*tcp);
    *tcp = kNULL;
}

// Closes a connection that OpenTcp opened (null: none).
void CloseTcp(FtpClient* client, kTcpClient* tcp)
{
    kSocket socket = *tcp ? kTcpClient_Socket(*tcp) : kNULL;
    if (socket)
        FtpClientStop_Untrack(client->stop, kSocket_Handle(socket));
    DestroyTcp(tcp);
}

// TCP client for IPv4 with the time-outs of every connection, connected within 1 s. A client that was
// stopped opens none (kERROR_ABORT).
kStatus OpenTcp(FtpClient* client, kTcpClient* tcp, kIpAddress address, k32u port, kSSize readBuffer,
                kSSize writeBuffer, k64u connectTimeout)
{
    kStatus status = kTcpClient_Construct(tcp, kIP_VERSION_4, kNULL);
    if (kSuccess(status))
        status = kTcpClient_SetWriteBuffers(*tcp, writeBuffer, writeBuffer);
    if (kSuccess(status))
        status = kTcpClient_SetReadBuffers(*tcp, readBuffer, readBuffer);
    if (kSuccess(status))
        status = kTcpClient_SetReadTimeout(*tcp, FTP_CLIENT_IO_TIMEOUT);
    if (kSuccess(status))
        status = kTcpClient_SetWriteTimeout(*tcp, FTP_CLIENT_IO_TIMEOUT);
    if (kSuccess(status))
        status = kTcpClient_Connect(*tcp, address, port, connectTimeout);
    if (kSuccess(status) && !FtpClientStop_Track(client->stop, kSocket_Handle(kTcpClient_Socket(*tcp))))
        status = kERROR_ABORT;
    if (!kSuccess(status))
        DestroyTcp(tcp);
    return status;
}

// What an operation on a remote path starts with: lastReply emptied, a connected client, and a path that
// fits one command line (else kERROR_PARAMETER, and lastReply says why).
kStatus StartOnRemotePath(FtpClient* client, const kChar* remotePath)
{
    if (!client)
        return kERROR;
    client->lastReply[0] = 0;
    if (!client->connected || !client->commandChannel)
        return kERROR;
    if (!FitsOneCommandLine(remotePath))
    {
        kStrCopy(client->lastReply, sizeof(client->lastReply), "Remote path holds CR or LF");
        return kERROR_PARAMETER;
    }
    return kOK;
}

// Refusals of DELE that are the server's last word on the file: syntax (501), not implemented (502, 504),
// no such file or no access (550), name not allowed (553). Others (421 closing, 450 busy, a failing
// session's 500) may go otherwise later.
bool SettlesDelete(k32u code)
{
    return code == 501 || code == 502 || code == 504 || code == 550 || code == 553;
}

kStatus Command(FtpClient* client, const kChar* command, const kChar* argument)
{
    kStatus status = Ftp_SendCommand(client, command, argument);
    if (kSuccess(status))
        status = Ftp_WaitForFinalReply(client, kNULL, client->lastReply, sizeof(client->lastReply));
    return status;
}

// The data connection: to the control connection's peer, at the port of the passive-mode reply.
kStatus OpenDataConnection(FtpClient* client, kTcpClient* data)
{
    kText256 reply = "";
    kIpEndPoint endPoint;

    kStatus status = Ftp_SendCommand(client, "PASV", "");
    if (kSuccess(status))
        status = Ftp_WaitForFinalReply(client, kNULL, reply, sizeof(reply));
    if (kSuccess(status))
        status = Ftp_ParsePasvEndPoint(reply, &endPoint);
    if (!kSuccess(status))
        return status;

    if (!kIpAddress_Equals(endPoint.address, client->serverAddress))
    {
        kText64 named = "";
        kIpAddress_Format(endPoint.address, named, sizeof(named));
        RoBridgeLogFtp(client, "PASV reply names %s, data connection to the server's address\r\n", named);
    }
    return OpenTcp(client, data, client->serverAddress, endPoint.port, FTP_CLIENT_DATA_BUFFER, 0,
                   client->ftpConnectTimeout);
}

kStatus FtpWriteData(FtpClient* client, const void* data, kSize size, const kChar* remotePath)
{
    kTcpClient dataConnection = kNULL;

    k32u storReply = 0;

    kStatus status = OpenDataConnection(client, &dataConnection);
    if (kSuccess(status))
        status = Ftp_SendCommand(client, "STOR", remotePath);
    // From the STOR on, the server may create or cut the file, whatever it answers, except when it refuses the
    // file itself (550 unavailable, 553 name not allowed): it has not opened it, and an older file stays.
    client->uploadReachedFile = kSuccess(status);
    if (kSuccess(status))
        status = Ftp_WaitForPreliminaryReply(client, &storReply, client->lastReply, sizeof(client->lastReply));
    if (storReply == 550 || storReply == 553)
        client->uploadReachedFile = kFALSE;
    if (!kSuccess(status))
    {
        CloseTcp(client, &dataConnection);
        return status;
    }

    kStatus sent = kStream_Write(dataConnection, data, size);
    if (kSuccess(sent))
        sent = kStream_Flush(dataConnection);
    // Closing the data connection ends the transfer for the server. Its final reply is read even
    // when the data could not be sent, so that the next command reads its own reply.
    CloseTcp(client, &dataConnection);
    status = Ftp_WaitForFinalReply(client, kNULL, client->lastReply, sizeof(client->lastReply));
    return kSuccess(sent) ? status : sent;
}
} // namespace

kStatus Ftp_Connect(FtpClient* client, const kChar* serverAddress, k32u port, FtpClientConnectionType type,
                    k32u queueSize)
{
    if (!client)
        return kERROR;

    kIpAddress address{};
    kStatus status = kIpAddress_Parse(&address, serverAddress);
    client->lastReply[0] = 0;
    Ftp_Disconnect(client);
    RoBridgeLogFtp(client, "Ftp_Connect called, connection type %d\r\n", type);
    client->connectionType = type;
    client->maxQueueSize = queueSize;
    client->serverAddress = address;
    client->fsyncUnsupported = kFALSE;

    if (kSuccess(status))
    {
        kSSize buffer = IsSftp(client) ? 0 : FTP_CLIENT_CONTROL_BUFFER;
        status =
            OpenTcp(client, &client->commandChannel, address, port, buffer, buffer, FTP_CLIENT_CONNECT_TIMEOUT);
    }
    if (kSuccess(status))
        status = IsSftp(client)
                     ? FtpSftp_Start(client, port)
                     : Ftp_WaitForFinalReply(client, kNULL, client->lastReply, sizeof(client->lastReply));

    if (!kSuccess(status))
    {
        RoBridgeLogFtp(client, "Ftp_Connect failed\r\n");
        CloseTcp(client, &client->commandChannel);
        FtpSftp_Free(client);
        client->connected = kFALSE;
        return status;
    }
    RoBridgeLogFtp(client, "Ftp_Connect success\r\n");
    client->ftpConnectTimeout = FTP_CLIENT_CONNECT_TIMEOUT;
    client->connected = kTRUE;
    return kOK;
}

kStatus Ftp_Login(FtpClient* client, const kChar* userName, const kChar* password)
{
    if (!client)
        return kERROR;
    client->lastReply[0] = 0;
    if (!client->connected)
        return kERROR;
    if (IsSftp(client))
        return FtpSftp_Login(client, userName, password);

    if (!FitsOneCommandLine(userName) || !FitsOneCommandLine(password))
        return kERROR_PARAMETER;
    kStatus status = Command(client, "USER", userName);
    if (kSuccess(status))
        status = Command(client, "PASS", password);
    if (kSuccess(status))
        status = Command(client, "TYPE", "I");
    return status;
}

kStatus Ftp_Ping(FtpClient* client)
{
    if (!client)
        return kERROR;
    client->lastReply[0] = 0;
    if (!client->connected)
        return kERROR;
    return IsSftp(client) ? FtpSftp_Ping(client) : Command(client, "PWD", "");
}

kStatus Ftp_WriteData(FtpClient* client, const void* data, kSize size, const kChar* remotePath, kBool suppressLog)
{
    if (client)
        client->uploadReachedFile = kFALSE;
    kCheck(StartOnRemotePath(client, remotePath));
    if (IsSftp(client))
        return FtpSftp_WriteData(client, data, size, remotePath, suppressLog);

    kStatus status = FtpWriteData(client, data, size, remotePath);
    if (kSuccess(status))
    {
        RoBridgeLogFtp(client, "File write complete, %s, %lld\n", remotePath, (long long)size);
        if (!suppressLog)
            RoBridgeLog("File write complete, %s, %lld\n", remotePath, (long long)size);
    }
    return status;
}

kStatus Ftp_Write(FtpClient* client, const kChar* localPath, const kChar* remotePath, kBool suppressLog)
{
    void* data = kNULL;
    kSize size = 0;

    if (!client)
        return kERROR;
    client->lastReply[0] = 0;
    client->uploadReachedFile = kFALSE;
    if (!client->connected)
        return kERROR;

    kStatus status = kFile_Load(localPath, &data, &size, kNULL);
    if (kSuccess(status))
        status = Ftp_WriteData(client, data, size, remotePath, suppressLog);
    kMemFree(data);
    return status;
}

kStatus Ftp_Delete(FtpClient* client, const kChar* remotePath)
{
    kCheck(StartOnRemotePath(client, remotePath));
    if (IsSftp(client))
        return FtpSftp_Delete(client, remotePath);

    k32u code = 0;
    kStatus status = Ftp_SendCommand(client, "DELE", remotePath);
    while (kSuccess(status))
    {
        status = Ftp_ReadReply(client, &code, client->lastReply, sizeof(client->lastReply));
        if (kSuccess(status) && code / 100 != 1)
            return code / 100 == 2 ? kOK : SettlesDelete(code) ? kERROR_COMMAND : kERROR;
    }
    // No reply: whatever the failure, it is not the server's answer.
    return status == kERROR_COMMAND ? kERROR : status;
}

kStatus Ftp_Disconnect(FtpClient* client)
{
    if (!client)
        return kERROR;

    RoBridgeLogNull("Ftp_Disconnect called\r\n");
    if (!client->connected)
        return kOK;
    if (IsSftp(client))
        FtpSftp_Close(client);
    CloseTcp(client, &client->commandChannel);
    client->connected = kFALSE;
    return kOK;
}
