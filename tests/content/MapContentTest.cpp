#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Velbrook {
namespace {

namespace fs = std::filesystem;

vb::Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return vb::Json::parse(in, nullptr, false);
}

// The components a campaign is built from, each of which some level of it must place (by its own
// name: one member of a family standing in for another does not count). Those marked map-wide may
// stand under the map, outside every level.
struct Built {
    const char* component;
    const char* what;
    bool mapWide = false;
};
const std::vector<Built>& Components() {
    static const std::vector<Built> components{
        {"Vessel", "a cart that carries the figure"},
        {"WendleSplineGenerator", "a track"},
        {"Vehicle", "a vehicle"},
        {"PhysicsVolume", "a physics volume"},
        {"Smashable", "a smashable wall"},
        {"Sliceable", "something the blade cuts"},
        {"ExplosiveHoop", "a hoop with a charge"},
        {"ExplosiveSliceable", "a charge that a cut sets off"},
        {"Explosive", "a plain charge"},
        {"ExplosiveTrigger", "a charge's fuse that what touches it lights"},
        {"CollectableGem", "a gem"},
        {"Collectable", "a plain pickup"},
        {"WorldCoin", "coins"},
        {"LevelCannon", "a level cannon"},
        {"DunkIncentive", "the dunk sign"},
        {"SinRotate", "a rocking prop"},
        {"RoadTraffic", "traffic"},
        {"RandomForce", "loose bodies shoved at the start"},
        {"Resetter", "loose bodies put back on a reset"},
        {"Boombox", "a boombox"},
        {"UVAnimator", "a blinking sign"},
        {"CircuitTextureScroll", "circuit strips"},
        {"CylinderColliderBuilder", "a round collider built of boxes"},
        {"SoundEffectsVolume", "a sound volume"},
        {"SimpleDo3000", "a designer's event-action"},
        {"LevelBonusTrigger", "a bonus objective"},
        {"FinishLine", "a finish line"},
        {"Crown", "a crown"},
        {"MeshShineControl", "a shining hoop"},
        {"OptionalEnvironmentControl", "scenery shown on its own level", true},
    };
    return components;
}

// One map scene: its levels in play order, and for each the component types found under it and
// whether a portal under it leads into the wormhole.
struct MapLevels {
    std::vector<std::string> keys;
    std::vector<std::set<std::string>> types;
    std::vector<bool> wormholePortal;
    std::set<std::string> mapTypes;  // under the map, outside every level
};

MapLevels ReadMap(const vb::Json& scene) {
    MapLevels map;
    std::map<int64_t, int64_t> parent;
    std::map<int64_t, size_t> levelIndex;
    const vb::Json& objects = scene["objects"];
    for (const vb::Json& o : objects) {
        int64_t id = o.value("id", int64_t{0});
        parent[id] = o.value("parent", int64_t{0});
        for (const vb::Json& c : o.value("components", vb::Json::array()))
            if (c.value("type", "") == "Level") {
                levelIndex[id] = map.keys.size();
                map.keys.push_back(c.value("UniqueLevelKey", ""));
            }
    }
    map.types.resize(map.keys.size());
    map.wormholePortal.assign(map.keys.size(), false);
    for (const vb::Json& o : objects) {
        int64_t id = o.value("id", int64_t{0});
        int64_t level = id;
        for (int guard = 0; level && !levelIndex.count(level) && guard < 256; ++guard) level = parent[level];
        if (!levelIndex.count(level)) {
            if (parent[id])  // under the map, not a loose root
                for (const vb::Json& c : o.value("components", vb::Json::array())) map.mapTypes.insert(c.value("type", ""));
            continue;
        }
        size_t i = levelIndex[level];
        for (const vb::Json& c : o.value("components", vb::Json::array())) {
            std::string type = c.value("type", "");
            map.types[i].insert(type);
            if (type == "Portal" && c.value("_isLinkedToWormhole", false)) map.wormholePortal[i] = true;
        }
    }
    return map;
}

// What a campaign's maps lack: the components no level places (with the first level that places each
// of the others), and the maps whose last slot does not end through a portal into the wormhole.
struct Findings {
    std::vector<std::string> unplaced;
    std::map<std::string, std::string> placedIn;  // component -> the first level (or map) holding it
    std::vector<std::string> mapsWithoutWormholePortal;
    int levels = 0;
};

Findings Walk(const std::vector<MapLevels>& maps, const std::vector<std::string>& mapNames) {
    Findings f;
    for (size_t m = 0; m < maps.size(); ++m) {
        f.levels += static_cast<int>(maps[m].keys.size());
        if (maps[m].wormholePortal.empty() || !maps[m].wormholePortal.back())
            f.mapsWithoutWormholePortal.push_back(mapNames[m]);
    }
    for (const Built& b : Components()) {
        for (size_t m = 0; m < maps.size() && !f.placedIn.count(b.component); ++m) {
            for (size_t i = 0; i < maps[m].keys.size(); ++i)
                if (maps[m].types[i].count(b.component)) {
                    f.placedIn[b.component] = maps[m].keys[i];
                    break;
                }
            if (!f.placedIn.count(b.component) && b.mapWide && maps[m].mapTypes.count(b.component))
                f.placedIn[b.component] = mapNames[m];
        }
        if (!f.placedIn.count(b.component)) f.unplaced.push_back(std::string(b.component) + " (" + b.what + ")");
    }
    return f;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The walk itself, on small scenes: what it must name and what it must not.
TEST(MapContentWalkTest, NamesUnplacedComponentsAndMapsThatEndWithoutTheWormhole) {
    vb::Json scene = vb::Json::parse(R"({"objects": [
        {"id": 1, "name": "Map", "components": [{"type": "Map"}]},
        {"id": 2, "name": "Level_01", "parent": 1, "components": [{"type": "Level", "UniqueLevelKey": "A_01"}]},
        {"id": 3, "name": "Wall", "parent": 2, "components": [{"type": "Smashable"}, {"type": "ExplosiveHoop"}]},
        {"id": 4, "name": "Level_02", "parent": 1, "components": [{"type": "Level", "UniqueLevelKey": "A_02"}]},
        {"id": 5, "name": "Holder", "parent": 4},
        {"id": 6, "name": "Portal", "parent": 5, "components": [{"type": "Portal", "_isLinkedToWormhole": true}]},
        {"id": 7, "name": "Loose", "components": [{"type": "Vehicle"}]},
        {"id": 8, "name": "Environment", "parent": 1, "components": [{"type": "OptionalEnvironmentControl"}]},
        {"id": 9, "name": "Spare", "parent": 1, "components": [{"type": "Crown"}]}
    ]})");
    MapLevels map = ReadMap(scene);
    ASSERT_EQ(map.keys, (std::vector<std::string>{"A_01", "A_02"}));
    EXPECT_EQ(map.wormholePortal, (std::vector<bool>{false, true})) << "a portal nested under the last level counts";

    Findings f = Walk({map}, {"MapA"});
    EXPECT_TRUE(f.mapsWithoutWormholePortal.empty());
    const std::string unplaced = Join(f.unplaced);
    // A vehicle outside every level is no level's; a crown under the map but outside its levels neither.
    EXPECT_NE(unplaced.find("Vehicle"), std::string::npos);
    EXPECT_NE(unplaced.find("Crown"), std::string::npos);
    // One member of a family does not stand for another: a charged hoop is no charge a cut sets off.
    EXPECT_NE(unplaced.find("ExplosiveSliceable"), std::string::npos);
    EXPECT_EQ(f.placedIn["Smashable"], "A_01");
    EXPECT_EQ(f.placedIn["ExplosiveHoop"], "A_01");
    // Scenery controls stand under the map.
    EXPECT_EQ(f.placedIn["OptionalEnvironmentControl"], "MapA");

    // A portal that links to a partner, not the wormhole, does not end the map; nor does one on a
    // slot before the last.
    scene["objects"][5]["components"][0]["_isLinkedToWormhole"] = false;
    scene["objects"][2]["components"].push_back({{"type", "Portal"}, {"_isLinkedToWormhole", true}});
    f = Walk({ReadMap(scene)}, {"MapA"});
    EXPECT_EQ(f.mapsWithoutWormholePortal, (std::vector<std::string>{"MapA"}));
}

// The shipped main campaign, walked from its configuration to its map scenes.
TEST(MapContentTest, TheMainCampaignPlacesEveryComponentAndEveryMapEndsInTheWormhole) {
    fs::path data(VB_SOURCE_DATA_DIR);
    vb::Json campaign = ReadJson(data / "config" / "campaigns" / "MainCampaign.json");
    ASSERT_TRUE(campaign.is_object());
    std::vector<MapLevels> maps;
    std::vector<std::string> names;
    for (const vb::Json& name : campaign["Maps"]) {
        vb::Json config = ReadJson(data / "config" / "maps" / (name.get<std::string>() + ".json"));
        ASSERT_TRUE(config.is_object()) << name;
        vb::Json scene = ReadJson(data / "scenes" / (config.value("SceneName", "") + ".json"));
        ASSERT_TRUE(scene.is_object()) << name;
        maps.push_back(ReadMap(scene));
        names.push_back(name.get<std::string>());
        EXPECT_GE(maps.back().keys.size(), 6u) << name << ": at least six level slots";
    }
    EXPECT_GE(maps.size(), 6u);
    Findings f = Walk(maps, names);
    for (const auto& [component, where] : f.placedIn) std::printf("[ content  ] %s: %s\n", component.c_str(), where.c_str());
    EXPECT_TRUE(f.unplaced.empty()) << "no level places: " << Join(f.unplaced);
    EXPECT_TRUE(f.mapsWithoutWormholePortal.empty())
        << "the last slot has no portal into the wormhole: " << Join(f.mapsWithoutWormholePortal);
}

// Designer values of the shipped maps that the generator writes out of the mechanics' prefabs: a
// capsule's axis (0, 1 or 2) and its size are numbers, not references to other objects, and a ridden
// cart's hull lies along its travel (a hull standing on its end balances on the track and topples).
TEST(MapContentTest, CollidersKeepTheirAxesAndCartsLieAlongTheirTrack) {
    fs::path data(VB_SOURCE_DATA_DIR);
    int carts = 0;
    for (const auto& entry : fs::directory_iterator(data / "scenes")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Map_", 0) != 0 || entry.path().extension() != ".json") continue;
        vb::Json scene = ReadJson(entry.path());
        ASSERT_TRUE(scene.is_object()) << name;
        for (const vb::Json& o : scene["objects"]) {
            bool vessel = false;
            for (const vb::Json& c : o.value("components", vb::Json::array())) vessel = vessel || c.value("type", "") == "Vessel";
            for (const vb::Json& c : o.value("components", vb::Json::array())) {
                if (c.value("type", "") != "CapsuleCollider") continue;
                SCOPED_TRACE(name + ": " + o.value("name", std::string()));
                const int direction = c.value("direction", 1);
                EXPECT_TRUE(direction >= 0 && direction <= 2) << "axis " << direction;
                EXPECT_LT(c.value("height", 2.0), 100.0);
                EXPECT_LT(c.value("radius", 0.5), 100.0);
                if (vessel) {
                    ++carts;
                    EXPECT_EQ(direction, 2) << "the cart's hull lies along its forward";
                }
            }
        }
    }
    EXPECT_GE(carts, 1) << "a shipped map places a ridden cart";
}

// A level whose goal is a cut is of a kind that hands the figure a prop with a slicer: with the ball
// in hand nothing could cut it.
TEST(MapContentTest, LevelsWithSomethingToCutHandTheFigureABlade) {
    fs::path data(VB_SOURCE_DATA_DIR);
    std::map<std::string, std::string> propOfKind;
    for (const auto& entry : fs::directory_iterator(data / "config" / "levelmechanics")) {
        vb::Json config = ReadJson(entry.path());
        propOfKind[config.value("LevelType", "")] = config.value("LevelMechanicProp", "");
    }
    auto prefabHasSlicer = [&](const std::string& prefab) {
        vb::Json p = ReadJson(data / "prefabs" / (prefab + ".json"));
        if (!p.is_object()) return false;
        for (const vb::Json& o : p["objects"])
            for (const vb::Json& c : o.value("components", vb::Json::array()))
                if (c.value("type", "") == "HeldSlicer") return true;
        return false;
    };
    int cuttingLevels = 0;
    for (const auto& entry : fs::directory_iterator(data / "scenes")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Map_", 0) != 0 || entry.path().extension() != ".json") continue;
        vb::Json scene = ReadJson(entry.path());
        MapLevels map = ReadMap(scene);
        std::map<std::string, std::string> kindOfLevel;
        for (const vb::Json& o : scene["objects"])
            for (const vb::Json& c : o.value("components", vb::Json::array()))
                if (c.value("type", "") == "Level")
                    kindOfLevel[c.value("UniqueLevelKey", "")] = c.value("LevelMechanicType", "Basketball");
        for (size_t i = 0; i < map.keys.size(); ++i) {
            if (!map.types[i].count("Sliceable")) continue;
            ++cuttingLevels;
            const std::string kind = kindOfLevel[map.keys[i]];
            SCOPED_TRACE(name + ": " + map.keys[i] + " (" + kind + ")");
            ASSERT_TRUE(propOfKind.count(kind));
            EXPECT_TRUE(prefabHasSlicer(propOfKind[kind])) << "prop \"" << propOfKind[kind] << "\"";
        }
    }
    EXPECT_GE(cuttingLevels, 1);
}

}  // namespace
}  // namespace Velbrook
