// The command objects of the upload service's queue.
#include <RoBridge/FtpClientService.h>

// Keeps an upload command as a kObject subclass. Registration has to run before the first
// construction, because construction allocates by the type handle that registration fills.
// Initialisation then gives every field a default, and the release and size methods, reached
// through their registered slots, both read the stream memory that the command owns.
kType xxRoFtpClientCommand_type = kNULL;

namespace
{
// The slot picks the virtual method that is replaced; a wrong number would install release under
// another one.
const kSize kSlotVRelease = 0;
const kSize kSlotVSize = 7;
} // namespace

kStatus xxRoFtpClientCommand_Register(kAssembly assembly, const kChar* name)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRoFtpClientCommand_type, name, xxkObject_type, "kObject",
                               sizeof(RoFtpClientCommandClass)));
    kCheck(xkType_AddVMethod(xxRoFtpClientCommand_type, kSlotVRelease, (kFunction)RoFtpClientCommand_VRelease,
                             "VRelease"));
    return xkType_AddVMethod(xxRoFtpClientCommand_type, kSlotVSize, (kFunction)RoFtpClientCommand_VSize, "VSize");
}

kStatus RoFtpClientCommand_Construct(RoFtpClientCommand* command, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    RoFtpClientCommandClass* obj = kNULL;

    if (!command)
        return kERROR_PARAMETER;
    kCheck(kAlloc_GetObject(alloc, xxRoFtpClientCommand_type, &obj));

    kStatus status = RoFtpClientCommand_Init(obj, xxRoFtpClientCommand_type, alloc);
    if (!kSuccess(status))
    {
        // Initialisation fails only in its first step, before a field is set, so the raw memory
        // goes straight back to its allocator.
        kAlloc_Free(alloc, obj);
        return status;
    }
    *command = obj;
    return kOK;
}

kStatus RoFtpClientCommand_Init(RoFtpClientCommand command, kType type, kAlloc allocator)
{
    RoFtpClientCommandClass* obj = (RoFtpClientCommandClass*)command;

    kCheck(kObject_Init(command, type, allocator));
    obj->command = FTP_CLIENT_CONTROL_CONNECT;
    obj->serverUsername[0] = 0;
    obj->serverPassword[0] = 0;
    obj->serverIp[0] = 0;
    obj->serverDnsIp[0] = 0;
    obj->serverPort = 0;
    obj->connectionType = 0;
    obj->maxQueueSize = 0;
    obj->useMemory = kFALSE;
    obj->remoteFilename[0] = 0;
    obj->localFilename[0] = 0;
    // Set here because release and size both read it.
    obj->streamMemory = kNULL;
    obj->suppressLog = kFALSE;
    return kOK;
}

kStatus RoFtpClientCommand_VRelease(RoFtpClientCommand command)
{
    kObj(RoFtpClientCommand, command);

    kStatus status = kObject_Destroy(obj->streamMemory);
    obj->streamMemory = kNULL;
    kObject_VRelease(command);
    return status;
}

kSize RoFtpClientCommand_VSize(RoFtpClientCommand command)
{
    kObj(RoFtpClientCommand, command);

    kSize size = sizeof(RoFtpClientCommandClass);
    // With 4096 bytes of stream data, this adds the memory object's inner size plus 4096.
    if (obj->streamMemory)
        size += kType_InnerSize(kObject_Type(obj->streamMemory)) + kMemory_Length(obj->streamMemory);
    return size;
}
