/*
 * Starts git as a child process, collects its two output streams through pipes and turns its exit
 * status into a returned string or an exception. Run blocks its thread until git ends, while
 * KillProcess and running may be called from other threads. They share the child's id and the
 * killed flag, guarded by the mutex.
 */
#include "kit/core/buildtools/GitProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

extern char** environ;

namespace Brightloop {

GitProcess::GitProcess(std::vector<std::string> arguments, std::string repositoryPath)
    : _arguments(std::move(arguments)), _repositoryPath(std::move(repositoryPath)) {}

std::string GitProcess::command() const {
    std::string text;
    for (const std::string& a : _arguments) text += (text.empty() ? "" : " ") + a;
    return text;
}

std::string GitProcess::Run() {
    // "git -C <folder> <arguments...>": the folder and every argument are single arguments.
    std::vector<std::string> argv{"git", "-C", _repositoryPath};
    argv.insert(argv.end(), _arguments.begin(), _arguments.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    // The spawn call needs a null-terminated array. Its pointers lead into argv's strings, so argv
    // must not change from here on.
    cargv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("Error running git command: " + command() + "\npipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // Standard input is empty, so a git command that reads it gets end of file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Its own process group, so that KillProcess also ends what git starts (hooks, aliases).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own id the group id, which KillProcess relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "git", &actions, &attributes, cargv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or the reads below would never see end of file.
    close(out[1]);
    close(err[1]);
    std::string stdoutText, stderrText;
    if (spawned == 0) {
        std::lock_guard<std::mutex> lock(_mutex);
        _pid = pid;
        // Clears a kill left over from an earlier Run of this object.
        _killed = false;
    }
    if (spawned == 0) {
        // Both pipes are drained together: reading one to its end first could hang once git fills
        // the other and blocks.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        int open = 2;
        char buf[4096];
        while (open > 0 && poll(fds, 2, -1) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
                ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    (i == 0 ? stdoutText : stderrText).append(buf, static_cast<size_t>(n));
                } else {
                    // poll ignores a negative descriptor, so a finished stream drops out of the
                    // loop.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    bool killed = false;
    if (spawned == 0) {
        // Waited for without reaping first: until the id is forgotten it still names our child.
        siginfo_t info{};
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _pid = 0;
        killed = _killed;
    }
    bool ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Listeners run on the thread that called Run, before a failure is thrown, and also hear of a
    // git that could not be started.
    OnThreadEnded.Invoke(ok);
    if (killed) stderrText += (stderrText.empty() || stderrText.back() == '\n' ? "" : "\n") + std::string("(ended by KillProcess)");
    if (!ok) throw std::runtime_error("Error running git command: " + command() + "\n" + stderrText);
    return stdoutText;
}

void GitProcess::KillProcess(GitProcess& process) {
    std::lock_guard<std::mutex> lock(process._mutex);
    if (process._pid <= 0) return;
    // Lets Run add the kill to its error text. The negative id in the next call addresses the
    // whole process group.
    process._killed = true;
    ::kill(-process._pid, SIGKILL);
}

bool GitProcess::running() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pid > 0;
}

}  // namespace Brightloop
