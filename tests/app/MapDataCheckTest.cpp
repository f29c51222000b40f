/*
 * Damages copies of the shipped data and checks that CheckData names each fault with its file and
 * field. A case loads the Gym map's configuration and scene as JSON, edits them in memory, writes
 * both back and looks for the expected text among the reported problems. Object and ComponentOf
 * hand out pointers into the loaded scene, so an edit through them reaches the file only once
 * Write runs. The bonus campaign gets similar treatment, and the untouched shipped data must give
 * no problems.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/src/DataCheck.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LineChecks.h"

namespace Velbrook {
namespace {

using vb::test::Joined;
using vb::test::AnyContains;

namespace fs = std::filesystem;
using vb::test::ScratchFolder;

// A failed read marks the test as failed but does not end it; the caller goes on with whatever the
// document holds.
vb::Json Read(const fs::path& path) {
    vb::Json doc;
    std::string error;
    EXPECT_TRUE(vb::JsonFile::Read(path.string(), doc, error)) << error;
    return doc;
}

void Write(const fs::path& path, const vb::Json& doc) {
    // Removing the file first makes fopen create a new one, so a copy that kept read-only
    // permissions from its source does not block the write.
    fs::remove(path);
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::string text = doc.dump(1);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The object of a scene by name, under the object named `under` when given.
vb::Json* Object(vb::Json& scene, const std::string& name, const std::string& under = "") {
    int64_t parent = 0;
    if (!under.empty())
        for (vb::Json& o : scene["objects"])
            if (o.value("name", "") == under) parent = o.value("id", int64_t{0});
    // The first match in file order wins, so a name that recurs in several levels needs `under` to
    // pick the right one.
    for (vb::Json& o : scene["objects"]) {
        if (o.value("name", "") != name) continue;
        if (!under.empty()) {
            // Anywhere below `under`.
            int64_t p = o.value("parent", int64_t{0});
            // Climbs one parent per round until it meets `under` or the root (0); the limit of 64
            // steps ends the walk if parent links form a loop.
            for (int guard = 0; p && p != parent && guard < 64; ++guard) {
                // Stays 0 when no object has the id `p`, so a broken parent link ends the climb
                // like a root does.
                int64_t next = 0;
                for (vb::Json& q : scene["objects"])
                    if (q.value("id", int64_t{0}) == p) next = q.value("parent", int64_t{0});
                p = next;
            }
            if (p != parent) continue;
        }
        // Points into the scene's own array: adding or removing objects there can leave it
        // dangling.
        return &o;
    }
    return nullptr;
}

vb::Json* ComponentOf(vb::Json* object, const std::string& type) {
    // Passes on a failed Object lookup as null; the cases dereference the result, so the parts
    // they name must exist in the shipped scene.
    if (!object) return nullptr;
    for (vb::Json& c : (*object)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The data roots are static and outlast a test, so TearDown points them back at the shipped data
// before the next test runs.
class MapDataCheckTest : public vb::test::EngineFixture {
protected:
    void TearDown() override {
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
        EngineFixture::TearDown();
    }
};

// Each fault a designer can leave in a map is named with its file and field; the shipped maps have none.
TEST_F(MapDataCheckTest, EachBrokenMapIsNamedWithItsFileAndField) {
    struct Case {
        const char* what;
        std::function<void(vb::Json& map, vb::Json& scene)> damage;
        std::string problem;
    };
    // The expected texts carry numbers and names from the shipped Gym map: it has 6 keys, so
    // erasing one gives "5 key(s) for 'LevelCount' 6". Changing that map's levels or objects means
    // updating these cases. Key indexes count from 0 and levels from 1, which is why
    // 'LevelKeys[0]' is compared with level 1.
    const Case cases[] = {
        {"a key short of the level count",
         [](vb::Json& map, vb::Json&) { map["LevelKeys"].erase(map["LevelKeys"].size() - 1); },
         "config/maps/MapGym.json: field 'LevelKeys': 5 key(s) for 'LevelCount' 6"},
        {"a level count the scene does not hold", [](vb::Json& map, vb::Json&) { map["LevelCount"] = 7; },
         "config/maps/MapGym.json: field 'LevelCount': 7, but Map_Gym holds 6 level(s)"},
        {"keys out of the scene's order",
         [](vb::Json& map, vb::Json&) { std::swap(map["LevelKeys"][0], map["LevelKeys"][1]); },
         "config/maps/MapGym.json: field 'LevelKeys[0]': \"GYM_02\", but level 1 of Map_Gym has the key \"GYM_01\""},
        {"a scene that is not there", [](vb::Json& map, vb::Json&) { map["SceneName"] = "Map_Nowhere"; },
         "config/maps/MapGym.json: field 'SceneName': no scene file \"Map_Nowhere.json\""},
        {"a mechanic without its configuration",
         [](vb::Json&, vb::Json& scene) { (*ComponentOf(Object(scene, "Level_02"), "Level"))["LevelMechanicType"] = "PinataSmash"; },
         "Map_Gym.json: object 'Level_02': field 'LevelMechanicType': no mechanic configuration for \"PinataSmash\""},
        {"a start without its aim target",
         [](vb::Json&, vb::Json& scene) { ComponentOf(Object(scene, "PlayerStart", "Level_01"), "PlayerStart")->erase("_levelTarget"); },
         "object 'PlayerStart' (Level_01): PlayerStart field '_levelTarget': no target set"},
        {"a target chain that leads nowhere",
         [](vb::Json&, vb::Json& scene) { (*ComponentOf(Object(scene, "Trampoline", "Level_03"), "LevelTarget"))["_nextTarget"] = 987654; },
         "object 'Trampoline' (Level_03): LevelTarget field '_nextTarget': #987654 is no object with a LevelTarget"},
        {"a target chain that comes back on itself",
         [](vb::Json&, vb::Json& scene) {
             // The pad becomes its own next target, the shortest chain that comes back on itself.
             vb::Json* pad = Object(scene, "Trampoline", "Level_03");
             (*ComponentOf(pad, "LevelTarget"))["_nextTarget"] = (*pad)["id"];
         },
         "object 'Trampoline' (Level_03): LevelTarget field '_nextTarget': the chain of targets comes back to 'Trampoline'"},
        {"a tutorial without its configuration",
         [](vb::Json&, vb::Json& scene) {
             (*Object(scene, "Level_01"))["components"].push_back({{"type", "TutorialLevel"}, {"_tutorialLevelConfig", "NoSuchTutorial"}});
         },
         "object 'Level_01': field '_tutorialLevelConfig': no configuration asset \"NoSuchTutorial\""},
        {"a portal without a partner",
         [](vb::Json&, vb::Json& scene) {
             (*Object(scene, "PlayerStart", "Level_01"))["components"].push_back({{"type", "Portal"}});
         },
         "object 'PlayerStart' (Level_01): Portal field '_linkedPortal': no partner portal, and not linked to the wormhole"},
        {"a portal whose partner does not link back",
         [](vb::Json&, vb::Json& scene) {
             vb::Json* exit = ComponentOf(Object(scene, "PortalOut", "Level_02"), "Portal");
             // Without its link PortalOut would also count as having no partner; the wormhole flag
             // set next gives it a valid form of its own, which leaves PortalIn's one-way link as
             // the fault.
             exit->erase("_linkedPortal");
             (*exit)["_isLinkedToWormhole"] = true;
         },
         "object 'PortalIn' (Level_02): Portal field '_linkedPortal': its partner 'PortalOut' does not link back to it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch("map-check");
        fs::path data = scratch.path() / "data";
        // A fresh copy for each case keeps one case's damage out of the next.
        fs::copy(VB_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
        fs::path mapFile = data / "config/maps/MapGym.json", sceneFile = data / "scenes/Map_Gym.json";
        vb::Json map = Read(mapFile), scene = Read(sceneFile);
        c.damage(map, scene);
        Write(mapFile, map);
        Write(sceneFile, scene);
        auto problems = CheckData(data.string());
        // Other problems may appear beside the expected one: a 'LevelCount' of 7 also disagrees
        // with the 6 keys.
        EXPECT_TRUE(AnyContains(problems, c.problem)) << Joined(problems);
    }
    auto shipped = CheckData(VB_SOURCE_DATA_DIR);
    EXPECT_TRUE(shipped.empty()) << Joined(shipped);
}

// A bonus entry whose preview clip is missing, or named outside the clips' folder, is named.
TEST_F(MapDataCheckTest, ABonusVideoWithoutItsClipIsNamed) {
    ScratchFolder scratch("bonus-clip");
    fs::path data = scratch.path() / "data";
    fs::copy(VB_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    // The second entry of the list uses this clip, so the problem is expected at index 1.
    fs::remove(data / "video/bonus_02.mp4");
    fs::path campaignFile = data / "config/campaigns/BonusCampaign.json";
    vb::Json campaign = Read(campaignFile);
    // This name climbs out of video/, so it must be reported for where it points, apart from the
    // missing clip above.
    campaign["BonusList"][2]["BonusVideo"] = "../config/GameConfig";
    Write(campaignFile, campaign);
    auto problems = CheckData(data.string());
    EXPECT_TRUE(AnyContains(problems, "BonusCampaign.json: field 'BonusList[1].BonusVideo': no clip \"bonus_02.mp4\" in video/"))
        << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, "BonusCampaign.json: field 'BonusList[2].BonusVideo': clip ")) << Joined(problems);
    // The untouched first entry must stay unnamed, which shows that the check singles out the
    // damaged entries.
    EXPECT_FALSE(AnyContains(problems, "BonusList[0]")) << Joined(problems);
}

}  // namespace
}  // namespace Velbrook
