// The upload service's record and the operations other threads call: construction and destruction,
// the posting operations, the counts, and the synchronous connection test.
#include <RoBridge/FtpClientLeftovers.h>
#include <RoBridge/FtpClientServiceExit.h>
#include <RoBridge/FtpClientServiceThread.h>
#include <RoBridge/RoBridgeUtils.h>

#include <Basis/Threads/kThread.h>
#include <Basis/Threads/kTimer.h>

#include <libssh2.h>

#include <algorithm>
#include <new>

namespace
{
// body() runs under the service lock.
template <typename Body>
kStatus Locked(FtpClientService* service, Body body)
{
    if (!service)
        return kERROR;
    FtpClient_SemaphoreWait(service);
    kStatus status = body();
    FtpClient_SemaphorePost(service);
    return status;
}

// Adds the command to the queue; a command the queue refuses is destroyed with what it carries.
kStatus Post(FtpClientService* service, RoFtpClientCommand command)
{
    kStatus status = kMsgQueue_Add(service->commandQueue, &command);
    if (!kSuccess(status))
        kObject_Destroy(command);
    return status;
}

// A new command of the kind, or null (status out) when none can be made.
RoFtpClientCommandClass* NewCommand(FtpClientCommandType type, kBool suppressLog, kStatus* status)
{
    RoFtpClientCommand command = kNULL;
    *status = RoFtpClientCommand_Construct(&command, kNULL);
    if (!kSuccess(*status))
        return kNULL;
    RoFtpClientCommandClass* obj = (RoFtpClientCommandClass*)command;
    obj->command = type;
    obj->suppressLog = suppressLog;
    return obj;
}

kStatus PostSimple(FtpClientService* service, FtpClientCommandType type, kBool suppressLog)
{
    kStatus status = kOK;
    RoFtpClientCommandClass* command = NewCommand(type, suppressLog, &status);
    return command ? Post(service, command) : status;
}

// Queues an archive command filled by fill(); the memory, when given, passes to the command.
template <typename Fill>
kStatus PostArchive(FtpClientService* service, const kChar* remoteFilename, kMemory memory, kBool suppressLog,
                    Fill fill)
{
    kStatus status = kERROR;
    RoFtpClientCommandClass* command =
        (service && service->commandQueue) ? NewCommand(FTP_CLIENT_DATA_ARCHIVE, suppressLog, &status) : kNULL;
    if (!command)
    {
        kObject_Destroy(memory);
        return status;
    }
    command->streamMemory = memory;
    kStrCopy(command->remoteFilename, sizeof(command->remoteFilename), remoteFilename ? remoteFilename : "");
    fill(command);
    return Post(service, command);
}

void DestroyParts(FtpClientService* service)
{
    kObject_Destroy(service->commandThread);
    // A thread that was stopped leaves its connection open (the destroy command closes it otherwise).
    Ftp_Disconnect(&service->ftpClient);
    kObject_Dispose(service->commandQueue);
    kObject_Destroy(service->semaphore);
    delete service->ftpClient.log;
    delete service->ftpClient.logMutex;
    delete service->ftpClient.stop;
    delete service->leftovers;
    delete service;
}

kStatus ConstructParts(FtpClientService* service)
{
    if (libssh2_init(0) != 0)
        return kERROR;
    service->ftpClient.log = new (std::nothrow) std::string;
    service->ftpClient.logMutex = new (std::nothrow) std::mutex;
    service->ftpClient.stop = new (std::nothrow) FtpClientStop;
    service->leftovers = new (std::nothrow) FtpClientLeftovers;
    if (!service->ftpClient.log || !service->ftpClient.logMutex || !service->ftpClient.stop || !service->leftovers)
        return kERROR_MEMORY;

    kCheck(kSemaphore_Construct(&service->semaphore, 1, kNULL));
    kCheck(kMsgQueue_Construct(&service->commandQueue, xxRoFtpClientCommand_type, kNULL));
    kCheck(kMsgQueue_SetMaxSize(service->commandQueue, FtpClient_QueueByteLimit(service->maxQueueSize)));
    kCheck(kThread_Construct(&service->commandThread, kNULL));
    return kThread_Start(service->commandThread, FtpClientService_Thread, service);
}
} // namespace

kSize FtpClient_QueueByteLimit(k32u megabytes)
{
    k64u bytes = (k64u)megabytes << 20;
    return (kSize)std::min<k64u>(bytes, (k64u)(kSize)-1);
}

kStatus FtpClient_Construct(FtpClientService** service, kPointer bridgeCtx)
{
    if (!service)
        return kERROR;

    FtpClientService* created = new (std::nothrow) FtpClientService{};
    *service = kNULL;
    if (!created)
        return kERROR_MEMORY;

    created->bridgeCtx = bridgeCtx;
    kStrCopy(created->serverIp, sizeof(created->serverIp), "192.168.2.3");
    created->serverPort = 22;
    created->connectionType = FTP_CLIENT_CONNECTION_TYPE_SFTP;
    kStrCopy(created->serverDnsIp, sizeof(created->serverDnsIp), "0.0.0.0");
    created->maxQueueSize = 100;
    created->ftpServerConnectFailReason = FTP_SERVER_FAIL_NONE;

    kStatus status = ConstructParts(created);
    if (!kSuccess(status))
    {
        DestroyParts(created);
        return status;
    }
    FtpClientServiceExit_Register(created);
    *service = created;
    return kOK;
}

kStatus FtpClient_Connect(FtpClientService* service, const kChar* serverIp, const kChar* serverDnsIp, k32u port,
                          const kChar* userName, const kChar* password, FtpClientConnectionType type,
                          k32u maxQueueSizeMb, kBool suppressLog)
{
    // "Connecting" holds from before the disconnect is queued: a thread that handles the disconnect at
    // once then tells the bridge so, rather than the reason before the request, which the dashboard would
    // otherwise show until the connect ends.
    FtpServerConnectFailReason before = FTP_SERVER_FAIL_NONE;
    kCheck(Locked(service, [&] {
        before = service->ftpServerConnectFailReason;
        service->ftpServerConnectFailReason = FTP_SERVER_FAIL_CONNECTING;
        return kOK;
    }));
    kStatus status = FtpClient_Disconnect(service, suppressLog);
    if (!kSuccess(status))
    {
        Locked(service, [&] {
            if (service->ftpServerConnectFailReason == FTP_SERVER_FAIL_CONNECTING)
                service->ftpServerConnectFailReason = before;
            return kOK;
        });
        return status;
    }

    RoFtpClientCommandClass* command = NewCommand(FTP_CLIENT_CONTROL_CONNECT, suppressLog, &status);
    if (!command)
        return status;
    kStrCopy(command->serverIp, sizeof(command->serverIp), serverIp ? serverIp : "");
    kStrCopy(command->serverDnsIp, sizeof(command->serverDnsIp), serverDnsIp ? serverDnsIp : "");
    kStrCopy(command->serverUsername, sizeof(command->serverUsername), userName ? userName : "");
    kStrCopy(command->serverPassword, sizeof(command->serverPassword), password ? password : "");
    command->serverPort = port;
    command->connectionType = type;
    command->maxQueueSize = maxQueueSizeMb;

    Locked(service, [&] {
        service->ftpServerConnectFailReason = FTP_SERVER_FAIL_CONNECTING;
        service->maxQueueSize = maxQueueSizeMb;
        service->connectPendingCount++;
        service->connectRequestTime = kTimer_Now();
        return kOK;
    });
    kMsgQueue_SetMaxSize(service->commandQueue, FtpClient_QueueByteLimit(maxQueueSizeMb));

    status = Post(service, command);
    if (!kSuccess(status))
        Locked(service, [&] {
            service->connectPendingCount--;
            return kOK;
        });
    return status;
}

kStatus FtpClient_Disconnect(FtpClientService* service, kBool suppressLog)
{
    kCheck(FtpClient_PurgeCommands(service));
    return PostSimple(service, FTP_CLIENT_CONTROL_DISCONNECT, suppressLog);
}

kStatus FtpClient_PurgeCommands(FtpClientService* service)
{
    if (!service || !service->commandQueue)
        return kERROR;

    RoFtpClientCommand command = kNULL;
    while (kMsgQueue_Remove(service->commandQueue, &command, 0) == kOK)
    {
        FtpClientCommandType type = kCast(RoFtpClientCommand, command)->command;
        Locked(service, [&] {
            if (type == FTP_CLIENT_DATA_ARCHIVE)
                service->ftpServerArchiveFailCount++;
            else if (type == FTP_CLIENT_CONTROL_CONNECT)
                service->connectPendingCount--;
            return kOK;
        });
        kObject_Destroy(command);
    }
    return kOK;
}

kStatus FtpClient_ArchiveMemory(FtpClientService* service, const kChar* remoteFilename, kMemory memory,
                                kBool suppressLog)
{
    return PostArchive(service, remoteFilename, memory, suppressLog,
                       [](RoFtpClientCommandClass* command) { command->useMemory = kTRUE; });
}

kStatus FtpClient_Archive(FtpClientService* service, const kChar* remoteFilename, const kChar* localFilename,
                          kBool suppressLog)
{
    return PostArchive(service, remoteFilename, kNULL, suppressLog, [&](RoFtpClientCommandClass* command) {
        command->useMemory = kFALSE;
        kStrCopy(command->localFilename, sizeof(command->localFilename), localFilename ? localFilename : "");
    });
}

kStatus FtpClient_Timer(FtpClientService* service)
{
    if (!service)
        return kERROR;
    return PostSimple(service, FTP_CLIENT_TIMER, kFALSE);
}

kStatus FtpClient_QueueCount(FtpClientService* service, k32u* count)
{
    if (!service || !count)
        return kERROR;
    *count = (k32u)kMsgQueue_Count(service->commandQueue);
    return kOK;
}

kStatus FtpClient_ArchiveCount(FtpClientService* service, k32u* success, k32u* fail)
{
    if (!success || !fail)
        return kERROR;
    return Locked(service, [&] {
        *success = service->ftpServerArchiveSuccessCount;
        *fail = service->ftpServerArchiveFailCount;
        return kOK;
    });
}

kStatus FtpClient_ConnectInfo(FtpClientService* service, kBool* connected, FtpServerConnectFailReason* reason)
{
    if (!connected || !reason)
        return kERROR;
    return Locked(service, [&] {
        *connected = service->ftpServerConnected;
        *reason = service->ftpServerConnectFailReason;
        return kOK;
    });
}

kStatus FtpClient_ConnectPending(FtpClientService* service, kBool* pending, k64u* requestTime)
{
    if (!pending || !requestTime)
        return kERROR;
    return Locked(service, [&] {
        *pending = service->connectPendingCount > 0;
        *requestTime = service->connectRequestTime;
        return kOK;
    });
}

kStatus FtpClient_Destroy(FtpClientService* service)
{
    if (!service)
        return kOK;

    FtpClientServiceExit_Unregister(service);
    RoBridgeLogFtp(&service->ftpClient, "FTP Client free called\r\n");
    FtpClient_Disconnect(service, kFALSE);
    kCheck(PostSimple(service, FTP_CLIENT_CONTROL_DESTROY, kFALSE));
    DestroyParts(service);
    RoBridgeLog("FTP Client free\r\n");
    return kOK;
}

kStatus FtpClient_StopThread(FtpClientService* service, k64u graceUs, k64u cutUs)
{
    if (!service)
        return kERROR;
    Locked(service, [&] {
        service->threadStopping = kTRUE;
        return kOK;
    });
    if (kThread_IsSelf(service->commandThread))
        return kERROR_TIMEOUT;
    // Wakes a waiting thread; a queue too full to take it holds commands, and the thread takes one soon.
    PostSimple(service, FTP_CLIENT_TIMER, kTRUE);

    kStatus status = kThread_Join(service->commandThread, graceUs, kNULL);
    if (status != kERROR_TIMEOUT)
        return status;
    FtpClientStop_Stop(service->ftpClient.stop);
    status = kThread_Join(service->commandThread, cutUs, kNULL);
    if (status == kERROR_TIMEOUT)
        RoBridgeLog("FTP Client thread still busy at exit\n");
    return status;
}

kStatus FtpClient_Test(const kChar* serverIp, const kChar* serverDnsIp, k32u port, FtpClientConnectionType type,
                       k32u maxQueueSizeMb, const kChar* userName, const kChar* password)
{
    FtpClient client{};
    kText64 address = "";
    client.connectionType = type;
    client.maxQueueSize = maxQueueSizeMb;
    serverIp = serverIp ? serverIp : "";
    serverDnsIp = serverDnsIp ? serverDnsIp : "";
    userName = userName ? userName : "";

    RoBridgeLog("FTP Client Test start, %s, DNS %s, port %d, user %s\n", serverIp, serverDnsIp, (int)port, userName);
    if (!kSuccess(FtpClientService_ServerAddress(serverIp, serverDnsIp, address)))
        RoBridgeLog(FTP_CLIENT_LINE_LOOKUP_FAILED, serverIp, serverDnsIp);
    else if (!kSuccess(Ftp_Connect(&client, address, port, type, maxQueueSizeMb)))
        RoBridgeLog(FTP_CLIENT_LINE_CONNECT_FAILED, address, (int)port);
    else
    {
        RoBridgeLog(FTP_CLIENT_LINE_CONNECTED, address);
        if (kSuccess(Ftp_Login(&client, userName, password ? password : "")))
            RoBridgeLog(FTP_CLIENT_LINE_LOGIN_SUCCESS, userName);
        else
            RoBridgeLog(FTP_CLIENT_LINE_LOGIN_FAILED, userName, client.lastReply);
    }
    Ftp_Disconnect(&client);
    return kOK;
}

kBool FtpClient_SaveLog(FtpClientService* service, const kChar*)
{
    return service ? kTRUE : kFALSE;
}

kStatus FtpClient_SemaphoreWait(FtpClientService* service)
{
    if (!service)
    {
        RoBridgeLog("FtpClient_SemaphoreWait Invalid handle\n");
        return kERROR;
    }
    return kSemaphore_Wait(service->semaphore, kINFINITE);
}

kStatus FtpClient_SemaphorePost(FtpClientService* service)
{
    if (!service)
    {
        RoBridgeLog("FtpClient_SemaphorePost Invalid handle\n");
        return kERROR;
    }
    return kSemaphore_Post(service->semaphore);
}
