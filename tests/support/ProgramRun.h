#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace vb::test {

// What a shell command wrote to its standard output, and how it ended: its exit code, or minus the
// signal that ended it (-1 when it could not be started).
struct CommandResult {
    std::string output;
    int code = -1;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) result.output.append(buf, n);
    int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
    return result;
}

inline vb::Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return vb::Json::parse(in);
}

#ifdef VB_SOURCE_DATA_DIR
// The keys of the levels a player meets in a shipped campaign, in play order: every map's slots, the
// last through the wormhole (shown unless a remote value turns it off).
inline std::vector<std::string> PlayedLevelKeys(const std::string& campaignAsset) {
    std::filesystem::path config = std::filesystem::path(VB_SOURCE_DATA_DIR) / "config";
    std::vector<std::string> keys;
    vb::Json campaign = ReadJson(config / "campaigns" / (campaignAsset + ".json"));
    for (const auto& mapName : campaign["Maps"]) {
        vb::Json map = ReadJson(config / "maps" / (mapName.get<std::string>() + ".json"));
        // Every slot, the last one through the wormhole too (the shipped game shows it).
        int played = map["LevelCount"].get<int>();
        for (int i = 0; i < played; ++i) keys.push_back(map["LevelKeys"][i].get<std::string>());
    }
    return keys;
}
#endif

#ifdef VB_VELBROOK_BIN
// The program run headless on the shipped data with the arguments; its standard output.
inline std::string RunGame(const std::string& arguments) {
    return RunCommand(std::string(VB_VELBROOK_BIN) + " --headless --data-dir " + VB_SOURCE_DATA_DIR + " " +
                      arguments + " 2>/dev/null")
        .output;
}
#endif

}  // namespace vb::test
