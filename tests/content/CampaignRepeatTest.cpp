#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

using vb::test::PlayedLevelKeys;
using vb::test::RunCommand;

// The first steps of each level's first attempt in a run's trace (VB_ATTEMPT_TRACE): for each visit
// of a level, in play order, its key and the pelvis and ball positions of every step, to the bit.
struct Visit {
    std::string key;
    int level = 0;
    std::vector<std::string> steps;
};

std::vector<Visit> ReadTrace(const fs::path& file) {
    std::vector<Visit> visits;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, step;
        int level = 0;
        fields >> key >> level >> step;
        if (visits.empty() || visits.back().key != key || visits.back().level != level || step == "0")
            visits.push_back({key, level, {}});
        std::string rest;
        std::getline(fields, rest);
        visits.back().steps.push_back(step + rest);
    }
    return visits;
}

// The bot's report lines ("level ...") of a run's output.
std::vector<std::string> ReportLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    return lines;
}

// A save folder whose old level counter starts the campaign at `legacyLevel` (0: a new player; two
// tutorial levels come before the main campaign's first).
// With `offersAtOnce`, the bonus offer comes up after every level won.
std::string SaveAt(const fs::path& dir, int legacyLevel, bool offersAtOnce = false) {
    fs::create_directories(dir);
    std::string rows;
    if (legacyLevel > 0) rows += "INSERT INTO settings VALUES('level',0," + std::to_string(legacyLevel) + "); ";
    if (offersAtOnce)
        rows += "INSERT INTO settings VALUES('secondsBeforeFirstBonusOffer',0,0); "
                "INSERT INTO settings VALUES('secondsNeededForNextBonusOffer',0,0); ";
    if (!rows.empty())
        RunCommand("sqlite3 " + (dir / "settings.db").string() +
                   " \"CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value); " + rows +
                   "PRAGMA user_version=1;\"");
    return dir.string();
}

std::string Game(const fs::path& save, const fs::path& trace, const std::string& arguments) {
    return "VB_ATTEMPT_TRACE=" + trace.string() + " " + VB_VELBROOK_BIN + " --headless --data-dir " +
           VB_SOURCE_DATA_DIR + " --autoplay --medal gold " + arguments + " --save-dir " + save.string();
}

// The first `steps` lines of two visits' traces that differ, as a failure message; empty when they agree.
std::string FirstDifference(const Visit& v, const Visit& reference) {
    if (v.steps.size() != reference.steps.size())
        return std::to_string(v.steps.size()) + " steps against " + std::to_string(reference.steps.size());
    for (size_t i = 0; i < v.steps.size(); ++i)
        if (v.steps[i] != reference.steps[i])
            return "step " + std::to_string(i) + " differs: " + v.steps[i] + " against " + reference.steps[i];
    return {};
}

// Runs the shell commands four at a time and waits for them all.
void RunFourAtATime(const std::vector<std::string>& commands, const fs::path& script) {
    std::string text;
    for (size_t i = 0; i < commands.size(); i += 4) {
        text += "(";
        for (size_t j = i; j < i + 4 && j < commands.size(); ++j) text += commands[j] + " > /dev/null 2>&1 & ";
        text += "wait)\n";
    }
    {
        std::ofstream(script) << text;
    }
    RunCommand("bash " + script.string());
}

// The levels whose first attempt once came out differently after other levels, each started in a
// process of its own from a save at the level and reached after two different histories (from the
// level before it and from two before it); beside them, the offer level and the bonus levels it leads
// to, reached after two different levels. Each first attempt moves the figure's pelvis and its ball
// the same, to the bit, over its first 120 physics steps. (The three whole loops below compare every
// level; they play for minutes.)
TEST(CampaignRepeatTest, LevelsPlayTheSameFreshOrReachedAfterOthers) {
    struct Case {
        const char* key;
        const char* before;  // what the history left behind, when this level differed
    };
    const Case cases[] = {
        {"HARBOUR_01", "a wormhole's fade, longer than a screen's, over the level's first touch"},
        {"QUARRY_02", "the shown skeleton posed by the last flight's ragdoll where no clip keys it"},
        {"QUARRY_05", "the same, until the ragdoll takes over"},
        {"FUNFAIR_02", "the same, until the ragdoll takes over"},
        {"FUNFAIR_05", "a gem turned by the game's clock, whose pieces shatter from where it stands"},
        {"MARINA_01", "a wormhole's fade over the level's first touch"},
        {"MARINA_04", "what a long run left behind before a truck level"},
    };
    const std::vector<std::string> loop = PlayedLevelKeys("MainCampaign");
    fs::path root = fs::temp_directory_path() / ("velbrook-histories-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The old level counter: n + 2 starts the main campaign's level n.
    auto legacyOf = [&](const std::string& key) {
        auto it = std::find(loop.begin(), loop.end(), key);
        return it == loop.end() ? -1 : static_cast<int>(it - loop.begin()) + 3;
    };
    std::vector<std::string> commands;
    auto run = [&](const std::string& name, int legacy, int levels, bool offers = false) {
        commands.push_back(Game(SaveAt(root / name, legacy, offers), root / (name + ".trace"),
                                "--levels " + std::to_string(levels)));
    };
    for (const Case& c : cases) {
        const int legacy = legacyOf(c.key);
        ASSERT_GE(legacy, 5) << c.key << " is a main level with two before it";
        run(std::string(c.key) + ".fresh", legacy, 1);
        run(std::string(c.key) + ".after1", legacy - 1, 2);
        run(std::string(c.key) + ".after2", legacy - 2, 3);
    }
    const int offerAfterA = legacyOf("QUARRY_01"), offerAfterB = legacyOf("FUNFAIR_05");
    run("offerA", offerAfterA, 2, true);
    run("offerB", offerAfterB, 2, true);
    RunFourAtATime(commands, root / "run.sh");

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " (once differed through " + c.before + ")");
        std::vector<Visit> fresh = ReadTrace(root / (std::string(c.key) + ".fresh.trace"));
        ASSERT_FALSE(fresh.empty());
        ASSERT_EQ(fresh.front().key, c.key);
        ASSERT_EQ(fresh.front().steps.size(), 120u);
        for (const char* history : {".after1", ".after2"}) {
            int compared = 0;
            for (const Visit& v : ReadTrace(root / (std::string(c.key) + history + ".trace")))
                if (v.key == c.key) {
                    EXPECT_EQ(FirstDifference(v, fresh.front()), "") << history;
                    ++compared;
                }
            EXPECT_EQ(compared, 1) << history;
        }
    }

    // The offer level and the bonus levels after it: the same after either level.
    std::map<std::string, Visit> afterA;
    for (const Visit& v : ReadTrace(root / "offerA.trace"))
        if (v.key == "WORMHOLE_OFFER" || v.key.rfind("BONUS_", 0) == 0) afterA.emplace(v.key, v);
    ASSERT_TRUE(afterA.count("WORMHOLE_OFFER")) << "the offer comes up after the first level";
    int compared = 0;
    for (const Visit& v : ReadTrace(root / "offerB.trace")) {
        auto it = afterA.find(v.key);
        // The run ends once the level after its last is up (here the next offer): cut short.
        if (it == afterA.end() || v.steps.size() < 120) continue;
        EXPECT_EQ(FirstDifference(v, it->second), "") << v.key;
        ++compared;
    }
    EXPECT_GE(compared, 2) << "the offer level and a bonus level after each history";
    fs::remove_all(root);
}

// Three whole loops of the main campaign after the tutorial, flying for gold on one new player's save,
// with every bonus level the offers on the way give, played twice side by side; beside them, each
// tutorial and main level started in a process of its own from a save that has just reached it.
// - Every level is won, none takes more than 3 attempts, and the first loop gives gold on every level.
// - The two runs report the same, line by line.
// - Each level's first attempt moves the figure's pelvis and its ball the same, to the bit, over its
//   first 120 physics steps, started fresh or reached after everything before it in any of the loops
//   (the offer level and the bonus levels: on every visit as when the offer comes up straight after
//   the main campaign's first level on a save that has just reached it). Every shipped level is met.
// It plays for about a minute in parallel processes: CMakeLists.txt runs it as a test of its own
// (content.three_loops).
TEST(CampaignRepeatTest, DISABLED_ThreeLoopsForGoldPlayEveryLevelTheSameWhateverCameBefore) {
    const std::vector<std::string> tutorial = PlayedLevelKeys("TutorialCampaign"), loop = PlayedLevelKeys("MainCampaign");
    ASSERT_FALSE(loop.empty());
    const int levels = static_cast<int>(tutorial.size() + 3 * loop.size());
    fs::path root = fs::temp_directory_path() / ("velbrook-repeat-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);

    // The two long runs in the background, the fresh starts four at a time beside them.
    std::string script;
    for (const char* run : {"a", "b"})
        script += "(" + Game(SaveAt(root / run, 0), root / (std::string(run) + ".trace"), "--levels " + std::to_string(levels)) +
                  " > " + (root / (std::string(run) + ".out")).string() + " 2>/dev/null; echo \"exit $?\" >> " +
                  (root / (std::string(run) + ".out")).string() + ") &\n";
    // The old level counter: 0 and 2 start the two tutorial levels, n + 2 the main campaign's level n.
    std::vector<int> fresh{0};
    for (int l = 2; l <= static_cast<int>(loop.size()) + 2; ++l) fresh.push_back(l);
    // The tutorial's last level has no old counter of its own: it is reached from the one before it.
    script += "(" + Game(SaveAt(root / "tutorial-last", 2), root / "tutorial-last.trace", "--levels 2") + " > /dev/null 2>&1) &\n";
    // The offer and the bonus levels at their shortest history: offered after the main campaign's first
    // level on a save that has just reached it.
    script += "(" + Game(SaveAt(root / "bonus-early", 3, true), root / "bonus-early.trace", "--levels 2") +
              " > /dev/null 2>&1) &\n";
    for (size_t i = 0; i < fresh.size(); i += 4) {
        script += "(";
        for (size_t j = i; j < i + 4 && j < fresh.size(); ++j) {
            std::string n = std::to_string(fresh[j]);
            script += Game(SaveAt(root / ("fresh" + n), fresh[j]), root / ("fresh" + n + ".trace"), "--levels 1") +
                      " > /dev/null 2>&1 & ";
        }
        script += "wait)\n";
    }
    script += "wait\n";
    {
        std::ofstream(root / "run.sh") << script;
    }
    RunCommand("bash " + (root / "run.sh").string());

    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string outA = slurp(root / "a.out"), outB = slurp(root / "b.out");
    const std::string tail = outA.substr(outA.size() > 3000 ? outA.size() - 3000 : 0);
    EXPECT_NE(outA.find("exit 0"), std::string::npos) << tail;
    const std::vector<std::string> reportA = ReportLines(outA), reportB = ReportLines(outB);
    EXPECT_EQ(reportA, reportB) << "the same save, the same command: the same report";

    std::regex played(R"(level (\d+) (\S+) \((\S+)\): (won|not won) after (\d+) attempt\(s\), \d+ flip\(s\), medal (\w+))");
    int campaignLevels = 0;
    std::set<std::string> bonusKeys;
    for (const std::string& line : reportA) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, played)) << line;
        const bool bonus = m[2] == "bonus";
        if (bonus) bonusKeys.insert(m[3]);
        else ++campaignLevels;
        EXPECT_EQ(m[4], "won") << line;
        EXPECT_LE(std::stoi(m[5]), 3) << line;
        if (!bonus && campaignLevels <= static_cast<int>(tutorial.size() + loop.size())) {
            EXPECT_EQ(m[6], "gold") << line;
        }
    }
    EXPECT_EQ(campaignLevels, levels) << tail;
    EXPECT_FALSE(bonusKeys.empty()) << "the offers give the bonus levels on the way";

    // The fresh starts' first visit of each level.
    std::map<std::string, Visit> freshVisits;
    for (int l : fresh)
        for (const Visit& v : ReadTrace(root / ("fresh" + std::to_string(l) + ".trace"))) {
            freshVisits.emplace(v.key, v);
            break;
        }
    if (!tutorial.empty())
        for (const Visit& v : ReadTrace(root / "tutorial-last.trace"))
            if (v.key == tutorial.back()) freshVisits.emplace(v.key, v);
    std::map<std::string, Visit> earlyBonusVisits;
    for (const Visit& v : ReadTrace(root / "bonus-early.trace"))
        if ((v.key == "WORMHOLE_OFFER" || v.key.rfind("BONUS_", 0) == 0) && v.steps.size() == 120)
            earlyBonusVisits.emplace(v.key, v);
    const std::vector<std::string> bonusLevels = PlayedLevelKeys("BonusCampaign");
    for (const std::string& key : bonusLevels) EXPECT_TRUE(earlyBonusVisits.count(key)) << key << " after the first level";
    std::set<std::string> compared;
    std::vector<Visit> visits = ReadTrace(root / "a.trace");
    // The run ends once the level after its last is up: that level's first steps are cut short.
    if (!visits.empty() && visits.back().steps.size() < 120) visits.pop_back();
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.key + " at campaign level " + std::to_string(v.level));
        ASSERT_EQ(v.steps.size(), 120u);
        const Visit* reference = nullptr;
        if (bonusKeys.count(v.key) || v.key == "WORMHOLE_OFFER") {
            auto it = earlyBonusVisits.find(v.key);
            ASSERT_NE(it, earlyBonusVisits.end()) << "not played straight after the first level";
            reference = &it->second;
        } else {
            auto it = freshVisits.find(v.key);
            ASSERT_NE(it, freshVisits.end()) << "no fresh start played it";
            reference = &it->second;
        }
        ASSERT_EQ(reference->steps.size(), v.steps.size());
        for (size_t i = 0; i < v.steps.size(); ++i)
            if (v.steps[i] != reference->steps[i]) {
                ADD_FAILURE() << "step " << i << " differs: " << v.steps[i] << " against " << reference->steps[i];
                break;
            }
        compared.insert(v.key);
    }
    for (const std::string& key : tutorial) EXPECT_TRUE(compared.count(key)) << key;
    for (const std::string& key : loop) EXPECT_TRUE(compared.count(key)) << key;
    for (const std::string& key : bonusLevels) EXPECT_TRUE(compared.count(key)) << key << " taken from an offer in the loops";
    EXPECT_TRUE(compared.count("WORMHOLE_OFFER"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace Velbrook
