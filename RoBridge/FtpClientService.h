/*
 * The upload service: moves the files that the bridge builds in memory to one FTP or SFTP server. A
 * record with its own lock, a queue of command objects bounded in bytes and a thread that owns the
 * transfer client and is the only one to talk to the server. The posting operations construct a
 * command, fill it and add it to the queue; the effect happens on the service thread.
 *
 * Lock order: the bridge lock before the service lock; the thread tells the bridge its state only
 * while it holds no lock of its own. Every operation takes the service first; a null service gives
 * kERROR unless said otherwise.
 */
#ifndef RO_BRIDGE_FTP_CLIENT_SERVICE_H
#define RO_BRIDGE_FTP_CLIENT_SERVICE_H

#include <RoBridge/FtpClient.h>
#include <Basis/Io/kMemory.h>

/* What a command asks of the service thread. */
typedef k32s FtpClientCommandType;
constexpr FtpClientCommandType FTP_CLIENT_CONTROL_CONNECT = 0;
constexpr FtpClientCommandType FTP_CLIENT_CONTROL_DISCONNECT = 1;
constexpr FtpClientCommandType FTP_CLIENT_CONTROL_DESTROY = 2;
constexpr FtpClientCommandType FTP_CLIENT_DATA_ARCHIVE = 3;
constexpr FtpClientCommandType FTP_CLIENT_TIMER = 4;

/* A command on the service's queue; destroying it destroys the memory it carries. */
typedef kObject RoFtpClientCommand;

typedef struct RoFtpClientCommandClass
{
    kObjectClass base;
    FtpClientCommandType command;
    kText64 serverUsername; /* connect: the server settings */
    kText64 serverPassword;
    kText64 serverIp;
    kText64 serverDnsIp;
    k32u serverPort;
    FtpClientConnectionType connectionType;
    k32u maxQueueSize;    /* connect: queue limit in megabytes */
    kBool useMemory;      /* archive: the file is streamMemory, else the local file localFilename */
    kText256 remoteFilename;
    kText256 localFilename;
    kMemory streamMemory; /* archive: the file's bytes, owned by the command */
    kBool suppressLog;    /* keep the bridge log quiet */
} RoFtpClientCommandClass;

extern kType xxRoFtpClientCommand_type;
kDeclareCastFx(RoFtpClientCommand, RoFtpClientCommandClass, "../../../RoBridge/FtpClientService.h")

/* Adds the class "RoFtpClientCommand" (base kObject, slots VRelease and VSize) to the assembly. */
kStatus xxRoFtpClientCommand_Register(kAssembly assembly, const kChar* name);
/* A new command from the allocator (null: the application allocator), initialised; nothing is left
   allocated on failure. */
kStatus RoFtpClientCommand_Construct(RoFtpClientCommand* command, kAlloc allocator);
/* The object header, then command 0, empty texts, zero numbers, no memory, suppressLog false. */
kStatus RoFtpClientCommand_Init(RoFtpClientCommand command, kType type, kAlloc allocator);
/* Destroys the memory when one is attached, then releases the object. */
kStatus RoFtpClientCommand_VRelease(RoFtpClientCommand command);
/* The bytes the queue counts: the command's record, plus the memory object's record and the
   memory's length when a memory is attached. */
kSize RoFtpClientCommand_VSize(RoFtpClientCommand command);

typedef struct FtpClientService
{
    kPointer bridgeCtx;     /* the owning RoBridge, told of every change of the connection state */
    kMsgQueue commandQueue; /* of RoFtpClientCommand, bounded by maxQueueSize megabytes */
    kThread commandThread;
    kSemaphore semaphore;   /* the service lock */
    kText64 serverIp;       /* as configured: an IPv4 address or a host name */
    kText64 serverName;     /* not used */
    kText64 serverUsername;
    kText64 serverPassword;
    k32u serverPort;
    FtpClientConnectionType connectionType;
    kText64 serverDnsIp;
    k32u maxQueueSize;
    void* ftplib;           /* not used */
    FtpClient ftpClient;    /* used by the service thread only */
    kBool ftpServerConnected;
    FtpServerConnectFailReason ftpServerConnectFailReason;
    k32u ftpServerArchiveSuccessCount;
    k32u ftpServerArchiveFailCount;
    /* Connect commands on the queue or being handled, and when the last one was requested
       (kTimer_Now); a connect request while one is pending would close the connection it opens. */
    k32u connectPendingCount;
    k64u connectRequestTime;
    kBool threadStopping;   /* the thread ends before its next command (FtpClient_StopThread) */
    struct FtpClientLeftovers* leftovers; /* files of failed uploads to delete; the service thread's */
} FtpClientService;

/* The queue's byte limit for a limit in megabytes: megabytes x 2^20, counted in 64 bits (0: none). */
kSize FtpClient_QueueByteLimit(k32u megabytes);

/* Allocates the record, initialises the SSH library, creates the log text, the lock, the queue and
   the thread, and starts the thread. On failure nothing is left and the out handle is null. */
kStatus FtpClient_Construct(FtpClientService** service, kPointer bridgeCtx);
/* Purges the queue and queues a disconnect, then queues a connect with the settings; until the
   thread has handled that connect the reason is FTP_SERVER_FAIL_CONNECTING and the connect is
   pending. Sets the queue's byte limit. */
kStatus FtpClient_Connect(FtpClientService* service, const kChar* serverIp, const kChar* serverDnsIp, k32u port,
                          const kChar* userName, const kChar* password, FtpClientConnectionType type,
                          k32u maxQueueSizeMb, kBool suppressLog);
/* Purges the queue, then queues a disconnect. */
kStatus FtpClient_Disconnect(FtpClientService* service, kBool suppressLog);
/* Takes every queued command off the queue without waiting and destroys it; each upload counts as
   failed. kERROR when the service or its queue is null. */
kStatus FtpClient_PurgeCommands(FtpClientService* service);
/* Queues the upload of the memory to the remote path. The memory passes to the service with the
   call, whatever the result: a command the queue refuses (kERROR_FULL at its byte limit) is
   destroyed with the memory, once, and its status returned; no counter changes. */
kStatus FtpClient_ArchiveMemory(FtpClientService* service, const kChar* remoteFilename, kMemory memory,
                                kBool suppressLog);
/* Queues the upload of a local file; the file is deleted once it was uploaded. Nothing calls it. */
kStatus FtpClient_Archive(FtpClientService* service, const kChar* remoteFilename, const kChar* localFilename,
                          kBool suppressLog);
/* Queues a timer command: the thread pings the server and reconnects when the ping fails. */
kStatus FtpClient_Timer(FtpClientService* service);
/* Commands queued now (no lock). */
kStatus FtpClient_QueueCount(FtpClientService* service, k32u* count);
/* Copies made under the service lock. */
kStatus FtpClient_ArchiveCount(FtpClientService* service, k32u* success, k32u* fail);
kStatus FtpClient_ConnectInfo(FtpClientService* service, kBool* connected, FtpServerConnectFailReason* reason);
/* Whether a connect is pending, and when the last connect was requested (kTimer_Now). */
kStatus FtpClient_ConnectPending(FtpClientService* service, kBool* pending, k64u* requestTime);
/* Disconnects, queues a destroy, waits for the thread and frees everything. A null service is kOK; a
   destroy that cannot be queued returns that status and leaves the service running. */
kStatus FtpClient_Destroy(FtpClientService* service);
/* Ends the service thread for good, as the process exits: the thread handles no further command (the
   queued ones stay queued; posting still works, nothing takes them). The command in hand may finish
   within graceUs; then the transfer client's connections are shut down, so that a network call fails
   at once and no new connection opens, and the thread is waited for up to cutUs more. kOK once the
   thread has ended (joined), kERROR_TIMEOUT while it still runs. On the service thread itself it only
   asks. */
kStatus FtpClient_StopThread(FtpClientService* service, k64u graceUs, k64u cutUs);
/* Tries a connection and a login with the settings on the caller's thread, touching no service,
   within the transfer client's time-outs; always kOK. */
kStatus FtpClient_Test(const kChar* serverIp, const kChar* serverDnsIp, k32u port, FtpClientConnectionType type,
                       k32u maxQueueSizeMb, const kChar* userName, const kChar* password);
/* Writing the log to a local file is for Windows; here it does nothing. 1 for a service. */
kBool FtpClient_SaveLog(FtpClientService* service, const kChar* fileName);

/* The service lock; a null service logs "Invalid handle" and gives kERROR. */
kStatus FtpClient_SemaphoreWait(FtpClientService* service);
kStatus FtpClient_SemaphorePost(FtpClientService* service);

#endif
