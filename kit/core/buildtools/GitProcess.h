#pragma once
#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Brightloop {

// Runs git in a repository folder with an argument list (no shell ever reads the arguments).
class GitProcess {
public:
    GitProcess(std::vector<std::string> arguments, std::string repositoryPath);

    // git's standard output; throws "Error running git command: <command>\n<error output>" on failure.
    std::string Run();
    std::string command() const;
    vb::Event<bool> OnThreadEnded;

    // Ends the git program that `process` is running (from another thread); its Run then throws.
    // Nothing happens when it runs none. Never signals a process id that is not its child's.
    static void KillProcess(GitProcess& process);
    bool running() const;

private:
    std::vector<std::string> _arguments;
    std::string _repositoryPath;
    // The running child's id, 0 when none; cleared before the child is reaped, so that a kill never
    // reaches a process that took its id afterwards.
    mutable std::mutex _mutex;
    pid_t _pid = 0;
    bool _killed = false;
};

}  // namespace Brightloop
