/* Processes: start a program with an argument vector (never through a shell), wait for it with a
   time-out, end it. */
#ifndef BASIS_K_PROCESS_H
#define BASIS_K_PROCESS_H

#include <Basis/BasisRecords.h>

kBeginHeader()

typedef kObject kProcess;

extern kExportData(kType) xxkProcess_type;

/* A process object for the program at `path`, not yet started. */
kExportFx(kStatus) kProcess_Construct(kProcess* process, const kChar* path, kAlloc allocator);
/* Appends an argument, passed to the program unchanged. */
kExportFx(kStatus) kProcess_AddArgument(kProcess process, const kChar* argument);
/* kERROR_NOT_FOUND when the program cannot be run; kERROR_STATE when already started. */
kExportFx(kStatus) kProcess_Start(kProcess process);
kExportFx(kBool) kProcess_IsAlive(kProcess process);
/* Waits up to timeout microseconds (kINFINITE: no limit) for the process to end: kOK once it has
   ended, kERROR_TIMEOUT while it runs, kERROR_STATE when it was never started. */
kExportFx(kStatus) kProcess_WaitImpl(kProcess process, k64u timeout);
/* Ends the process at once (it cannot refuse) and waits until the system reports it ended. */
kExportFx(kStatus) kProcess_Terminate(kProcess process);
/* Collects the ended process (its exit code becomes known); kERROR_STATE while it runs. */
kExportFx(kStatus) kProcess_Reap(kProcess process);
/* The exit code of an ended process (128 + signal number when a signal ended it); -1 before. */
kExportFx(k32s) kProcess_ExitCode(kProcess process);

kEndHeader()

#endif
