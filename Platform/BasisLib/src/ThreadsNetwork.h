// Registration of the platform's thread, time, queue, process, library and network types; each
// unit registers its own types, and RegisterThreadsNetworkTypes calls them all.
#ifndef BASIS_LIB_THREADS_NETWORK_H
#define BASIS_LIB_THREADS_NETWORK_H

#include <Basis/Basis.h>

namespace BasisLib
{
kStatus RegisterThreadsNetworkTypes(kAssembly assembly, const kChar* name);

kStatus RegisterTimerType(kAssembly assembly);
kStatus RegisterThreadType(kAssembly assembly);
kStatus RegisterLockType(kAssembly assembly);
kStatus RegisterSemaphoreType(kAssembly assembly);
kStatus RegisterMsgQueueType(kAssembly assembly);
kStatus RegisterPeriodicType(kAssembly assembly);
kStatus RegisterProcessType(kAssembly assembly);
kStatus RegisterDynamicLibType(kAssembly assembly);
kStatus RegisterNetworkTypes(kAssembly assembly);
kStatus RegisterSocketType(kAssembly assembly);
kStatus RegisterTcpClientType(kAssembly assembly);
kStatus RegisterUdpClientType(kAssembly assembly);
} // namespace BasisLib

#endif
