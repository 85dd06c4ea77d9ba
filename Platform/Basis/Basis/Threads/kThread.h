/* Threads: start a function on a thread of its own, join it with a time-out, sleep. */
#ifndef BASIS_K_THREAD_H
#define BASIS_K_THREAD_H

#include <Basis/BasisRecords.h>

kBeginHeader()

typedef kObject kThread;
typedef kStatus (*kThreadFx)(kPointer context);

extern kExportData(kType) xxkThread_type;

kExportFx(kStatus) kThread_Construct(kThread* thread, kAlloc allocator);
/* Runs function(context) on a new thread; kERROR_STATE while a started thread was not joined. */
kExportFx(kStatus) kThread_Start(kThread thread, kThreadFx function, kPointer context);
/* As kThread_Start, with a stack size (0: the default), a thread name (null: none; the system
   keeps its first 15 characters) and a priority offset (0: normal; others are not applied). */
kExportFx(kStatus) kThread_StartEx(kThread thread, kThreadFx function, kPointer context, kSize stackSize,
                                   const kChar* name, k32s priority);
/* Waits up to timeout microseconds (kINFINITE: no limit) for the thread to end, then writes its
   function's result to exitCode (may be null). kERROR_TIMEOUT while it runs; kERROR_STATE when called
   on the thread itself; kOK at once for a thread that is not running. */
kExportFx(kStatus) kThread_Join(kThread thread, k64u timeout, kStatus* exitCode);
/* Blocks the calling thread for the duration in microseconds. */
kExportFx(kStatus) kThread_Sleep(k64u duration);
/* 1 when called on the thread that the object runs. */
kExportFx(kBool) kThread_IsSelf(kThread thread);

kEndHeader()

#endif
