#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/ProgramRun.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

using vb::test::ReadJson;

int MedalRank(const std::string& medal) {
    static const std::map<std::string, int> ranks{{"none", 0}, {"bronze", 1}, {"silver", 2}, {"gold", 3}};
    auto it = ranks.find(medal);
    return it == ranks.end() ? -1 : it->second;
}

struct Played {
    int level = 0;
    std::string campaign, key, result, medal, required;
    int attempts = 0, flips = 0;
};

// The report's lines of the tutorial and main campaigns; those of bonus levels taken from an offer on
// the way (which do not count towards --levels) go to *bonus when given.
std::vector<Played> ParseReport(const std::string& out, std::vector<Played>* bonus = nullptr) {
    std::vector<Played> played;
    std::regex line(
        R"(level (\d+) (\S+) \((\S+)\): (won|not won) after (\d+) attempt\(s\), (\d+) flip\(s\), medal (\w+) \(needs (\w+)\))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        Played p{std::stoi(m[1]), m[2], m[3], m[4], m[7], m[8], std::stoi(m[5]), std::stoi(m[6])};
        if (p.campaign == "bonus") {
            if (bonus) bonus->push_back(p);
            continue;
        }
        played.push_back(p);
    }
    return played;
}

// One stretch of a campaign the bot plays from a save of its own: which levels, in which order.
struct Stretch {
    std::string name;          // the map asset, or the campaign for the tutorial and the bonus
    std::string campaign;      // the campaign's id
    int legacyLevel = 0;       // the old single level counter the save starts from (0: a new player)
    std::vector<std::string> keys;
    // Reached through the bonus offer after the first level played (the bonus campaign): the offer
    // level, then the bonus campaign's levels. Their keys are those of the bonus reports.
    bool throughOffer = false;
};

// The stretches of the shipped campaigns: the tutorial from a new player's save, and each map of the
// main campaign from a save that has just reached it (an old save's level counter, which the campaign
// service carries over: two tutorial levels, then the main campaign's levels). A main map's last slot
// ends through the wormhole, which the shipped game shows, and is played like every other.
std::vector<Stretch> Stretches() {
    fs::path config = fs::path(VB_SOURCE_DATA_DIR) / "config";
    std::vector<Stretch> stretches;
    auto played = [&](const std::string& mapAsset) {
        vb::Json map = ReadJson(config / "maps" / (mapAsset + ".json"));
        std::vector<std::string> keys;
        int n = map.value("LevelCount", 0);
        for (int i = 0; i < n && i < static_cast<int>(map["LevelKeys"].size()); ++i) keys.push_back(map["LevelKeys"][i]);
        return keys;
    };
    Stretch tutorial{"Tutorial", "tutorial", 0, {}};
    const vb::Json tutorialCampaign = ReadJson(config / "campaigns" / "TutorialCampaign.json");
    for (const auto& m : tutorialCampaign["Maps"])
        for (const std::string& k : played(m.get<std::string>())) tutorial.keys.push_back(k);
    stretches.push_back(tutorial);
    int first = 1;
    const vb::Json mainCampaign = ReadJson(config / "campaigns" / "MainCampaign.json");
    for (const auto& m : mainCampaign["Maps"]) {
        Stretch s{m.get<std::string>(), "main", first + 2, played(m.get<std::string>())};
        first += static_cast<int>(s.keys.size());
        stretches.push_back(s);
    }
    // The bonus campaign, taken from the offer after the main campaign's first level: the offer level
    // beside the wormhole, then every slot of the bonus maps (they have no wormhole slot).
    Stretch bonus{"Bonus", "bonus", 3, {"WORMHOLE_OFFER"}, true};
    const vb::Json bonusCampaign = ReadJson(config / "campaigns" / "BonusCampaign.json");
    for (const auto& m : bonusCampaign["Maps"]) {
        vb::Json map = ReadJson(config / "maps" / (m.get<std::string>() + ".json"));
        for (const auto& k : map["LevelKeys"]) bonus.keys.push_back(k.get<std::string>());
    }
    stretches.push_back(bonus);
    return stretches;
}

// A copy of the shipped data in which the bonus is offered after every main level won.
fs::path DataOfferingTheBonusOnce(const fs::path& root) {
    fs::copy(VB_SOURCE_DATA_DIR, root / "data", fs::copy_options::recursive);
    for (const char* asset : {"GameConfig", "GameConfigLeanToJump"}) {
        fs::path file = root / "data" / "config" / (std::string(asset) + ".json");
        vb::Json config = ReadJson(file);
        config["OfferBonusLevels"] = true;
        config["SecondsBeforeFirstBonusOfferFallback"] = 0;
        config["SecondsNeededForNextBonusOfferFallback"] = 0;
        std::ofstream(file) << config.dump(2);
    }
    return root / "data";
}

class CampaignSweepTest : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {
protected:
    // Plays the stretch on a fresh save folder; the bot's report lines.
    static std::vector<Played> Play(const Stretch& s, const std::string& medal, std::string* output) {
        fs::path root = fs::temp_directory_path() / ("velbrook-sweep-" + s.name + "-" + medal + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::path save = root / "save";
        fs::create_directories(save);
        const std::string data = s.throughOffer ? DataOfferingTheBonusOnce(root).string() : std::string(VB_SOURCE_DATA_DIR);
        if (s.legacyLevel > 0) {
            vb::SettingsStore store;
            EXPECT_TRUE(store.Open(save / "settings.db"));
            store.SetInt("level", s.legacyLevel);
            store.Close();
        }
        // Through the offer: the first main level, the detour, and the next main level, where it stops.
        const size_t levels = s.throughOffer ? 2 : s.keys.size();
        std::string command = std::string(VB_VELBROOK_BIN) + " --headless --data-dir " + data + " --autoplay --medal " +
                              medal + " --levels " + std::to_string(levels) + " --save-dir " + save.string() +
                              " 2>/dev/null";
        std::string out = vb::test::RunCommand(command).output;
        fs::remove_all(root);
        if (output) *output = out;
        std::vector<Played> bonus;
        std::vector<Played> played = ParseReport(out, &bonus);
        return s.throughOffer ? bonus : played;
    }
};

// On a fresh save each level of the stretch is won at the award that opens the next (bronze sweep),
// or at gold (gold sweep: the bot flies for gold and a level that does not give it is a fault of
// the layout). Attempts are printed for each level.
TEST_P(CampaignSweepTest, EveryLevelIsWon) {
    auto [name, medal] = GetParam();
    Stretch stretch;
    for (const Stretch& s : Stretches())
        if (s.name == name) stretch = s;
    ASSERT_FALSE(stretch.keys.empty()) << name;
    std::string out;
    std::vector<Played> played = Play(stretch, medal, &out);
    ASSERT_EQ(played.size(), stretch.keys.size()) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    for (size_t i = 0; i < played.size(); ++i) {
        const Played& p = played[i];
        SCOPED_TRACE(stretch.keys[i]);
        std::cout << "[ sweep    ] " << medal << " " << p.key << ": " << p.result << ", " << p.medal << " after "
                  << p.attempts << " attempt(s), " << p.flips << " flip(s)\n";
        EXPECT_EQ(p.key, stretch.keys[i]);
        EXPECT_EQ(p.campaign, stretch.campaign);
        EXPECT_EQ(p.result, "won");
        EXPECT_GE(MedalRank(p.required), 1);
        EXPECT_GE(MedalRank(p.medal), medal == "gold" ? MedalRank("gold") : MedalRank(p.required));
    }
}

// The stretches, each with each medal.
std::vector<std::tuple<std::string, std::string>> Sweeps(const std::vector<std::string>& medals) {
    std::vector<std::tuple<std::string, std::string>> all;
    for (const std::string& medal : medals)
        for (const Stretch& s : Stretches()) all.emplace_back(s.name, medal);
    return all;
}

std::string SweepName(const ::testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
    return std::get<0>(info.param) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Required, CampaignSweepTest, ::testing::ValuesIn(Sweeps({"bronze"})), SweepName);
// Flying for gold: every level of every campaign gives gold to a player who holds well. (The bonus
// stretch is played once per offer, so there gold comes at the first attempt on every level or not at all.)
INSTANTIATE_TEST_SUITE_P(Gold, CampaignSweepTest, ::testing::ValuesIn(Sweeps({"gold"})), SweepName);

// 200 levels from a new player's save: the tutorial, then the main campaign round and round with its
// level numbers running on across the loop and the same levels coming back in the same order, every
// one won (and any bonus level taken from an offer on the way), and nothing logged as an error.
// It plays for minutes: CMakeLists.txt runs it as a test of its own (content.two_hundred_levels) with a
// longer time limit than the discovered tests have, so it is marked off here.
TEST(CampaignLoopTest, DISABLED_TwoHundredLevelsLoopTheMainCampaignWithoutAnError) {
    std::vector<Stretch> stretches = Stretches();
    std::vector<std::string> tutorial = stretches.front().keys, loop;
    for (size_t i = 1; i < stretches.size(); ++i)
        if (!stretches[i].throughOffer) loop.insert(loop.end(), stretches[i].keys.begin(), stretches[i].keys.end());
    ASSERT_FALSE(loop.empty());
    const int levels = 200;
    ASSERT_GT(levels - static_cast<int>(tutorial.size()), static_cast<int>(loop.size()) * 2) << "more than one loop";

    fs::path save = fs::temp_directory_path() / ("velbrook-loop-" + std::to_string(::getpid()));
    fs::remove_all(save);
    std::string command = std::string(VB_VELBROOK_BIN) + " --headless --data-dir " + VB_SOURCE_DATA_DIR +
                          " --autoplay --medal bronze --levels " + std::to_string(levels) + " --save-dir " +
                          save.string() + " 2>" + (save.string() + ".log") + "; echo \"exit $?\"";
    std::string out = vb::test::RunCommand(command).output;
    std::string log;
    {
        std::ifstream in(save.string() + ".log");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(save);
    fs::remove(save.string() + ".log");
    std::string tail = out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("exit 0"), std::string::npos) << tail;
    size_t error = log.find("[error]");
    EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
    EXPECT_NE((out + log).find(", 0 errors,"), std::string::npos) << tail;
    std::vector<Played> bonus;
    std::vector<Played> played = ParseReport(out, &bonus);
    ASSERT_EQ(static_cast<int>(played.size()), levels) << tail;
    // Bonus levels the bot took from an offer on the way (when the configuration offers them) are won.
    for (const Played& b : bonus) EXPECT_EQ(b.result, "won") << b.key;
    for (size_t i = 0; i < played.size(); ++i) {
        const Played& p = played[i];
        SCOPED_TRACE("level " + std::to_string(i + 1) + " " + p.key);
        EXPECT_EQ(p.result, "won");
        if (i < tutorial.size()) {
            EXPECT_EQ(p.campaign, "tutorial");
            EXPECT_EQ(p.key, tutorial[i]);
            continue;
        }
        size_t n = i - tutorial.size();
        EXPECT_EQ(p.campaign, "main");
        EXPECT_EQ(p.level, static_cast<int>(n) + 1) << "main levels are numbered on across the loop";
        EXPECT_EQ(p.key, loop[n % loop.size()]);
    }
}

}  // namespace
}  // namespace Velbrook
