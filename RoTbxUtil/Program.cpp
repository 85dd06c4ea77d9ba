/*
 * Starts a child with its standard output on a pipe, reads that pipe to its end and only then
 * waits for the exit status. Waiting first could hang, since a child blocks once the pipe is full.
 * An empty argument list, a failed pipe or a failed spawn gives 127.
 */
#include "Program.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int notStarted = 127;

// Reads the pipe until the program closes it.
void Drain(int fd, std::string* output)
{
    char buffer[4096];

    for (;;)
    {
        ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // Without an output the bytes are still taken off the pipe, so the child can go on
        // writing.
        if (output)
            output->append(buffer, (size_t)count);
    }
}

int WaitFor(pid_t child)
{
    int status = 0;

    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
            return notStarted;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Signal 9, for example, gives 128 + 9 = 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : notStarted;
}
} // namespace

namespace RoTbxUtil
{
int RunProgram(const std::vector<std::string>& arguments, std::string* output)
{
    std::vector<char*> argv;
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    pid_t child = 0;

    if (arguments.empty() || pipe2(pipeFds, O_CLOEXEC) != 0)
        return notStarted;

    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before the drain, or the read never meets
    // the end of the pipe.
    close(pipeFds[1]);

    if (spawned == 0)
        Drain(pipeFds[0], output);
    close(pipeFds[0]);

    return (spawned == 0) ? WaitFor(child) : notStarted;
}
} // namespace RoTbxUtil
