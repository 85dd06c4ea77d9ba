// Processes through posix_spawn with an argument vector. The process is collected (waitpid) as soon
// as any operation sees that it ended, so no ended child lingers.
#include "Clock.h"
#include "NewObject.h"
#include "ThreadsNetwork.h"

#include <Basis/Utils/kProcess.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Starts a child process and follows it until it ends. Start passes the path, the collected
// arguments and this process's environment to posix_spawn and keeps the pid. From then on Collect
// is the one place that calls waitpid; the alive test, the wait, the termination, the reaping and
// the release go through it, and it records the end and the exit code under the lock. Arguments
// must be added before Start to have an effect.
extern char** environ;

using namespace BasisLib;

kType xxkProcess_type = kNULL;

namespace
{
// How often a wait looks at the process, in clock microseconds.
constexpr k64u waitPollInterval = 5000;

struct kProcessClass
{
    kObjectClass base;
    std::string path;
    std::vector<std::string> arguments;
    std::mutex lock;
    // Stays set after the process has ended, so one object starts at most one process.
    pid_t pid = -1;
    bool ended = false;
    k32s exitCode = -1;
};

// Looks whether the started process has ended (waiting for it when `block`); true once ended.
bool Collect(kProcessClass* obj, bool block)
{
    // Keeps two threads from waiting for the same child, where the second would get an error
    // instead of the exit status.
    std::lock_guard<std::mutex> guard(obj->lock);
    int status = 0;

    // Once collected, the pid may belong to another process, so it must not be waited for again.
    if (obj->ended)
        return true;

    pid_t result;
    do
    {
        result = waitpid(obj->pid, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);

    // With WNOHANG, 0 means that the child is still running.
    if (result == 0)
        return false;

    // A waitpid error also counts as ended, as there is nothing left to wait for; exitCode then
    // keeps its -1.
    obj->ended = true;
    // A child killed by a signal reports 128 plus the signal number, as shells do: SIGKILL (9)
    // gives 137.
    if (result == obj->pid)
        obj->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}
} // namespace

kDeclareCastFx(kProcess, kProcessClass, "../../../Platform/Basis/Basis/Utils/kProcess.h")

namespace
{
kStatus ProcessVRelease(kObject process)
{
    kProcessClass* obj = kCast(kProcess, process);

    // A process still running is left to run.
    if (obj->pid > 0)
        Collect(obj, false);
    return ReleaseRecord(obj);
}
} // namespace

namespace BasisLib
{
kStatus RegisterProcessType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkProcess_type, "kProcess", xxkObject_type, "kObject",
                               sizeof(kProcessClass)));
    return xkType_AddVMethod(xxkProcess_type, 0, (kFunction)ProcessVRelease, "VRelease");
}
} // namespace BasisLib

kStatus kProcess_Construct(kProcess* process, const kChar* path, kAlloc allocator)
{
    if (!path || !*path)
    {
        if (process)
            *process = kNULL;
        return kERROR_PARAMETER;
    }
    return NewObject<kProcessClass>(process, xxkProcess_type, allocator, [&](kProcessClass* obj) {
        obj->path = path;
        return kOK;
    });
}

kStatus kProcess_AddArgument(kProcess process, const kChar* argument)
{
    xkObjOr(kProcess, process, kERROR_PARAMETER);

    if (!argument)
        return kERROR_PARAMETER;

    // Each argument reaches the program as it stands; no shell is involved, so quotes are not
    // interpreted.
    obj->arguments.emplace_back(argument);
    return kOK;
}

kStatus kProcess_Start(kProcess process)
{
    xkObjOr(kProcess, process, kERROR_PARAMETER);
    std::vector<char*> argv;

    if (obj->pid > 0)
        return kERROR_STATE;

    // By convention the program's own path is argument 0. The pointers lead into the object's
    // strings, which must not change until posix_spawn returns.
    argv.push_back(obj->path.data());
    for (std::string& argument : obj->arguments)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(kNULL);

    pid_t pid = -1;
    int error = posix_spawn(&pid, obj->path.c_str(), kNULL, kNULL, argv.data(), environ);
    if (error != 0)
    {
        kLogf("kProcess_Start: cannot run '%s' (%s)", obj->path.c_str(), strerror(error));
        // posix_spawn returns its error number directly and does not set errno for it. The pid is
        // stored only on success, so a failed start can be tried again.
        return (error == ENOENT || error == EACCES || error == ENOEXEC) ? kERROR_NOT_FOUND : kERROR;
    }
    obj->pid = pid;
    return kOK;
}

kBool kProcess_IsAlive(kProcess process)
{
    xkObjOr(kProcess, process, kFALSE);

    return (obj->pid > 0 && !Collect(obj, false)) ? kTRUE : kFALSE;
}

kStatus kProcess_WaitImpl(kProcess process, k64u timeout)
{
    xkObjOr(kProcess, process, kERROR_PARAMETER);
    Deadline deadline(timeout);

    if (obj->pid <= 0)
        return kERROR_STATE;

    // The process is looked at before the deadline is, so a process that has already ended gives
    // kOK even with a timeout of 0. Collect does not block here, which leaves the lock free
    // between two looks.
    while (!Collect(obj, false))
    {
        if (deadline.Passed())
            return kERROR_TIMEOUT;
        std::this_thread::sleep_for(deadline.RealSlice(waitPollInterval));
    }
    return kOK;
}

kStatus kProcess_Terminate(kProcess process)
{
    xkObjOr(kProcess, process, kERROR_PARAMETER);

    if (obj->pid <= 0)
        return kERROR_STATE;
    // Also keeps the signal from going to a pid that was collected earlier and may have been
    // reused.
    if (Collect(obj, false))
        return kOK;

    kill(obj->pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so a blocking wait is acceptable; it holds the lock
    // until the child is gone.
    Collect(obj, true);
    return kOK;
}

kStatus kProcess_Reap(kProcess process)
{
    xkObjOr(kProcess, process, kERROR_PARAMETER);

    // A process that was never started and one still running both give kERROR_STATE; repeating the
    // call after the end gives kOK again.
    return (obj->pid > 0 && Collect(obj, false)) ? kOK : kERROR_STATE;
}

k32s kProcess_ExitCode(kProcess process)
{
    xkObjOr(kProcess, process, -1);
    std::lock_guard<std::mutex> guard(obj->lock);

    // Only reports what Collect has stored and does not look at the process itself: -1 until
    // another operation has noticed the end.
    return obj->exitCode;
}
