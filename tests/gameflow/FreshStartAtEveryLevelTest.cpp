#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;

vb::Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return vb::Json::parse(in);
}

// The keys of the levels a player meets in a campaign, in play order (every map's slots but its last,
// the wormhole level, which is played only with the wormhole flag).
std::vector<std::string> PlayedLevelKeys(const std::string& campaignAsset) {
    fs::path config = fs::path(VB_SOURCE_DATA_DIR) / "config";
    std::vector<std::string> keys;
    vb::Json campaign = ReadJson(config / "campaigns" / (campaignAsset + ".json"));
    for (const auto& mapName : campaign["Maps"]) {
        vb::Json map = ReadJson(config / "maps" / (mapName.get<std::string>() + ".json"));
        int played = std::max(map["LevelCount"].get<int>() - 1, 1);
        for (int i = 0; i < played; ++i) keys.push_back(map["LevelKeys"][i].get<std::string>());
    }
    return keys;
}

std::string RunGame(const std::string& arguments) {
    std::string command = std::string(VB_VELBROOK_BIN) + " --headless --data-dir " + VB_SOURCE_DATA_DIR + " " +
                          arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

// Every shipped level is also won by a game started fresh at it: each run below is a new process that
// loads the save, starts at the level the last run left it on and plays that one level only, so the
// figure, the rig and the level's mechanics begin from a cold start there, not from the level before.
TEST(FreshStartAtEveryLevelTest, TheBotWinsEveryShippedLevelInAGameStartedAtIt) {
    std::vector<std::string> expected = PlayedLevelKeys("TutorialCampaign");
    for (const std::string& k : PlayedLevelKeys("MainCampaign")) expected.push_back(k);
    ASSERT_GE(expected.size(), 17u);

    fs::path save = fs::temp_directory_path() / ("velbrook-fresh-start-" + std::to_string(::getpid()));
    fs::remove_all(save);
    const std::regex line(R"(level \d+ \S+ \((\S+)\): (won|not won) after (\d+) attempt\(s\))");
    for (const std::string& key : expected) {
        SCOPED_TRACE(key);
        std::string out = RunGame("--autoplay --medal bronze --levels 1 --save-dir " + save.string());
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m, line)) << out;
        ASSERT_EQ(m[1].str(), key) << "the save did not move on to the next level";
        EXPECT_EQ(m[2].str(), "won") << out;
        std::printf("%-12s won after %s attempt(s) in a fresh game\n", key.c_str(), m[3].str().c_str());
        if (m[2].str() != "won") break;
    }
    fs::remove_all(save);
}

}  // namespace
}  // namespace Pellow::test
