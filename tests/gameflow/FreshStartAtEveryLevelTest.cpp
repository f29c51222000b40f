#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "tests/support/ProgramRun.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;
using vb::test::PlayedLevelKeys;
using vb::test::ReadJson;
using vb::test::RunGame;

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
