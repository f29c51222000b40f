#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "tests/support/ProgramRun.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped data with some map scenes broken, and a run of the bot over it.
class MapLoadFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("velbrook-brokenmap-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
        fs::copy(VB_SOURCE_DATA_DIR, _root / "data", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path Scene(const std::string& name) const { return _root / "data" / "scenes" / (name + ".json"); }
    void CutInHalf(const std::string& scene) const {
        fs::path file = Scene(scene);
        fs::resize_file(file, fs::file_size(file) / 2);
    }

    struct Run {
        std::string out;
        int exitCode = -1;
        double seconds = 0;
    };
    // The bot over the broken data; a run that does not end by itself is stopped after `limit` seconds
    // (exit code 124).
    Run Play(const std::string& arguments, int limit) const {
        std::string command = "timeout " + std::to_string(limit) + " " + VB_VELBROOK_BIN + " --headless --data-dir " +
                              (_root / "data").string() + " --save-dir " + (_root / "save").string() + " " +
                              arguments + " 2>&1";
        Run run;
        auto start = std::chrono::steady_clock::now();
        vb::test::CommandResult result = vb::test::RunCommand(command);
        run.out = std::move(result.output);
        run.exitCode = result.code;
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return run;
    }
    // The level keys of a map configuration that a player plays (every slot, the wormhole's too).
    static std::vector<std::string> PlayedKeys(const std::string& mapAsset) {
        std::ifstream in(fs::path(VB_SOURCE_DATA_DIR) / "config" / "maps" / (mapAsset + ".json"));
        vb::Json map = vb::Json::parse(in);
        std::vector<std::string> keys;
        int played = map["LevelCount"].get<int>();
        for (int i = 0; i < played; ++i) keys.push_back(map["LevelKeys"][i].get<std::string>());
        return keys;
    }
    // The levels won, from the run's closing report (one line per level, each starting with "level").
    static std::vector<std::string> WonKeys(const std::string& out) {
        std::vector<std::string> keys;
        // The tutorial's and the main campaign's (a bonus taken from an offer on the way is a detour).
        std::regex won(R"(^level \d+ (?!bonus )\S+ \((\S+)\): won after)");
        std::istringstream lines(out);
        std::smatch m;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_search(line, m, won)) keys.push_back(m[1]);
        return keys;
    }
    static std::string Tail(const std::string& out) { return out.substr(out.size() > 3000 ? out.size() - 3000 : 0); }

    fs::path _root;
};

// The main campaign's second map cut in half: the error names its file, the player is told, and the
// game goes on with the next map; the run ends by itself once the bot has played its levels.
TEST_F(MapLoadFailureTest, CutMapIsNamedAndTheCampaignGoesOnWithTheNextMap) {
    CutInHalf("Map_Harbour");
    std::vector<std::string> expected = PlayedKeys("MapTutorial");
    for (const std::string& k : PlayedKeys("MapGym")) expected.push_back(k);
    expected.push_back(PlayedKeys("MapRooftops").front());

    Run run = Play("--autoplay --medal bronze --levels " + std::to_string(expected.size()), 600);
    ASSERT_NE(run.exitCode, 124) << "the run did not end by itself\n" << Tail(run.out);
    EXPECT_NE(run.out.find("Map_Harbour.json"), std::string::npos) << "the broken file is not named\n" << Tail(run.out);
    EXPECT_NE(run.out.find("going on with the next map"), std::string::npos) << Tail(run.out);
    EXPECT_NE(run.out.find("[UIService] Popup:"), std::string::npos) << "the player was not told\n" << Tail(run.out);
    EXPECT_EQ(WonKeys(run.out), expected) << Tail(run.out);
}

// Nothing to play at all (the first map missing, every other cut): the run says so and stops by
// itself within seconds instead of waiting on an empty scene.
TEST_F(MapLoadFailureTest, NoLoadableMapStopsTheRunCleanly) {
    fs::remove(Scene("Map_Tutorial"));
    std::ifstream in(fs::path(VB_SOURCE_DATA_DIR) / "config" / "campaigns" / "MainCampaign.json");
    vb::Json campaign = vb::Json::parse(in);
    ASSERT_FALSE(campaign["Maps"].empty());
    for (const auto& mapAsset : campaign["Maps"]) {
        std::ifstream mapIn(fs::path(VB_SOURCE_DATA_DIR) / "config" / "maps" / (mapAsset.get<std::string>() + ".json"));
        CutInHalf(vb::Json::parse(mapIn)["SceneName"].get<std::string>());
    }
    Run run = Play("--autoplay --levels 30", 120);
    ASSERT_NE(run.exitCode, 124) << "the run did not end by itself\n" << Tail(run.out);
    EXPECT_LT(run.seconds, 60.0) << Tail(run.out);
    EXPECT_EQ(run.exitCode, 1) << "errors were logged: the run must fail\n" << Tail(run.out);
    EXPECT_NE(run.out.find("Map_Tutorial"), std::string::npos) << Tail(run.out);
    EXPECT_NE(run.out.find("no other map can be played"), std::string::npos) << Tail(run.out);
    EXPECT_TRUE(WonKeys(run.out).empty());
}

}  // namespace
}  // namespace Velbrook
