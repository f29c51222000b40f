/*
 * Damages copies of the shipped data and expects each fault to be reported as text naming the
 * file, and the field where there is one. DataCopy makes a private copy, Apply or Replace spoils
 * one file in it, and the result goes to ConfigCheck, to CheckData or to the real program through
 * RunGame. The data roots are global state, so tests that move them must point them back at the
 * shipped folder. Later tests give damaged sounds, clips and fonts straight to their loaders and
 * read the log, and the last one tests the scan for text terms.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/DataCheck.h"
#include "app/src/UsedTerms.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "foundation/config/ConfigCheck.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/LineChecks.h"

namespace Velbrook {
namespace {

using vb::test::Joined;
using vb::test::AnyContains;

namespace fs = std::filesystem;
using vb::test::ScratchFolder;

// A copy of the shipped data folder to damage.
struct DataCopy {
    // Must stay declared before data, whose initializer calls scratch.path(); members are
    // initialized in the order of declaration.
    ScratchFolder scratch{"damaged-data"};
    fs::path data = scratch.path() / "data";
    // Runs after both members are set and copies the whole tree, so a test can change or delete
    // anything without touching the shipped files.
    DataCopy() { fs::copy(VB_SOURCE_DATA_DIR, data, fs::copy_options::recursive); }
    std::string Write(const std::string& relative, const std::string& text) const {
        return scratch.Write("data/" + relative, text);
    }
    // Removing first lets the new file take the place of whatever stood there, a file or a whole
    // folder; remove_all also accepts a path that does not exist.
    void Replace(const std::string& relative, const std::string& text) const {
        fs::remove_all(data / relative);
        Write(relative, text);
    }
    // Puts a folder where a file is expected. The subfolder "inside" keeps it from being empty,
    // and create_directories makes the missing parents with it.
    void MakeFolder(const std::string& relative) const {
        fs::remove_all(data / relative);
        fs::create_directories(data / relative / "inside");
    }
};

// A code of -1 stands until RunGame fills in the real one.
struct Exit {
    int code = -1;
    std::string output;
};

// Runs the program (output and errors together); the exit code is -signal when a signal ended it.
Exit RunGame(const std::string& arguments) {
    vb::test::CommandResult run = vb::test::RunCommand(std::string(VB_VELBROOK_BIN) + " " + arguments + " 2>&1");
    Exit e;
    e.output = std::move(run.output);
    e.code = run.code;
    return e;
}

// The ways a file can be spoiled. Apply carries them out, and DamageName words them for failure
// messages, with Missing as its default branch.
enum class Damage { Cut, Empty, RandomBytes, WrongTypes, Folder, Missing };
const char* DamageName(Damage d) {
    switch (d) {
        case Damage::Cut: return "cut in half";
        case Damage::Empty: return "empty";
        case Damage::RandomBytes: return "random bytes";
        case Damage::WrongTypes: return "wrong types";
        case Damage::Folder: return "a folder";
        default: return "missing";
    }
}

// Spoils one path in the copy. The path may also be a folder when the damage is Missing, as
// remove_all takes the whole tree. The wrongTypes text is used by Damage::WrongTypes alone and
// ignored otherwise.
void Apply(const DataCopy& copy, const std::string& relative, Damage d, const std::string& wrongTypes) {
    std::string whole;
    {
        std::string error;
        // The text has to be read before anything is replaced. Only Cut uses it, so the result of
        // the read is not checked; for a folder such as "config" there is no text to read.
        vb::JsonFile::ReadText((copy.data / relative).string(), whole, error);
    }
    switch (d) {
        // Keeps the first half, rounded down: of 101 bytes the first 50 stay, which leaves the
        // JSON object without its closing brace.
        case Damage::Cut: copy.Replace(relative, whole.substr(0, whole.size() / 2)); break;
        case Damage::Empty: copy.Replace(relative, ""); break;
        case Damage::RandomBytes: copy.Replace(relative, vb::test::RandomBytes()); break;
        case Damage::WrongTypes: copy.Replace(relative, wrongTypes); break;
        case Damage::Folder: copy.MakeFolder(relative); break;
        case Damage::Missing: fs::remove_all(copy.data / relative); break;
    }
}

// A configuration file, a text that parses as JSON but has values of the wrong type, and the
// message expected for that text.
struct ConfigCase {
    const char* file;
    const char* wrongTypes;
    const char* wrongField;
};
const ConfigCase kConfigs[] = {
    {"GameConfig.json", R"({"Gravity": "strong", "Tags": 3})", "field 'Gravity': expected a number"},
    {"CampaignsConfig.json", R"({"MainCampaign": 7})", "field 'MainCampaign': expected an asset name"},
    {"PlayerConfig.json", R"({"JumpForce": [1], "AINamesCountry": "none"})", "field 'JumpForce': expected a number"},
};
const Damage kDamages[] = {Damage::Cut, Damage::Empty, Damage::RandomBytes, Damage::WrongTypes, Damage::Folder, Damage::Missing};

// The start-up names the broken asset by file (and field where it has one) and refuses to start.
TEST(DamagedConfigTest, EachDamagedConfigurationIsNamedAtStartUp) {
    for (const ConfigCase& c : kConfigs) {
        // Three files times six kinds of damage give 18 rounds, each with a fresh copy so that
        // damage from one round cannot show up in the next.
        for (Damage d : kDamages) {
            DataCopy copy;
            Apply(copy, std::string("config/") + c.file, d, c.wrongTypes);
            // StartupProblems takes no path, so the global data root has to point at the copy
            // before the call.
            vb::AssetDatabase::SetDataRoot(copy.data.string());
            std::vector<std::string> problems = Pellow::ConfigCheck::StartupProblems();
            std::string what = std::string(c.file) + " " + DamageName(d);
            ASSERT_FALSE(problems.empty()) << what;
            std::string stem = fs::path(c.file).stem().string();
            // A missing asset is named by the registry's field that refers to it.
            std::string named = d == Damage::Missing ? "\"" + stem + "\"" : std::string(c.file);
            // For GameConfig.json this looks for GameConfig.json in the problems, but for
            // "GameConfig" in quotes when the file is gone, because then only the reference to it
            // can be reported.
            EXPECT_TRUE(AnyContains(problems, named)) << what << ":\n" << Joined(problems);
            if (d == Damage::WrongTypes) {
                EXPECT_TRUE(AnyContains(problems, c.wrongField)) << what << ":\n" << Joined(problems);
            }
            if (d == Damage::Folder) {
                EXPECT_TRUE(AnyContains(problems, "a folder, not a file")) << what;
            }
            // These three leave text that does not parse at all; even an empty file is not valid
            // JSON. Wrong types do parse, so they are expected to fail at a field instead.
            if (d == Damage::Cut || d == Damage::Empty || d == Damage::RandomBytes) {
                EXPECT_TRUE(AnyContains(problems, "malformed JSON")) << what << ":\n" << Joined(problems);
            }
        }
    }
    // Puts the root back for later tests and serves as the counter-check: the undamaged data must
    // give no problem at all, so the reports above come from the damage.
    vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
    EXPECT_EQ(Pellow::ConfigCheck::StartupProblems(), std::vector<std::string>{});
}

// The program itself: no crash, exit 1, the reason on its output; the same for a data folder
// without config/.
TEST(DamagedConfigTest, TheGameEndsCleanlyOnDamagedConfiguration) {
    struct Case {
        std::string file;
        Damage damage;
        std::string named;
    };
    const Case cases[] = {{"config/GameConfig.json", Damage::Cut, "GameConfig.json: malformed JSON"},
                          {"config/CampaignsConfig.json", Damage::WrongTypes, "CampaignsConfig.json: field 'MainCampaign'"},
                          {"config/PlayerConfig.json", Damage::Folder, "PlayerConfig.json: cannot be read (a folder, not a file)"},
                          {"config/PlayerConfig.json", Damage::RandomBytes, "PlayerConfig.json: malformed JSON"},
                          {"config/GameConfig.json", Damage::Missing, "field '_gameConfig': no asset of the right type named \"GameConfig\""},
                          {"config", Damage::Missing, "config: no configuration folder"}};
    for (const Case& c : cases) {
        DataCopy copy;
        // Passed for every row, but it takes effect only in the CampaignsConfig.json row, the one
        // with Damage::WrongTypes.
        const char* wrong = R"({"MainCampaign": 7})";
        Apply(copy, c.file, c.damage, wrong);
        // Both ways of starting, the plain one and the bot's, must refuse. The save folder lies
        // beside the copied data, so the run does not use the player's own saves.
        for (const char* mode : {"--headless --frames 30", "--headless --autoplay --levels 1"}) {
            Exit e = RunGame(std::string(mode) + " --data-dir " + copy.data.string() + " --save-dir " +
                         (copy.scratch.path() / "save").string());
            // A crash by a signal would give a negative code, so 1 shows that the program ended by
            // its own decision.
            EXPECT_EQ(e.code, 1) << c.file << " " << DamageName(c.damage) << " " << mode << "\n" << e.output;
            EXPECT_NE(e.output.find(c.named), std::string::npos) << c.file << " " << mode << "\n" << e.output;
            EXPECT_NE(e.output.find("the game cannot start"), std::string::npos) << e.output;
        }
    }
}

class DamagedDataCheckTest : public ::testing::Test {
protected:
    // Both roots are shared by the whole process. GoogleTest calls TearDown even after a failed
    // ASSERT, so the next test starts from the shipped data in any case.
    void TearDown() override {
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
    }
};

TEST_F(DamagedDataCheckTest, AMissingOrFileDataFolderIsAProblem) {
    ScratchFolder scratch("check-folder");
    std::string missing = scratch.str() + "/nothing";
    // Comparing the whole list demands exactly one problem: without a folder to look into, the
    // check must not add a complaint for each file it cannot find.
    EXPECT_EQ(CheckData(missing), std::vector<std::string>{missing + ": no such data folder"});
    std::string file = scratch.Write("file", "x");
    EXPECT_EQ(CheckData(file), std::vector<std::string>{file + ": not a folder"});
    Exit e = RunGame("--check-data --data-dir " + missing);
    EXPECT_EQ(e.code, 1) << e.output;
    EXPECT_NE(e.output.find("1 problem(s)"), std::string::npos) << e.output;
}

// The build list: each damaged form is a problem naming the file and field.
TEST_F(DamagedDataCheckTest, EachDamagedBuildListIsAProblem) {
    struct Case {
        const char* what;
        std::string text;
        std::string problem;
    };
    // Each text replaces scenes/build.json. Indexes count from 0, so 'scenes[1]' is the second
    // name. The rows go from text that does not parse, through wrong types, to names that are well
    // formed but refused or without a file. The last row must be stopped by the nesting limit of
    // 128 rather than exhaust the stack.
    const Case cases[] = {
        {"cut", R"({"scenes": ["LoadingScreen", "Ma)", "scenes/build.json: malformed JSON"},
        {"empty", "", "scenes/build.json: malformed JSON"},
        {"not an object", "[]", "scenes/build.json: field 'scenes': expected an array of scene names"},
        {"scenes not a list", R"({"scenes": "LoadingScreen"})", "scenes/build.json: field 'scenes': expected an array of scene names"},
        {"no scenes", R"({"scenes": []})", "scenes/build.json: field 'scenes': no scene to start with"},
        {"a number for a name", R"({"scenes": ["LoadingScreen", 4]})", "scenes/build.json: field 'scenes[1]': expected a scene name, not 4"},
        {"a name outside", R"({"scenes": ["LoadingScreen", "../config/GameConfig"]})",
         "scenes/build.json: field 'scenes[1]': \"../config/GameConfig\" is refused"},
        {"a missing scene", R"({"scenes": ["LoadingScreen", "Nowhere"]})", "field 'scenes[1]': no scene file \"Nowhere.json\""},
        {"deeply nested", vb::test::Nested(60000), "scenes/build.json: arrays and objects nest more than 128 deep"},
    };
    for (const Case& c : cases) {
        DataCopy copy;
        copy.Replace("scenes/build.json", c.text);
        auto problems = CheckData(copy.data.string());
        // One damaged file may cause further problems, so the expected one only has to be among
        // them.
        EXPECT_TRUE(AnyContains(problems, c.problem)) << c.what << ":\n" << Joined(problems);
    }
    DataCopy gone;
    fs::remove(gone.data / "scenes/build.json");
    EXPECT_TRUE(AnyContains(CheckData(gone.data.string()), "scenes/build.json: cannot be read (no such file)"));
    DataCopy folder;
    // Here build.json stays intact and a scene file is spoiled instead, so the check has to go on
    // from the list to the scene files themselves.
    folder.MakeFolder("scenes/MainScene.json");
    auto problems = CheckData(folder.data.string());
    EXPECT_TRUE(AnyContains(problems, "scenes/MainScene.json: cannot be read (a folder, not a file)")) << Joined(problems);
    Exit e = RunGame("--check-data --data-dir " + folder.data.string());
    EXPECT_EQ(e.code, 1) << e.output;
}

// Files the game reads beyond scenes and assets: each damaged one is a problem.
TEST_F(DamagedDataCheckTest, EveryFileTheGameReadsIsChecked) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string problem;
    };
    // The last rows tell two limits apart. 1e38 still fits a float, whose largest value is about
    // 3.4e38, so it is refused by the field's range; 1e39 does not fit and is refused as a number.
    // The WAV and font rows start with a plausible tag and then end, so looking at the first bytes
    // is not enough. The table holding only "ok" appears twice, once for a term from a screen and
    // once for a term from the code.
    const Case cases[] = {
        {"a cut term table", "localization/en.json", R"({"ok": "O)", "localization/en.json: malformed JSON"},
        {"a term table that is a list", "localization/en.json", "[]", "en.json is malformed (not an object of terms)"},
        {"a cut sound bank", "sounds/sounds.json", R"({"groups": [)", "sounds/sounds.json: malformed JSON"},
        {"a sound bank of the wrong type", "sounds/sounds.json", R"({"groups": {"a": 1}})", "sounds/sounds.json: field 'groups': expected an array"},
        {"a sound outside its folder", "sounds/sounds.json", R"({"groups": [{"name": "G", "clips": ["../../x"]}]})",
         "field 'groups[0].clips[0]': sound \"../../x\" is refused"},
        {"a missing sound", "sounds/sounds.json", R"({"groups": [{"name": "G", "clips": ["nothing"]}]})",
         "field 'groups[0].clips[0]': no sound file"},
        {"a damaged WAV file", "sounds/dunk.wav", "RIFF....WAVEfmt ", "dunk.wav"},
        {"a cut animation clip", "anim/Flip.json", R"({"bones": [{"bone": "Spine", )", "anim/Flip.json: malformed JSON"},
        {"an animation clip of the wrong type", "anim/Flip.json", R"({"bones": 3})", "anim/Flip.json: field 'bones': expected an array"},
        {"a deep animation clip", "anim/Flip.json", vb::test::Nested(60000), "anim/Flip.json: arrays and objects nest more than 128 deep"},
        {"a damaged font", "fonts/DejaVuSans.ttf", "true", "DejaVuSans.ttf' is not a TrueType font"},
        {"a cut title data file", "titledata.json", R"({"Features": )", "titledata.json: malformed JSON"},
        {"a prefab the configuration names and no file has", "config/PrefabsConfig.json", R"({"AiControllerPrefab": "NoSuchPrefab"})",
         "PrefabsConfig.json: field 'AiControllerPrefab': no prefab file \"NoSuchPrefab.json\""},
        {"a term a screen uses and no table has", "localization/en.json", R"({"ok": "OK"})",
         "localization/en.json: no text for the term \"level-complete\" (used by "},
        {"a term the code uses and no table has", "localization/en.json", R"({"ok": "OK"})",
         "localization/en.json: no text for the term \"release-to-dunk\" (used by gameflow/tutorial/TutorialLevel"},
        {"a player configuration all zero", "config/PlayerConfig.json",
         R"({"MaxLean": 0, "LeanDuration": 0, "JumpForce": 0, "AngleToRegisterFlip": 0, "RotateForceMax": 0})",
         "PlayerConfig.json: field 'JumpForce': 0 is outside 0 (not included)..1000"},
        {"a player configuration all huge", "config/PlayerConfig.json",
         R"({"MaxLean": 1e38, "LeanDuration": 1e38, "JumpForce": 1e38, "RotateForce": [1e38, 1e38, 1e38]})",
         "PlayerConfig.json: field 'JumpForce': 1e+38 is outside"},
        {"a game configuration without gravity", "config/GameConfig.json", R"({"Gravity": 0})",
         "GameConfig.json: field 'Gravity': 0 is outside 0 (not included)..100"},
        {"a float beyond a float", "config/GameConfig.json", R"({"Gravity": 1e39})",
         "GameConfig.json: field 'Gravity': the number 1e+39 is out of range"},
    };
    for (const Case& c : cases) {
        DataCopy copy;
        copy.Replace(c.file, c.text);
        auto problems = CheckData(copy.data.string());
        EXPECT_TRUE(AnyContains(problems, c.problem)) << c.what << ": expected \"" << c.problem << "\" in\n" << Joined(problems);
    }
}

TEST_F(DamagedDataCheckTest, AllZeroAndAllHugePlayerConfigurationsNameEveryValueThatCannotPlay) {
    for (const char* value : {"0", "1e38"}) {
        DataCopy copy;
        std::string text = "{";
        // The text starts as "{", so a size above 1 means a field is already there and a comma is
        // needed. For "0" it begins {"MaxLean": 0, "LeanDuration": 0.
        for (const char* f : {"MaxLean", "LeanDuration", "JumpForce", "AngleToRegisterFlip", "RotateForceMax", "PerfectRange"})
            text += std::string(text.size() > 1 ? ", " : "") + "\"" + f + "\": " + value;
        copy.Replace("config/PlayerConfig.json", text + "}");
        auto problems = CheckData(copy.data.string());
        for (const char* f : {"MaxLean", "LeanDuration", "JumpForce", "AngleToRegisterFlip", "RotateForceMax"})
            EXPECT_TRUE(AnyContains(problems, std::string("PlayerConfig.json: field '") + f + "'")) << value << " " << f << "\n" << Joined(problems);
        // PerfectRange may be 0 but not 1e38, so a problem is expected for the huge value only.
        // This keeps the check from refusing every zero.
        EXPECT_EQ(AnyContains(problems, "field 'PerfectRange'"), std::string(value) != "0") << value;
    }
}

// Sounds and clips read in play: damaged forms are refused with the file named, and play goes on.
TEST_F(DamagedDataCheckTest, DamagedSoundBanksAndClipsAreRefusedInPlay) {
    ScratchFolder scratch("damaged-sounds");
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : {Case{"[]", "sounds.json: expected an object"}, Case{R"({"groups": [{"name": 4}]})", "field 'groups[0].name': expected a text"},
                          Case{R"({"groups": [{"name": "G", "volumeMin": "loud"}]})", "field 'groups[0].volumeMin': expected a number"},
                          Case{vb::test::Nested(60000), "nest more than 128 deep"}, Case{vb::test::RandomBytes(), "malformed JSON"}}) {
        // Each round overwrites the same file, and a new LogCapture is made for it, so an error
        // logged in one round cannot satisfy the next.
        std::string path = scratch.Write("sounds/sounds.json", c.text);
        vb::LogCapture log;
        EXPECT_FALSE(vb::SoundManager::Load(path)) << c.error;
        EXPECT_TRUE(log.Contains(c.error, vb::LogLevel::Error)) << c.error;
        // Load reports through the log and Check returns its findings as a list; both must give
        // the same reason.
        EXPECT_TRUE(AnyContains(vb::SoundManager::Check(path), c.error)) << c.error;
    }
    vb::SoundManager::Clear();
    // Clips are loaded by name, so the root has to be the scratch folder for "Clip" to mean
    // anim/Clip.json there. TearDown sets it back.
    vb::AssetDatabase::SetDataRoot(scratch.str());
    for (const Case& c : {Case{"[]", "Clip.json: expected a JSON object"}, Case{R"({"bones": [{"bone": 3}]})", "field 'bones[0].bone'"},
                          Case{R"({"length": "long"})", "field 'length': expected a number"}, Case{vb::test::Nested(60000), "nest more than 128 deep"}}) {
        // Every round loads the same name, so the cache is emptied first to have the new text read
        // from disk.
        vb::AnimationClip::ClearCache();
        scratch.Write("anim/Clip.json", c.text);
        vb::LogCapture log;
        EXPECT_EQ(vb::AnimationClip::Load("Clip"), nullptr) << c.error;
        EXPECT_TRUE(log.Contains(c.error, vb::LogLevel::Error)) << c.error;
    }
    // This is a valid clip lying one level above anim/, exactly where "../outside" would lead. The
    // load can therefore fail only because of the name, not because of a missing or bad file.
    scratch.Write("outside.json", R"({"bones": []})");
    vb::LogCapture log;
    EXPECT_EQ(vb::AnimationClip::Load("../outside"), nullptr);
    EXPECT_TRUE(log.Contains("\"../outside\" is refused", vb::LogLevel::Error));
    vb::AnimationClip::ClearCache();
}

// A font cut short or with damaged bytes is refused before the TrueType reader follows its offsets.
TEST_F(DamagedDataCheckTest, ADamagedFontIsRefusedBeforeItIsRead) {
    std::string font;
    std::string error;
    ASSERT_TRUE(vb::JsonFile::ReadText(std::string(VB_SOURCE_DATA_DIR) + "/fonts/DejaVuSans.ttf", font, error)) << error;
    ScratchFolder scratch("damaged-font");
    std::string flipped = font;
    // Inverts one byte in every 4099, at 4096, 8195, 12294 and so on. The first 4096 bytes, with
    // the font's header and table directory, stay intact, so the damage lies in the tables'
    // contents.
    for (size_t at = 4096; at < flipped.size(); at += 4099) flipped[at] = static_cast<char>(~flipped[at]);
    std::string moved = font;
    // A TrueType file has a 12-byte header and then 16-byte table records, with the offset in
    // bytes 8 to 11 of a record, highest byte first. This is byte 12 + 80 + 11 = 103, the lowest
    // byte of that offset. Flipping 0x04 moves the table by only four bytes, so the offset keeps
    // its four-byte alignment and still looks plausible.
    moved[12 + 5 * 16 + 11] = static_cast<char>(moved[12 + 5 * 16 + 11] ^ 0x04);  // the sixth table's offset
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : {Case{"cut in half", font.substr(0, font.size() / 2)}, Case{"damaged bytes", flipped},
                          Case{"a table moved by a damaged offset", moved}, Case{"random bytes", vb::test::RandomBytes()}}) {
        std::string path = scratch.Write("Font.ttf", c.bytes);
        vb::LogCapture log;
        EXPECT_EQ(vb::Font::Load(path, 16), nullptr) << c.what;
        EXPECT_TRUE(log.Contains("Font.ttf' is not a TrueType font", vb::LogLevel::Error)) << c.what;
    }
    // The same bytes undamaged must load, or the refusals above would prove nothing.
    EXPECT_NE(vb::Font::Load(scratch.Write("Font.ttf", font), 16), nullptr) << "the whole font still loads";
}

// The scan that finds the terms the code uses: literals, ternaries, named constants and helpers.
TEST(UsedTermsTest, FindsTheTermsTheCodeAsksFor) {
    const std::string header = R"(struct T { static constexpr const char* cDunkTerm = "release-to-dunk"; };)";
    // The scan must take "release-to-dunk" from the constant in the header and follow the helper
    // Term and the lambda format to the literals given to them. "ignored" is an argument and not a
    // term, and _term has no literal to find, so neither may appear.
    const std::string source = R"(
std::string Term(const char* term) { return vb::Localization::Get(term); }
void A() {
    Show(vb::Localization::Get("level"));
    Show(vb::Localization::Get(n == 1 ? "flip" : "flips"));
    Show(vb::Localization::Format("coins-won", 3, "ignored"));
    if (vb::Localization::HasTerm("fever")) {}
    Show(Term(cDunkTerm));
    Show(Term("hold-down"));
    auto format = [](const char* term, int n) { return vb::Localization::Format(term, n); };
    Show(format("days-ago", 3));
    Show(vb::Localization::Get(_term));
})";
    std::vector<std::string> found;
    for (const UsedTerm& t : UsedTerms::InSource(source, header, "x.cpp")) found.push_back(t.term);
    // Sorted because the order of finding does not matter. Duplicates are kept, so a term reported
    // twice would fail the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"coins-won", "days-ago", "fever", "flip", "flips", "hold-down", "level",
                                               "release-to-dunk"}));
    // The same scan over the real sources, starting from the folder that holds the data folder. A
    // find result of 0 means that where begins with that path, so places are given relative to the
    // start folder.
    auto inCode = UsedTerms::InCode(fs::path(VB_SOURCE_DATA_DIR).parent_path());
    EXPECT_TRUE(std::any_of(inCode.begin(), inCode.end(), [](const UsedTerm& t) {
        return t.term == "release-to-dunk" && t.where.find("gameflow/tutorial/TutorialLevel") == 0;
    }));
    EXPECT_TRUE(std::any_of(inCode.begin(), inCode.end(), [](const UsedTerm& t) { return t.term == "minutes-ago"; }));
}

}  // namespace
}  // namespace Velbrook
