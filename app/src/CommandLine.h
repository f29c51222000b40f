#pragma once
#include <string>
#include <vector>

namespace Velbrook {

// What `velbrook` was asked to do.
struct CommandLine {
    bool headless = false;
    bool checkData = false;
    bool developer = false;
    bool demo = false;
    bool help = false;
    int frames = -1;  // -1: run until quit (window) or the demo's length (headless)
    unsigned seed = 1;
    std::string dataDir;
    std::string saveDir;
    std::string screenshot;
    std::string input;
    std::vector<std::string> errors;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace Velbrook
