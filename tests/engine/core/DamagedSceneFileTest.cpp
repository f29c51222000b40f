/*
 * Feeds broken scene and prefab files to the scene loader and checks that each yields a clear
 * error rather than a throw, a hang or runaway growth. Files are written into a scratch folder
 * that serves as the data root, then either checked directly with SceneFile::Check or loaded
 * through SceneManager, which needs engine steps to finish. Expected errors are matched as
 * fragments of the reported text. The later tests cover the limits themselves: name rules, nesting
 * depth, the object cap and the teardown of a very large scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/core/TestComponents.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LineChecks.h"

namespace vb::test {
namespace {

// Joins n copies with commas between them and none at the end, so the result can sit inside a JSON
// array: "x" three times gives "x, x, x". Zero copies give an empty string.
std::string Repeat(const std::string& item, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? ", " : "") + item;
    return s;
}

// Redirects both the asset and the scene lookups to the scratch folder. This follows the base
// SetUp, so the scratch root replaces the fixture folder given to the constructor.
class DamagedSceneFileTest : public EngineFixture {
protected:
    DamagedSceneFileTest() : EngineFixture(FixturePath("core/data")) {}
    void SetUp() override {
        EngineFixture::SetUp();
        AssetDatabase::SetDataRoot(_data.str());
        SceneManager::SetDataRoot(_data.str());
    }
    // As a member it is constructed after the base class, so its path does not exist yet when the
    // EngineFixture constructor runs; SetUp hands it over instead.
    ScratchFolder _data{"damaged-scenes"};
};

// Each damaged scene file gives an error naming the file and what is wrong; none throws or crashes.
TEST_F(DamagedSceneFileTest, EachDamagedSceneGivesItsErrorNamingFileAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // The rows go from a wrong top-level value, through text that is not JSON or nests too deeply,
    // to single fields of a wrong type or range. Range rows sit just past a limit: 4294967296 is
    // 2^32, one more than 32 bits can hold, and 18446744073709551615 is 2^64 - 1, which fits an
    // unsigned 64-bit number but not a signed one.
    const Case cases[] = {
        {"an array", "[]", "Level.json: expected an object {\"objects\": [...]}, not array"},
        {"a number", "42", "Level.json: expected an object {\"objects\": [...]}, not number"},
        {"a text", "\"objects\"", "Level.json: expected an object"},
        {"instance ids as text", R"({"instanceIds": "yes", "objects": []})", "Level.json: field 'instanceIds': expected true or false"},
        {"objects not a list", R"({"objects": "yes"})", "Level.json: field 'objects': expected an array of objects"},
        {"cut", R"({"objects": [{"id": 1, "na)", "Level.json: malformed JSON"},
        {"empty", "", "Level.json: malformed JSON"},
        {"random bytes", RandomBytes(), "Level.json: malformed JSON"},
        {"arrays 60,000 deep", Nested(60000), "Level.json: arrays and objects nest more than 128 deep"},
        {"deep inside a component",
         R"({"objects": [{"components": [{"type": "Recorder", "label": )" + Nested(5000) + "}]}]}",
         "Level.json: arrays and objects nest more than 128 deep"},
        {"a fractional id", R"({"objects": [{"id": 1.5, "name": "A"}]})", "objects[0] 'A': field 'id': expected a whole number id, not 1.5"},
        {"a huge id", R"({"objects": [{"id": 1e30, "name": "A"}]})", "objects[0] 'A': field 'id': expected a whole number id"},
        {"an id past 64 bits", R"({"objects": [{"id": 18446744073709551615, "name": "A"}]})", "objects[0] 'A': field 'id': id 18446744073709551615 is out of range"},
        {"a fractional parent", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "parent": 1.5, "name": "B"}]})",
         "objects[1] 'B': field 'parent': expected a whole number id, not 1.5"},
        {"a fractional component id", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "id": 2.5}]}]})",
         "components[0] Recorder: field 'id': expected a whole number id"},
        {"a layer past 32 bits", R"({"objects": [{"name": "A", "layer": 4294967296}]})", "objects[0] 'A': field 'layer': unknown layer 4294967296"},
        {"a position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "objects[0] 'A': field 'position'"},
        {"a position of texts", R"({"objects": [{"name": "A", "position": ["x", 0, 0]}]})", "objects[0] 'A': field 'position'"},
        {"a component field of the wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": "fast"}]}]})",
         "objects[0] 'A' Recorder: field 'speed': expected an integer"},
        {"an integer field past its type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": 4294967296}]}]})",
         "objects[0] 'A' Recorder: field 'speed': the number 4294967296 is out of range"},
        {"a reference given as a float", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": 1.5}]}]})",
         "objects[0] 'A' Recorder: field 'target': expected an object id"},
    };
    for (const Case& c : cases) {
        std::string path = _data.Write("scenes/Level.json", c.text);
        std::vector<std::string> errors = SceneFile::Check(path);
        EXPECT_TRUE(AnyContains(errors, c.error)) << c.what << ": expected \"" << c.error << "\" in\n" << Joined(errors);
        // Holds for each error reported, not just the expected one, so a follow-up error without
        // the file's path fails too.
        for (auto& e : errors) EXPECT_NE(e.find(path), std::string::npos) << c.what << ": the file is named in " << e;
    }
}

// Three kinds of unreadable path get three different reasons. The folder is named Level.json, so
// the extension alone cannot tell it from a scene. /dev/zero opens and reads without ever reaching
// an end, so it has to be refused before its content is read.
TEST_F(DamagedSceneFileTest, AFolderOrNothingInPlaceOfASceneIsNamed) {
    std::string folder = _data.Folder("scenes/Level.json");
    EXPECT_EQ(SceneFile::Check(folder), std::vector<std::string>{folder + ": cannot be read (a folder, not a file)"});
    std::string missing = _data.str() + "/scenes/Gone.json";
    EXPECT_EQ(SceneFile::Check(missing), std::vector<std::string>{missing + ": cannot be read (no such file)"});
    EXPECT_EQ(SceneFile::Check("/dev/zero"), std::vector<std::string>{"/dev/zero: cannot be read (not a regular file)"});
}

// A loaded scene with a damaged file logs its error and stays empty; the game goes on.
TEST_F(DamagedSceneFileTest, LoadingADamagedSceneLogsAndGoesOn) {
    // One text has the wrong top level, one has a bad field beside a valid object list, and one is
    // nested too deeply.
    for (const std::string& text : {std::string("[]"), std::string(R"({"instanceIds": 1, "objects": [{"name": "A"}]})"), Nested(60000)}) {
        _data.Write("scenes/Level.json", text);
        // A fresh capture for each text, so an error logged for an earlier one cannot satisfy the
        // check below.
        LogCapture log;
        auto op = SceneManager::LoadSceneAsync("Level");
        ASSERT_NE(op, nullptr);
        // Loading completes during engine steps. The bound of five keeps a load that never
        // finishes from hanging the test; the check after the loop then fails instead.
        for (int i = 0; i < 5 && !op->isDone(); ++i) Engine::Step();
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(log.Contains("Level.json", LogLevel::Error)) << text.substr(0, 40);
        Engine::Reset();
    }
}

class DamagedPrefabTest : public DamagedSceneFileTest {};

// Prefab names stay inside the prefab folder; includes that loop are refused; what one prefab may
// expand to is capped. None of these hangs.
TEST_F(DamagedPrefabTest, EachDamagedPrefabGivesItsErrorAndNoneHangs) {
    // Lies in the data root, one level above the prefabs folder, where "../outside" would lead if
    // it were followed. Its object is called "Outside" with a capital, so the search for that word
    // below does not match the refusal, which quotes the lower-case file name.
    _data.Write("outside.json", R"({"objects": [{"name": "Outside"}]})");
    // Holds four instances of itself, so unchecked expansion would multiply by four at each level
    // as well as never end.
    _data.Write("prefabs/Self.json", R"({"objects": [{"name": "Self"}, )" +
                                         Repeat(R"({"prefab": "Self", "parent": 0})", 4) + "]}");
    _data.Write("prefabs/PingA.json", R"({"objects": [{"name": "A", "id": 1}, {"prefab": "PingB", "parent": 1}]})");
    _data.Write("prefabs/PingB.json", R"({"objects": [{"name": "B", "id": 1}, {"prefab": "PingA", "parent": 1}]})");
    // Ten of ten of ten...: 10^5 objects from one instance when nothing caps it.
    for (int level = 0; level < 5; ++level) {
        // Levels 0 to 3 hold ten instances of the next level, and level 4 holds ten plain leaves.
        // Fully expanded, that is 11,111 "W" objects and 100,000 leaves, far over the cap of
        // 20000, though no file includes itself.
        std::string child = level < 4 ? R"({"prefab": "Wide)" + std::to_string(level + 1) + R"(", "parent": 1})" : R"({"name": "Leaf", "parent": 1})";
        _data.Write("prefabs/Wide" + std::to_string(level) + ".json",
                    R"({"objects": [{"name": "W", "id": 1}, )" + Repeat(child, 10) + "]}");
    }
    // Valid JSON of the wrong shape, so the error must come from the check of the top level and
    // not from the parser.
    _data.Write("prefabs/Bad.json", "[]");
    struct Case {
        const char* what;
        std::string prefab;
        std::string error;
    };
    const Case cases[] = {
        {"a name climbing out", "../outside", "field 'prefab': prefab \"../outside\" is refused: a name that climbs out of its data folder"},
        {"a name climbing far out", "../../../../tmp/x", "field 'prefab': prefab \"../../../../tmp/x\" is refused"},
        {"an absolute name", _data.str() + "/outside", "is refused: an absolute path"},
        {"an empty name", "", "field 'prefab': prefab \"\" is refused: an empty name"},
        {"a prefab that includes itself", "Self", "field 'prefab': a prefab includes itself (\"Self\" includes \"Self\")"},
        {"two prefabs that include each other", "PingA", "a prefab includes itself (\"PingA\" includes \"PingB\" includes \"PingA\")"},
        {"a prefab that expands too far", "Wide0", "prefab \"Wide0\" expands to more than 20000 objects"},
        {"a prefab that is not an object", "Bad", "Bad.json: expected an object"},
        {"a missing prefab", "Nowhere", "Nowhere.json: cannot be read (no such file)"},
    };
    for (const Case& c : cases) {
        Json scene = Json::parse(R"({"objects": [{"name": "Here"}]})");
        // Set through the JSON object rather than pasted into the text, so that dump escapes
        // whatever the name contains.
        scene["objects"][0]["prefab"] = c.prefab;
        std::string path = _data.Write("scenes/Level.json", scene.dump());
        std::vector<std::string> errors = SceneFile::Check(path);
        EXPECT_TRUE(AnyContains(errors, c.error)) << c.what << ": expected \"" << c.error << "\" in\n" << Joined(errors);
        EXPECT_FALSE(AnyContains(errors, "Outside")) << c.what;
    }
    // Instantiated in play: the same refusals, logged; what can be built is.
    Scene* scene = SceneManager::CreateScene("Play");
    ASSERT_NE(scene, nullptr);
    // One name that is refused, one that loops and one that exceeds the cap.
    for (const char* name : {"../outside", "Self", "Wide0"}) {
        LogCapture log;
        GameObject* made = SceneFile::InstantiatePrefab(name);
        EXPECT_GT(log.CountLevel(LogLevel::Error), 0) << name;
        // A refused prefab may give no object at all, while a partly built one may be returned; in
        // that case its size must still respect the cap.
        if (made) {
            int count = 0;
            // The comma expression counts the object and then returns true, which lets the visit
            // go on to the rest of the tree.
            made->Visit([&](GameObject*) { return ++count, true; });
            EXPECT_LE(count, 20000) << name;
        }
    }
}

// A prefab included many times without a loop still builds whole while under the cap.
TEST_F(DamagedPrefabTest, SharedPrefabsUnderTheCapBuildWhole) {
    _data.Write("prefabs/Leaf.json", R"({"objects": [{"name": "Leaf"}]})");
    _data.Write("prefabs/Tree.json", R"({"objects": [{"name": "Tree", "id": 1}, )" +
                                         Repeat(R"({"prefab": "Leaf", "parent": 1})", 50) + "]}");
    // Fifty trees of one root and fifty leaves make 2,550 objects. Leaf is included 2,500 times
    // without a loop, so repeated use alone must not be taken for a prefab including itself.
    std::string path = _data.Write("scenes/Level.json", R"({"objects": [)" + Repeat(R"({"prefab": "Tree"})", 50) + "]}");
    EXPECT_EQ(SceneFile::Check(path), std::vector<std::string>{});
    Json doc;
    std::string error;
    ASSERT_TRUE(SceneFile::ReadJson(path, doc, error));
    Scene scratch("(count)");
    std::vector<std::string> errors;
    auto roots = SceneFile::Build(doc, path, &scratch, errors);
    // One root for each Tree instance; the leaves hang below them and are reached by the visit.
    ASSERT_EQ(roots.size(), 50u);
    int count = 0;
    for (GameObject* r : roots) r->Visit([&](GameObject*) { return ++count, true; });
    EXPECT_EQ(count, 50 * 51);
}

TEST(DataPathTest, NamesStayInsideTheirFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Dots matter only when they make up a whole path part: "a..b" and "..x/y" pass, while ".." is
    // refused wherever it stands, even in "ui/..". The explicit length of 3 keeps the zero byte
    // inside the last name, which a plain literal would cut to "a".
    for (const Case& c : {Case{"Hoop", true}, Case{"ui/Coin", true}, Case{"a..b", true}, Case{"..x/y", true},
                          Case{"", false}, Case{"/etc/passwd", false}, Case{"..", false}, Case{"../x", false},
                          Case{"ui/../../x", false}, Case{"ui/..", false}, Case{std::string("a\0b", 3), false}}) {
        std::string why;
        EXPECT_EQ(DataPath::IsSafeName(c.name, &why), c.safe) << "\"" << c.name << "\" " << why;
        std::string joined = DataPath::Join("/data", "prefabs", c.name, ".json");
        // Join signals a refused name by returning an empty string, so a caller has to test for
        // that before using the path.
        EXPECT_EQ(joined.empty(), !c.safe) << c.name;
        if (c.safe) {
            EXPECT_EQ(joined, "/data/prefabs/" + c.name + ".json");
        }
    }
}

TEST(JsonFileTest, NestingUpToTheLimitIsReadAndBeyondItIsRefused) {
    Json out;
    std::string error;
    EXPECT_TRUE(JsonFile::Parse(Nested(JsonFile::kMaxDepth), "t", out, error)) << error;
    EXPECT_FALSE(JsonFile::Parse(Nested(JsonFile::kMaxDepth + 1), "t", out, error));
    EXPECT_EQ(error, "t: arrays and objects nest more than 128 deep");
    // 200 objects inside one another, properly closed around a 1, so depth is the single fault. It
    // shows that objects count towards the limit as arrays do.
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += "{\"a\":";
    objects += "1" + std::string(200, '}');
    EXPECT_FALSE(JsonFile::Parse(objects, "t", out, error));
    EXPECT_EQ(error, "t: arrays and objects nest more than 128 deep");
}

// Tearing down a scene of many roots destroys every one of them, each with its callbacks.
TEST_F(DamagedSceneFileTest, ASceneOfManyRootsTearsDownWhole) {
    constexpr int kRoots = 300000;
    // 299,999 plain roots and one last root with a Recorder, which makes the full count and leaves
    // a callback to look for at the far end of the list.
    std::string text = R"({"objects": [)" + Repeat(R"({"name": "R"})", kRoots - 1) +
                       R"(, {"name": "Last", "components": [{"type": "Recorder"}]}]})";
    _data.Write("scenes/Many.json", text);
    // The call log is shared between tests; without clearing it, earlier calls could be counted at
    // the end.
    CallLog().clear();
    auto op = SceneManager::LoadSceneAsync("Many");
    for (int i = 0; i < 5 && !op->isDone(); ++i) Engine::Step();
    ASSERT_TRUE(op->isDone());
    Scene* scene = SceneManager::GetSceneByName("Many");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->rootCount(), kRoots);
    auto unload = SceneManager::UnloadSceneAsync("Many");
    for (int i = 0; i < 5 && !unload->isDone(); ++i) Engine::Step();
    EXPECT_EQ(SceneManager::GetSceneByName("Many"), nullptr);
    // Exactly one call: none would mean that the teardown stopped short of the last root, two that
    // it was destroyed twice.
    EXPECT_EQ(CountCalls("Last.OnDestroy"), 1);
}

}  // namespace
}  // namespace vb::test
