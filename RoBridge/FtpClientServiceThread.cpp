// The upload service's thread: the only one that talks to the server. It takes one command at a time
// and tells the bridge of every change of the connection state, holding no lock of its own then.
#include <RoBridge/FtpClientServiceThread.h>
#include <RoBridge/FtpClientLeftovers.h>
#include <RoBridge/FtpDnsService.h>
#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Io/kFile.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// body() runs under the service lock (the thread does not test its lock operations).
template <typename Body>
void Locked(FtpClientService* service, Body body)
{
    FtpClient_SemaphoreWait(service);
    body();
    FtpClient_SemaphorePost(service);
}

void SetState(FtpClientService* service, kBool connected, FtpServerConnectFailReason reason)
{
    Locked(service, [&] {
        service->ftpServerConnected = connected;
        service->ftpServerConnectFailReason = reason;
    });
}

void TellBridge(FtpClientService* service)
{
    kBool connected = kFALSE;
    FtpServerConnectFailReason reason = FTP_SERVER_FAIL_NONE;
    FtpClient_ConnectInfo(service, &connected, &reason);
    RoBridge_UpdateFtpInfo((RoBridge*)service->bridgeCtx, connected, reason);
}

kBool IsConnected(FtpClientService* service)
{
    kBool connected = kFALSE;
    Locked(service, [&] { connected = service->ftpServerConnected; });
    return connected;
}

void CountUpload(FtpClientService* service, bool success)
{
    Locked(service, [&] {
        if (success)
            service->ftpServerArchiveSuccessCount++;
        else
            service->ftpServerArchiveFailCount++;
    });
}

// Connects and logs in; the outcome is the state under the lock.
void ConnectAndLogin(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    kBool quiet = command->suppressLog;
    kText64 address = "";

    if (!kSuccess(FtpClientService_ServerAddress(command->serverIp, command->serverDnsIp, address)))
    {
        FtpClientService_Log(service, quiet, FTP_CLIENT_LINE_LOOKUP_FAILED, command->serverIp, command->serverDnsIp);
        SetState(service, kFALSE, FTP_SERVER_FAIL_SERVER_IP);
        return;
    }
    FtpClient* client = &service->ftpClient;
    if (!kSuccess(Ftp_Connect(client, address, command->serverPort, command->connectionType, command->maxQueueSize)))
    {
        FtpClientService_Log(service, quiet, FTP_CLIENT_LINE_CONNECT_FAILED, address, (int)command->serverPort);
        SetState(service, kFALSE, FTP_SERVER_FAIL_CONNECT);
        return;
    }
    FtpClientService_Log(service, quiet, FTP_CLIENT_LINE_CONNECTED, address);
    if (kSuccess(Ftp_Login(client, command->serverUsername, command->serverPassword)))
    {
        FtpClientService_Log(service, quiet, FTP_CLIENT_LINE_LOGIN_SUCCESS, command->serverUsername);
        FtpClientLeftovers_Connected(service, quiet);
        SetState(service, kTRUE, FTP_SERVER_FAIL_NONE);
        return;
    }
    FtpClientService_Log(service, quiet, FTP_CLIENT_LINE_LOGIN_FAILED, command->serverUsername, client->lastReply);
    // The dashboard soon shows the next attempt's "connecting": the operator's log keeps the refusal.
    if (!quiet)
        RoBridgeLogOperator("FTP Client login failed, user %s, %.*s", command->serverUsername,
                            (int)strcspn(client->lastReply, "\r\n"), client->lastReply);
    Ftp_Disconnect(client);
    SetState(service, kFALSE, FTP_SERVER_FAIL_LOGIN);
}

void HandleConnect(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    RoBridgeLogFtp(&service->ftpClient, "FTP Client received connect command\r\n");
    Locked(service, [&] {
        kStrCopy(service->serverIp, sizeof(service->serverIp), command->serverIp);
        kStrCopy(service->serverDnsIp, sizeof(service->serverDnsIp), command->serverDnsIp);
        kStrCopy(service->serverUsername, sizeof(service->serverUsername), command->serverUsername);
        kStrCopy(service->serverPassword, sizeof(service->serverPassword), command->serverPassword);
        service->serverPort = command->serverPort;
        service->connectionType = command->connectionType;
        service->maxQueueSize = command->maxQueueSize;
    });

    ConnectAndLogin(service, command);
    TellBridge(service);
    // Handled once the bridge knows the outcome: whoever sees no connect pending sees the dashboard told.
    Locked(service, [&] { service->connectPendingCount--; });
}

void HandleDisconnect(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    RoBridgeLogFtp(&service->ftpClient, "FTP Client received disconnect command\r\n");
    if (IsConnected(service))
    {
        // Closing the connection cannot fail; the reason is that of a connection closed on purpose.
        Ftp_Disconnect(&service->ftpClient);
        FtpClientService_Log(service, command->suppressLog, "FTP Client disconect server success\r\n");
        Locked(service, [&] { service->ftpServerConnectFailReason = FTP_SERVER_FAIL_NONE; });
    }
    Locked(service, [&] { service->ftpServerConnected = kFALSE; });
    TellBridge(service);
}

void HandleDestroy(FtpClientService* service)
{
    FtpClientService_Log(service, kFALSE, "FTP Client received destroy command\r\n");
    if (IsConnected(service))
    {
        Ftp_Disconnect(&service->ftpClient);
        FtpClientService_Log(service, kFALSE, "FTP Client quit server success\r\n");
    }
    Locked(service, [&] { service->ftpServerConnected = kFALSE; });
}

// A failed upload's line ignores suppressLog; it is written before the upload is counted. A failed upload
// that may have written its remote file (the server may have made or cut it) has that file deleted before
// the count too: whoever sees the count finds no such file, or the service waiting for the next connection
// to delete it.
void UploadFailed(FtpClientService* service, const RoFtpClientCommandClass* command, const kChar* reason,
                  bool reachedFile)
{
    FtpClientService_Log(service, kFALSE, "FTP Client write failed, %s, %s\r\n", command->remoteFilename, reason);
    if (reachedFile)
        FtpClientLeftovers_UploadFailed(service, command->remoteFilename, command->suppressLog);
    CountUpload(service, false);
}

// Runs write(client) on the connected client and settles its outcome: a failure as above; a success takes
// the name off the files waiting for deletion before it is counted. The first upload of a connection that
// finds the server unable to sync files to disk says so, to the operator too. True on success.
template <typename Write>
bool Upload(FtpClientService* service, const RoFtpClientCommandClass* command, Write write)
{
    FtpClient* client = &service->ftpClient;
    kBool knownUnsynced = client->fsyncUnsupported;
    kStatus status = write(client);
    if (client->fsyncUnsupported && !knownUnsynced)
    {
        FtpClientService_Log(service, kFALSE, "%s\n", FTP_CLIENT_TEXT_NO_FSYNC);
        RoBridgeLogOperator("%s", FTP_CLIENT_TEXT_NO_FSYNC);
    }
    if (!kSuccess(status))
    {
        UploadFailed(service, command, client->lastReply, client->uploadReachedFile);
        return false;
    }
    FtpClientLeftovers_UploadSucceeded(service, command->remoteFilename);
    CountUpload(service, true);
    return true;
}

void HandleArchiveMemory(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    RoBridgeLogNull("FTP Client received archive command, stream memory\r\n");
    if (!IsConnected(service))
    {
        UploadFailed(service, command, "server not connected", false);
        return;
    }

    kMemory memory = command->streamMemory;
    const void* data = memory ? kMemory_At(memory, 0) : kNULL;
    kSize size = memory ? kMemory_Length(memory) : 0;
    if (Upload(service, command, [&](FtpClient* client) {
            return Ftp_WriteData(client, data, size, command->remoteFilename, command->suppressLog);
        }))
        RoBridgeLogNull("FTP Client write success, %s\r\n", command->remoteFilename);
}

// The local file is the only copy until the server has it: it is deleted after a successful upload
// only.
void HandleArchiveFile(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    RoBridgeLogNull("FTP Client received archive command, local file %s\r\n", command->localFilename);
    if (!IsConnected(service))
    {
        CountUpload(service, false);
        return;
    }

    if (!Upload(service, command, [&](FtpClient* client) {
            return Ftp_Write(client, command->localFilename, command->remoteFilename, command->suppressLog);
        }))
        return;
    RoBridgeLogNull("FTP Client write success\r\n");
    if (command->localFilename[0])
        kFile_Delete(command->localFilename);
}

void HandleArchive(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    RoBridgeLogNull("FTP Client received archive command, remote file %s\r\n", command->remoteFilename);
    if (command->useMemory)
        HandleArchiveMemory(service, command);
    else
        HandleArchiveFile(service, command);
}

// A server that no longer answers: reconnect with the settings of the last connect.
void HandleTimer(FtpClientService* service)
{
    if (!IsConnected(service) || kSuccess(Ftp_Ping(&service->ftpClient)))
        return;

    RoBridgeLogNull("FTP detect non-response server, try to reconnect\r\n");
    FtpClientService settings{};
    Locked(service, [&] { settings = *service; });
    FtpClient_Connect(service, settings.serverIp, settings.serverDnsIp, settings.serverPort, settings.serverUsername,
                      settings.serverPassword, settings.connectionType, settings.maxQueueSize, kFALSE);
    SetState(service, kFALSE, FTP_SERVER_FAIL_PING);
    TellBridge(service);
}

// Handles one command; false after a destroy command.
bool Handle(FtpClientService* service, const RoFtpClientCommandClass* command)
{
    switch (command->command)
    {
    case FTP_CLIENT_CONTROL_CONNECT:
        HandleConnect(service, command);
        return true;
    case FTP_CLIENT_CONTROL_DISCONNECT:
        HandleDisconnect(service, command);
        return true;
    case FTP_CLIENT_CONTROL_DESTROY:
        HandleDestroy(service);
        return false;
    case FTP_CLIENT_DATA_ARCHIVE:
        HandleArchive(service, command);
        return true;
    case FTP_CLIENT_TIMER:
        HandleTimer(service);
        return true;
    default:
        FtpClientService_Log(service, kFALSE, "FTP Client received unknown command %d\r\n", (int)command->command);
        return true;
    }
}
} // namespace

void FtpClientService_Log(FtpClientService* service, kBool quiet, const kChar* format, ...)
{
    kChar line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);

    RoBridgeLogFtp(&service->ftpClient, "%s", line);
    if (!quiet)
        RoBridgeLog("%s", line);
}

kStatus FtpClientService_ServerAddress(const kChar* serverIp, const kChar* dnsIp, kChar* address)
{
    kIpAddress parsed;
    if (kSuccess(kIpAddress_Parse(&parsed, serverIp)))
        return kStrCopy(address, sizeof(kText64), serverIp);

    address[0] = 0;
    kCheck(FtpClient_ResolveNameWithDNSIP(serverIp, dnsIp, address));
    return address[0] ? kOK : kERROR_NOT_FOUND;
}

kStatus FtpClientService_Thread(kPointer context)
{
    FtpClientService* service = (FtpClientService*)context;
    bool running = true;

    while (running)
    {
        RoFtpClientCommand command = kNULL;
        if (!kSuccess(kMsgQueue_Remove(service->commandQueue, &command, kINFINITE)))
            break;

        k32u megabytes = 0;
        kBool stopping = kFALSE;
        Locked(service, [&] {
            megabytes = service->maxQueueSize;
            stopping = service->threadStopping;
        });
        if (stopping)
        {
            kObject_Destroy(command);
            break;
        }
        kMsgQueue_SetMaxSize(service->commandQueue, FtpClient_QueueByteLimit(megabytes));

        running = Handle(service, kCast(RoFtpClientCommand, command));
        kObject_Destroy(command);
    }
    FtpClientService_Log(service, kFALSE, "FTP Client command thread destroyed\r\n");
    return kOK;
}
