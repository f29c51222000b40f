#pragma once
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

private:
    std::vector<std::string> _arguments;
    std::string _repositoryPath;
};

}  // namespace Brightloop
