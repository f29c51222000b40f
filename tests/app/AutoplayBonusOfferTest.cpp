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

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

struct Report {
    std::string campaign, key, result;
};

// The keys of the main campaign's levels in play order (each map's slots but its last).
std::vector<std::string> MainKeys() {
    fs::path config = fs::path(VB_SOURCE_DATA_DIR) / "config";
    std::vector<std::string> keys;
    std::ifstream in(config / "campaigns" / "MainCampaign.json");
    vb::Json campaign = vb::Json::parse(in);
    for (const auto& name : campaign["Maps"]) {
        std::ifstream mapIn(config / "maps" / (name.get<std::string>() + ".json"));
        vb::Json map = vb::Json::parse(mapIn);
        for (int i = 0; i + 1 < map["LevelCount"].get<int>(); ++i) keys.push_back(map["LevelKeys"][i].get<std::string>());
    }
    return keys;
}

// With the bonus offered (after half a minute of play, and again half a minute after each offer), the bot takes it from the bonus
// screen: the offer level beside the wormhole is played in the bonus campaign, and the main campaign
// then goes on where it was, every level won and nothing logged as an error.
TEST(AutoplayBonusOfferTest, TheOfferIsTakenPlayedInTheBonusCampaignAndTheMainCampaignGoesOn) {
    fs::path root = fs::temp_directory_path() / ("velbrook-bonus-offer-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(VB_SOURCE_DATA_DIR, root / "data", fs::copy_options::recursive);
    for (const char* asset : {"GameConfig", "GameConfigLeanToJump"}) {
        fs::path file = root / "data" / "config" / (std::string(asset) + ".json");
        vb::Json config;
        {
            std::ifstream in(file);
            config = vb::Json::parse(in);
        }
        config["OfferBonusLevels"] = true;
        config["SecondsBeforeFirstBonusOfferFallback"] = 30;
        config["SecondsNeededForNextBonusOfferFallback"] = 30;
        std::ofstream(file) << config.dump(2);
    }
    std::string command = std::string(VB_VELBROOK_BIN) + " --headless --data-dir " + (root / "data").string() +
                          " --save-dir " + (root / "save").string() + " --autoplay --medal bronze --levels 8 2>" +
                          (root / "log").string() + "; echo \"exit $?\"";
    std::string out = vb::test::RunCommand(command).output;
    std::string log;
    {
        std::ifstream in(root / "log");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(root);

    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    size_t error = log.find("[error]");
    EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
    EXPECT_NE(log.find("[Autoplay] took the bonus offer"), std::string::npos);
    std::vector<Report> reports;
    std::regex line(R"(level \d+ (\S+) \((\S+)\): (won|not won) after)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        reports.push_back({(*it)[1], (*it)[2], (*it)[3]});
    // Eight levels of the tutorial and main campaigns asked for; the bonus detours come on top.
    ASSERT_GT(reports.size(), 8u) << out;
    std::vector<std::string> main;
    int bonus = 0;
    for (const Report& r : reports) {
        EXPECT_EQ(r.result, "won") << r.key;
        if (r.campaign == "bonus") {
            EXPECT_EQ(r.key, "WORMHOLE_OFFER");
            ++bonus;
        } else if (r.campaign == "main") {
            main.push_back(r.key);
        }
    }
    EXPECT_GE(bonus, 1) << out;
    EXPECT_EQ(reports.size(), main.size() + bonus + 2) << "two tutorial levels\n" << out;
    EXPECT_EQ(main.size(), 6u) << out;
    // The main campaign's levels in their order, none skipped by the detour.
    ASSERT_GE(main.size(), 2u) << out;
    std::vector<std::string> expected = MainKeys();
    ASSERT_LE(main.size(), expected.size());
    for (size_t i = 0; i < main.size(); ++i) EXPECT_EQ(main[i], expected[i]) << out;
}

}  // namespace
}  // namespace Velbrook
