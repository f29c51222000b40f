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
    bool autoplay = false;
    bool houseAds = false;  // the house advertisement network instead of the unreachable one
    bool drive = false;     // headless, developer only: commands on standard input, answers on standard output
    int autoplayLevels = -1;        // -1: until the end of the campaign's levels (or the frame limit)
    std::string autoplayMedal = "gold";  // the medal the bot flips for: bronze, silver or gold
    int width = 720, height = 1280;  // the window's or the offscreen frame's size (portrait)
    int frames = -1;  // -1: run until quit (window) or the demo's length (headless)
    unsigned seed = 1;
    std::string dataDir;
    std::string saveDir;
    std::string screenshot;
    std::string input;
    std::string url;  // the address the game was opened with
    std::string backend;  // the game server's address; empty: the offline backend
    std::vector<std::string> errors;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace Velbrook
