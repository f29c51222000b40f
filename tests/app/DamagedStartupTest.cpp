#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/src/DataCheck.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneManager.h"
#include "foundation/config/ConfigCheck.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/support/LineChecks.h"
#include "tests/support/ProgramRun.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;
using vb::test::AnyContains;
using vb::test::Joined;
using vb::test::ScratchFolder;

// A copy of the shipped data folder to damage.
struct DataCopy {
    ScratchFolder scratch{"damaged-startup"};
    fs::path data = scratch.path() / "data";
    DataCopy() { fs::copy(VB_SOURCE_DATA_DIR, data, fs::copy_options::recursive); }
    std::string Read(const std::string& relative) const {
        std::string text, error;
        vb::JsonFile::ReadText((data / relative).string(), text, error);
        return text;
    }
    void Replace(const std::string& relative, const std::string& bytes) const {
        fs::remove_all(data / relative);
        scratch.Write("data/" + relative, bytes);
    }
    void Cut(const std::string& relative, size_t keep) const {
        std::string whole = Read(relative);
        Replace(relative, whole.substr(0, keep));
    }
    void CutInHalf(const std::string& relative) const { Cut(relative, Read(relative).size() / 2); }
};

// Every number of a document set to `value` (integers to `whole`), keeping its shape.
void SetNumbers(vb::Json& j, double value, int64_t whole) {
    if (j.is_number_integer()) j = whole;
    else if (j.is_number()) j = value;
    else if (j.is_structured())
        for (auto& child : j) SetNumbers(child, value, whole);
}

struct ProgramRun {
    int code = -1;
    double seconds = 0;
    std::string output;
};

// The program on the damaged copy, ended after 30 s (a run that has not stopped by then hangs: a
// refusal takes well under a second, a level of the bot a few seconds).
ProgramRun Play(const DataCopy& copy, const std::string& mode) {
    auto start = std::chrono::steady_clock::now();
    vb::test::CommandResult r = vb::test::RunCommand("timeout -s KILL 30 " + std::string(VB_VELBROOK_BIN) + " " + mode +
                                                     " --data-dir " + copy.data.string() + " --save-dir " +
                                                     (copy.scratch.path() / "save").string() + " 2>&1");
    ProgramRun run;
    run.code = r.code;
    run.output = std::move(r.output);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

class DamagedStartupTest : public ::testing::Test {
protected:
    void TearDown() override {
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    }
};

struct Damage {
    const char* what;
    std::function<void(const DataCopy&)> apply;
    // What the refusal and the data check name.
    std::string named;
};

std::string AllZero(const DataCopy& copy, const std::string& relative) {
    vb::Json doc;
    std::string error;
    vb::JsonFile::Read((copy.data / relative).string(), doc, error);
    SetNumbers(doc, 0, 0);
    return doc.dump();
}

// Damage that would crash, freeze or play wrong: the start-up refuses it by name (headless: exit 1;
// the bot does not play), and the data check names it too.
TEST_F(DamagedStartupTest, DamagedDataThatPlayCannotGoOnIsRefusedAtStartUpAndNamedByTheCheck) {
    const Damage cases[] = {
        {"the font cut in half", [](const DataCopy& c) { c.CutInHalf("fonts/DejaVuSans.ttf"); }, "DejaVuSans.ttf"},
        {"the font empty", [](const DataCopy& c) { c.Replace("fonts/DejaVuSans.ttf", ""); }, "DejaVuSans.ttf"},
        {"the font random bytes", [](const DataCopy& c) { c.Replace("fonts/DejaVuSans.ttf", vb::test::RandomBytes()); },
         "DejaVuSans.ttf"},
        {"the figure's body cut in half", [](const DataCopy& c) { c.CutInHalf("prefabs/Humanoid.json"); }, "Humanoid.json"},
        {"the figure prefab cut in half", [](const DataCopy& c) { c.CutInHalf("prefabs/CharacterDefault.json"); },
         "CharacterDefault.json"},
        {"the AI prefab a list", [](const DataCopy& c) { c.Replace("prefabs/AIController.json", "[]"); }, "AIController"},
        {"the loading scene a list", [](const DataCopy& c) { c.Replace("scenes/LoadingScreen.json", "[]"); },
         "LoadingScreen.json"},
        {"the main scene a list", [](const DataCopy& c) { c.Replace("scenes/MainScene.json", "[]"); }, "MainScene.json"},
        {"the main scene cut in half", [](const DataCopy& c) { c.CutInHalf("scenes/MainScene.json"); }, "MainScene.json"},
        {"the figure's tuning all zero",
         [](const DataCopy& c) { c.Replace("config/PlayerConfig.json", AllZero(c, "config/PlayerConfig.json")); },
         "PlayerConfig.json: field 'JumpForce'"},
        {"the layer table random bytes", [](const DataCopy& c) { c.Replace("config/layers.json", vb::test::RandomBytes()); },
         "layers.json"},
        {"a map of 2147483647 levels",
         [](const DataCopy& c) {
             vb::Json map = vb::Json::parse(c.Read("config/maps/MapGym.json"));
             map["LevelCount"] = 2147483647;
             c.Replace("config/maps/MapGym.json", map.dump());
         },
         "MapGym.json: field 'LevelCount': 2147483647 is outside"},
        {"the hoop's tuning all zero", [](const DataCopy& c) { c.Replace("config/HoopConfig.json", R"({"HoldOnTime": 0, "TimeToReachMaxBend": 0, "HoopSpringDuration": 0})"); },
         "HoopConfig.json: field 'HoldOnTime'"},
        {"the game camera all zero",
         [](const DataCopy& c) { c.Replace("config/cameras/CameraInGame.json", R"({"$type": "CameraConfig", "Radius": 0, "FOV": 0, "NearClip": 0, "TargetEasing": 0})"); },
         "CameraInGame.json: field 'FOV'"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        DataCopy copy;
        d.apply(copy);
        std::vector<std::string> problems = CheckData(copy.data.string());
        EXPECT_TRUE(AnyContains(problems, d.named)) << Joined(problems);
        for (const char* mode : {"--headless --frames 30", "--headless --autoplay --levels 1"}) {
            ProgramRun run = Play(copy, mode);
            EXPECT_EQ(run.code, 1) << mode << " (" << run.seconds << " s)\n" << run.output;
            EXPECT_LT(run.seconds, 10.0) << mode;
            EXPECT_NE(run.output.find("the game cannot start"), std::string::npos) << mode << "\n" << run.output;
            EXPECT_NE(run.output.find(d.named), std::string::npos) << mode << "\n" << run.output;
            EXPECT_FALSE(std::regex_search(run.output, std::regex(R"((^|\n)level \d+ )"))) << "nothing is played on it";
        }
    }
}

// Damage the game plays past (a clip shown on the bonus screen, a sound, the build list's maps, a map
// scene): the check names it without stopping itself, and the game runs cleanly or stops by name.
TEST_F(DamagedStartupTest, DamagedFilesPlayCanGoWithoutAreNamedByTheCheckAndNeverCrashIt) {
    const Damage cases[] = {
        {"a clip of random bytes", [](const DataCopy& c) { c.Replace("video/bonus_01.mp4", vb::test::RandomBytes()); },
         "bonus_01.mp4"},
        {"a clip cut to its first kilobyte", [](const DataCopy& c) { c.Cut("video/bonus_02.mp4", 1024); }, "bonus_02.mp4"},
        {"a sound cut to 100 bytes", [](const DataCopy& c) { c.Cut("sounds/dunk.wav", 100); }, "dunk.wav: cut short"},
        {"a build list without maps",
         [](const DataCopy& c) { c.Replace("scenes/build.json", R"({"scenes": ["LoadingScreen", "MainScene", "AudioScene"]})"); },
         "build.json: field 'scenes': no playable map"},
        {"a map scene that is a number", [](const DataCopy& c) { c.Replace("scenes/Map_Gym.json", "42"); }, "Map_Gym.json"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        DataCopy copy;
        d.apply(copy);
        std::vector<std::string> problems = CheckData(copy.data.string());
        EXPECT_TRUE(AnyContains(problems, d.named)) << Joined(problems);
        ProgramRun check = Play(copy, "--check-data");
        EXPECT_EQ(check.code, 1) << check.output;
        EXPECT_NE(check.output.find(d.named), std::string::npos) << check.output;
        ProgramRun bot = Play(copy, "--headless --autoplay --levels 1");
        EXPECT_TRUE(bot.code == 0 || bot.code == 1) << "ended by a signal or the time limit: " << bot.code << "\n" << bot.output;
        EXPECT_LT(bot.seconds, 30.0);
    }
}

// Every configuration asset with all its numbers zero, and all huge: the start-up's check either names
// the file or passes it, and never crashes (the sanitizer build runs this too).
TEST_F(DamagedStartupTest, EveryConfigurationAssetAllZeroOrAllHugeIsCheckedWithoutACrash) {
    std::vector<fs::path> assets;
    for (auto& e : fs::recursive_directory_iterator(fs::path(VB_SOURCE_DATA_DIR) / "config"))
        if (e.path().extension() == ".json") assets.push_back(fs::relative(e.path(), VB_SOURCE_DATA_DIR));
    ASSERT_GT(assets.size(), 50u);
    int named = 0;
    ScratchFolder scratch("config-numbers");
    fs::copy(fs::path(VB_SOURCE_DATA_DIR) / "config", scratch.path() / "config", fs::copy_options::recursive);
    for (auto [value, whole] : {std::pair<double, int64_t>{0, 0}, std::pair<double, int64_t>{1e30, 2147483647}}) {
        for (const fs::path& relative : assets) {
            SCOPED_TRACE(relative.string() + (value == 0 ? " all zero" : " all huge"));
            std::string original, error;
            ASSERT_TRUE(vb::JsonFile::ReadText((scratch.path() / relative).string(), original, error)) << error;
            vb::Json doc;
            ASSERT_TRUE(vb::JsonFile::Parse(original, doc, error)) << error;
            SetNumbers(doc, value, whole);
            scratch.Write(relative.string(), doc.dump());
            vb::AssetDatabase::SetDataRoot(scratch.str());
            std::vector<std::string> problems = Pellow::ConfigCheck::StartupProblems();
            std::vector<std::string> checked = vb::AssetDatabase::CheckAll();
            problems.insert(problems.end(), checked.begin(), checked.end());
            if (AnyContains(problems, relative.filename().string())) ++named;
            scratch.Write(relative.string(), original);
        }
    }
    // The tuning play depends on is among them; most assets hold only counts and switches.
    EXPECT_GE(named, 10);
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    EXPECT_EQ(vb::AssetDatabase::CheckAll(), std::vector<std::string>{}) << "the shipped configuration passes";
}

// Ids written as 1.5 are refused at once, by name, not after an hour of game time: in the main scene
// the start-up stops; a map scene is refused as a whole and skipped, and the bot plays on.
TEST_F(DamagedStartupTest, FractionalIdsAreRefusedAtOnce) {
    for (const char* scene : {"MainScene", "Map_Tutorial"}) {
        SCOPED_TRACE(scene);
        DataCopy copy;
        std::string relative = std::string("scenes/") + scene + ".json";
        vb::Json doc = vb::Json::parse(copy.Read(relative));
        for (auto& o : doc["objects"]) o["id"] = 1.5;
        copy.Replace(relative, doc.dump());
        ProgramRun run = Play(copy, "--headless --autoplay --levels 1");
        EXPECT_NE(run.output.find("expected a whole number id, not 1.5"), std::string::npos) << run.output;
        EXPECT_LT(run.seconds, 10.0);
        EXPECT_EQ(run.output.find("216000 frames"), std::string::npos) << "the bot waited out its hour";
        if (std::string(scene) == "MainScene") {
            EXPECT_EQ(run.code, 1) << run.output;
        }
    }
}

}  // namespace
}  // namespace Velbrook
