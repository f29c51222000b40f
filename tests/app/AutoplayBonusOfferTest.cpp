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

// The keys of the main campaign's levels in play order (every map's slots, the wormhole's too).
std::vector<std::string> MainKeys() {
    fs::path config = fs::path(VB_SOURCE_DATA_DIR) / "config";
    std::vector<std::string> keys;
    std::ifstream in(config / "campaigns" / "MainCampaign.json");
    vb::Json campaign = vb::Json::parse(in);
    for (const auto& name : campaign["Maps"]) {
        std::ifstream mapIn(config / "maps" / (name.get<std::string>() + ".json"));
        vb::Json map = vb::Json::parse(mapIn);
        for (int i = 0; i < map["LevelCount"].get<int>(); ++i) keys.push_back(map["LevelKeys"][i].get<std::string>());
    }
    return keys;
}

// The keys of the bonus campaign's levels in play order: every slot of its maps (they have no
// wormhole slot; each ends at its hoop).
std::vector<std::string> BonusKeys() {
    fs::path config = fs::path(VB_SOURCE_DATA_DIR) / "config";
    std::vector<std::string> keys;
    std::ifstream in(config / "campaigns" / "BonusCampaign.json");
    vb::Json campaign = vb::Json::parse(in);
    for (const auto& name : campaign["Maps"]) {
        std::ifstream mapIn(config / "maps" / (name.get<std::string>() + ".json"));
        vb::Json map = vb::Json::parse(mapIn);
        for (int i = 0; i < map["LevelCount"].get<int>(); ++i) keys.push_back(map["LevelKeys"][i].get<std::string>());
    }
    return keys;
}

// With the bonus offered (after half a minute of play, and again half a minute after each offer), the
// bot takes it from the bonus screen: the offer level beside the wormhole is played once, then the
// bonus campaign's levels in their order to the end of its round, and the main campaign then goes on
// where it was, every level won and nothing logged as an error.
TEST(AutoplayBonusOfferTest, TheOfferLeadsThroughTheBonusCampaignAndTheMainCampaignGoesOn) {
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
                          " --save-dir " + (root / "save").string() + " --autoplay --medal bronze --levels 9 2>" +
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
    // Nine levels of the tutorial and main campaigns asked for (three and six); the bonus detours come on top.
    ASSERT_GT(reports.size(), 8u) << out;
    const std::vector<std::string> bonusKeys = BonusKeys();
    ASSERT_GE(bonusKeys.size(), 3u);
    // The detours: each a run of bonus-campaign reports that opens with the offer level, played once,
    // and goes on through the bonus campaign's levels where the last round left off, to its last one.
    std::vector<std::vector<std::string>> detours;
    std::vector<std::string> main;
    bool inDetour = false;
    for (const Report& r : reports) {
        EXPECT_EQ(r.result, "won") << r.key;
        if (r.campaign == "bonus") {
            if (!inDetour) detours.emplace_back();
            detours.back().push_back(r.key);
            inDetour = true;
        } else {
            inDetour = false;
            if (r.campaign == "main") main.push_back(r.key);
        }
    }
    ASSERT_GE(detours.size(), 1u) << out;
    size_t next = 0;
    for (size_t d = 0; d < detours.size(); ++d) {
        const std::vector<std::string>& detour = detours[d];
        SCOPED_TRACE("detour " + std::to_string(d + 1));
        ASSERT_GE(detour.size(), 2u) << "the offer level alone\n" << out;
        EXPECT_EQ(detour.front(), "WORMHOLE_OFFER") << out;
        for (size_t i = 1; i < detour.size(); ++i) {
            EXPECT_EQ(detour[i], bonusKeys[next]) << out;
            next = (next + 1) % bonusKeys.size();
        }
        // Back to the main campaign after the round's last bonus level (the run may stop in a detour).
        if (d + 1 < detours.size() || reports.back().campaign != "bonus") {
            EXPECT_EQ(next, 0u) << out;
        }
    }
    EXPECT_EQ(detours.front(), (std::vector<std::string>{"WORMHOLE_OFFER", bonusKeys[0], bonusKeys[1], bonusKeys[2]}))
        << out;
    EXPECT_EQ(main.size(), 6u) << out;
    // The main campaign's levels in their order, none skipped by the detours.
    std::vector<std::string> expected = MainKeys();
    ASSERT_LE(main.size(), expected.size());
    for (size_t i = 0; i < main.size(); ++i) EXPECT_EQ(main[i], expected[i]) << out;
}

}  // namespace
}  // namespace Velbrook
