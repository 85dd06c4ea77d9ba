// The platform assembly's registration of threads, time, queues, processes, libraries and network.
#include "ThreadsNetwork.h"

namespace BasisLib
{
kStatus RegisterThreadsNetworkTypes(kAssembly assembly, const kChar*)
{
    kCheck(RegisterTimerType(assembly));
    kCheck(RegisterThreadType(assembly));
    kCheck(RegisterLockType(assembly));
    kCheck(RegisterSemaphoreType(assembly));
    kCheck(RegisterMsgQueueType(assembly));
    kCheck(RegisterPeriodicType(assembly));
    kCheck(RegisterProcessType(assembly));
    kCheck(RegisterDynamicLibType(assembly));
    kCheck(RegisterNetworkTypes(assembly));
    kCheck(RegisterSocketType(assembly));
    kCheck(RegisterTcpClientType(assembly));
    return RegisterUdpClientType(assembly);
}
} // namespace BasisLib
