/*
 * Checks a whole data folder without playing it and returns the problems found as lines of text,
 * empty when there are none. CheckData drives the run: it points the asset database and the scene
 * manager at the folder, then goes through assets, scenes, prefabs, maps, level order, texts,
 * sounds, clips and fonts. Scenes and prefabs are read before the texts, because they supply terms
 * that are then looked up in each language. A log listener runs alongside and catches errors that
 * the loaders only log, and these are merged in at the end. The helpers mostly skip a document
 * they cannot read and leave the report to the check responsible for it, so that one damaged file
 * does not cause a string of follow-up messages.
 */
#include "app/src/DataCheck.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/src/UsedTerms.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/WavFile.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "engine/render/VideoPlayer.h"
#include "engine/text/Localization.h"
#include "foundation/config/LocalPellowTitleData.h"
#include "foundation/config/ConfigCheck.h"

namespace fs = std::filesystem;

namespace Velbrook {

namespace {
// Walks the folder and its subfolders. The extension includes its dot, and a folder whose own name
// ends in it is returned as well, so a caller that needs real files must test for that. A missing
// folder gives an empty list, and an error during the walk ends it with what was found so far.
std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == extension) files.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the order of the reports the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

void Add(std::vector<std::string>& problems, const std::vector<std::string>& found) {
    problems.insert(problems.end(), found.begin(), found.end());
}

// The build list as the game reads it, with what it cannot use.
void CheckBuildList(const std::string& dataDir, std::vector<std::string>& problems) {
    std::string path = dataDir + "/scenes/build.json";
    vb::Json doc;
    std::string error;
    if (!vb::JsonFile::Read(path, doc, error)) {
        problems.push_back(error);
        return;
    }
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) return;  // the scene manager logs it
    if (scenes->empty()) {
        problems.push_back(path + ": field 'scenes': no scene to start with");
        return;
    }
    // A list that loads but holds no map the configuration plays starts a game with nothing to play.
    std::set<std::string> mapScenes;
    // Collects the scene names the map files ask for. Unreadable maps are passed over here, as
    // they only matter to this test by the scene they would have named.
    for (const fs::path& file : FilesIn(fs::path(dataDir) / "config" / "maps", ".json")) {
        vb::Json map;
        std::string mapError;
        if (!vb::JsonFile::Read(file.string(), map, mapError) || !map.is_object()) continue;
        auto name = map.find("SceneName");
        if (name != map.end() && name->is_string()) mapScenes.insert(name->get<std::string>());
    }
    // One listed scene that belongs to a map is enough. Entries that are not strings count as no
    // match.
    bool playable = std::any_of(scenes->begin(), scenes->end(),
                                [&](const vb::Json& n) { return n.is_string() && mapScenes.count(n.get<std::string>()); });
    if (!playable) problems.push_back(path + ": field 'scenes': no playable map (none of the scenes of config/maps is listed)");
}

// Gives empty text both for an absent field and for one that is not a string. Where that
// difference matters, ask HasField as well.
std::string Str(const vb::Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A reference field as the scene files write it: an object or component id (0 or absent: none).
int64_t RefId(const vb::Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// Tells an absent field, which may stand for a default, from one that is present but empty or of
// the wrong type.
bool HasField(const vb::Json& o, const char* key) { return o.find(key) != o.end(); }

// The assets of one folder of the configuration by name, read as documents.
std::map<std::string, vb::Json> Assets(const fs::path& dir) {
    // Keyed by file name without folder or extension. The walk includes subfolders, so of two
    // files with the same name the one later in path order stays. Files that do not parse to an
    // object are left out silently.
    std::map<std::string, vb::Json> assets;
    for (const fs::path& file : FilesIn(dir, ".json")) {
        vb::Json doc;
        std::string error;
        if (vb::JsonFile::Read(file.string(), doc, error) && doc.is_object()) assets[file.stem().string()] = doc;
    }
    return assets;
}

// One map scene as a level designer wires it: objects by id, which component ids sit on which object,
// and each object's parent.
struct MapScene {
    // These maps point into the document given to the constructor, so it must outlive the MapScene
    // and stay unchanged meanwhile.
    std::map<int64_t, const vb::Json*> objects;
    std::map<int64_t, int64_t> componentOwner;  // component id -> object id
    std::map<int64_t, std::vector<const vb::Json*>> components;

    explicit MapScene(const vb::Json& doc) {
        auto list = doc.find("objects");
        if (list == doc.end() || !list->is_array()) return;
        for (const vb::Json& o : *list) {
            if (!o.is_object()) continue;
            int64_t id = RefId(o, "id");
            objects[id] = &o;
            auto comps = o.find("components");
            if (comps == o.end() || !comps->is_array()) continue;
            for (const vb::Json& c : *comps) {
                if (!c.is_object()) continue;
                components[id].push_back(&c);
                // A component without an id is still listed under its object, but no reference can
                // name it, because 0 means none.
                if (int64_t cid = RefId(c, "id")) componentOwner[cid] = id;
            }
        }
    }
    // The object a reference names (an object id or the id of one of its components).
    int64_t ObjectOf(int64_t ref) const {
        // Object ids are tried before component ids. The result is 0 when the reference names
        // neither, and callers treat that as no object.
        if (objects.count(ref)) return ref;
        auto it = componentOwner.find(ref);
        return it == componentOwner.end() ? 0 : it->second;
    }
    // Returns the first component of this type in file order, or null when the object is unknown
    // or has none.
    const vb::Json* Component(int64_t object, const std::string& type) const {
        auto it = components.find(object);
        if (it == components.end()) return nullptr;
        for (const vb::Json* c : it->second)
            if (Str(*c, "type") == type) return c;
        return nullptr;
    }
    std::string Name(int64_t object) const {
        auto it = objects.find(object);
        return it == objects.end() ? "#" + std::to_string(object) : Str(*it->second, "name");
    }
    // Climbs the parent links, and an object counts as inside itself. The limit of 256 steps ends
    // the climb when damaged data makes parents form a ring.
    bool Inside(int64_t object, int64_t ancestor) const {
        for (int guard = 0; object && guard < 256; ++guard) {
            if (object == ancestor) return true;
            auto it = objects.find(object);
            object = it == objects.end() ? 0 : RefId(*it->second, "parent");
        }
        return false;
    }
};

// What is wrong with a portal's link, or nothing: a portal leads to a partner that leads back to it,
// or into the wormhole.
std::string PortalLinkProblem(const MapScene& scene, int64_t objectId, const vb::Json& portal) {
    bool toWormhole = portal.contains("_isLinkedToWormhole") && portal["_isLinkedToWormhole"].is_boolean() &&
                      portal["_isLinkedToWormhole"].get<bool>();
    int64_t partner = RefId(portal, "_linkedPortal");
    // The wormhole flag only matters when no partner is set. A portal that names a partner is held
    // to the check of the link back, whatever the flag says.
    if (!partner) return toWormhole ? "" : "no partner portal, and not linked to the wormhole";
    int64_t partnerObject = scene.ObjectOf(partner);
    const vb::Json* other = scene.Component(partnerObject, "Portal");
    if (!other) return "#" + std::to_string(partner) + " is no portal";
    // Both sides are compared as objects, so a link may name the portal's object or its component.
    // If object 10 carries component 11, a partner whose link says 11 resolves to 10 and passes.
    if (scene.ObjectOf(RefId(*other, "_linkedPortal")) != objectId)
        return "its partner '" + scene.Name(partnerObject) + "' does not link back to it";
    return "";
}

// The campaigns' maps and the levels of their scenes: what the level controller, the levels and their
// mechanics look up while playing, so that a missing piece is named before anyone plays the level.
void CheckMaps(const std::string& dataDir, std::vector<std::string>& problems) {
    fs::path config = fs::path(dataDir) / "config";
    // A mechanic file without a LevelType stands for Basketball, the same default that a level
    // without LevelMechanicType gets further down. The two defaults must stay equal.
    std::set<std::string> mechanicTypes;
    for (auto& [name, doc] : Assets(config / "levelmechanics"))
        mechanicTypes.insert(doc.contains("LevelType") ? Str(doc, "LevelType") : std::string("Basketball"));
    // The walk goes into subfolders, so this holds the documents below config as well as those
    // directly in it.
    std::map<std::string, vb::Json> topConfigs = Assets(config);
    std::error_code ec;
    // The bonus screen's preview clips.
    for (auto& [name, campaign] : Assets(config / "campaigns")) {
        auto list = campaign.find("BonusList");
        if (list == campaign.end() || !list->is_array()) continue;
        for (size_t i = 0; i < list->size(); ++i) {
            const vb::Json& bonus = (*list)[i];
            std::string video = bonus.is_object() ? Str(bonus, "BonusVideo") : std::string();
            // A bonus entry without a clip name is accepted and has nothing to look up.
            if (video.empty()) continue;
            std::string where = (config / "campaigns" / (name + ".json")).string() + ": field 'BonusList[" +
                                std::to_string(i) + "].BonusVideo': ";
            std::string error;
            // An empty result means the name was refused as a path, and error then says why. Only
            // an accepted name is looked for on disk.
            std::string path = vb::DataPath::Join(dataDir, "video", video, ".mp4", &error);
            if (path.empty())
                problems.push_back(where + "clip " + error);
            else if (!fs::is_regular_file(path, ec))
                problems.push_back(where + "no clip \"" + video + ".mp4\" in video/");
        }
    }
    for (auto& [mapName, map] : Assets(config / "maps")) {
        std::string file = (config / "maps" / (mapName + ".json")).string();
        // A missing count, or one that is no integer, becomes 0 and then shows up as a mismatch as
        // soon as the map has keys or levels.
        int count = map.contains("LevelCount") && map["LevelCount"].is_number_integer() ? map["LevelCount"].get<int>() : 0;
        std::vector<std::string> keys;
        // An entry that is not a string still takes its place as empty text, so that the later
        // keys stay lined up with their levels.
        if (map.contains("LevelKeys") && map["LevelKeys"].is_array())
            for (const vb::Json& k : map["LevelKeys"]) keys.push_back(k.is_string() ? k.get<std::string>() : "");
        if (static_cast<int>(keys.size()) != count)
            problems.push_back(file + ": field 'LevelKeys': " + std::to_string(keys.size()) + " key(s) for 'LevelCount' " +
                               std::to_string(count));
        std::string sceneName = Str(map, "SceneName");
        fs::path scenePath = fs::path(dataDir) / "scenes" / (sceneName + ".json");
        if (sceneName.empty() || !fs::is_regular_file(scenePath, ec)) {
            problems.push_back(file + ": field 'SceneName': no scene file \"" + sceneName + ".json\"");
            // The remaining checks compare the map with its scene, so without one there is nothing
            // more to do for this map.
            continue;
        }
        vb::Json doc;
        std::string error;
        if (!vb::JsonFile::Read(scenePath.string(), doc, error)) continue;  // the scene check reports it
        // A scene that is no object of objects (a bare 42) is the scene check's to report, like any damage.
        auto objects = doc.is_object() ? doc.find("objects") : doc.end();
        if (!doc.is_object() || objects == doc.end() || !objects->is_array()) continue;
        MapScene scene(doc);
        std::string sceneFile = scenePath.string();
        // Gathered in order of object id, because the components are kept in a sorted map. With
        // objects written as 30 then 10, this holds 10, 30, and the pass over the file below
        // restores 30, 10.
        std::vector<std::pair<int64_t, const vb::Json*>> levels;
        for (auto& [id, comps] : scene.components)
            for (const vb::Json* c : comps)
                if (Str(*c, "type") == "Level") levels.emplace_back(id, c);
        // Scene order is play order; ids follow the file's order of objects.
        std::vector<std::pair<int64_t, const vb::Json*>> ordered;
        // The position in this list decides which entry of LevelKeys belongs to a level, so the
        // file's order matters here and not the ids.
        for (const vb::Json& o : *objects)
            for (auto& l : levels)
                if (l.first == RefId(o, "id")) ordered.push_back(l);
        if (static_cast<int>(ordered.size()) != count)
            problems.push_back(file + ": field 'LevelCount': " + std::to_string(count) + ", but " + sceneName +
                               " holds " + std::to_string(ordered.size()) + " level(s)");
        for (size_t i = 0; i < ordered.size(); ++i) {
            auto [levelId, lvl] = ordered[i];
            std::string where = sceneFile + ": object '" + scene.Name(levelId) + "': ";
            std::string key = Str(*lvl, "UniqueLevelKey");
            // The bound keeps a short key list from being read past its end. The missing keys are
            // already covered by the count message above.
            if (i < keys.size() && keys[i] != key)
                problems.push_back(file + ": field 'LevelKeys[" + std::to_string(i) + "]': \"" + keys[i] + "\", but level " +
                                   std::to_string(i + 1) + " of " + sceneName + " has the key \"" + key + "\"");
            // Only an absent field falls back to Basketball. One that is present but not a string
            // is looked up as an empty name.
            std::string type = HasField(*lvl, "LevelMechanicType") ? Str(*lvl, "LevelMechanicType") : "Basketball";
            if (!mechanicTypes.count(type))
                problems.push_back(where + "field 'LevelMechanicType': no mechanic configuration for \"" + type +
                                   "\" in config/levelmechanics");
            if (const vb::Json* tutorial = scene.Component(levelId, "TutorialLevel")) {
                std::string cfg = Str(*tutorial, "_tutorialLevelConfig");
                if (!topConfigs.count(cfg))
                    problems.push_back(where + "field '_tutorialLevelConfig': no configuration asset \"" + cfg + "\"");
            }
            // Every aim target the level's objects name, and the chain each one continues.
            for (auto& [objectId, comps] : scene.components) {
                // Limits the pass to the level's own object and what hangs below it, so the
                // messages can name the level the object belongs to.
                if (!scene.Inside(objectId, levelId)) continue;
                for (const vb::Json* c : comps) {
                    std::string ctype = Str(*c, "type");
                    std::string at = sceneFile + ": object '" + scene.Name(objectId) + "' (" + scene.Name(levelId) + "): ";
                    // Checks one reference to an aim target. An unset one is a problem only when
                    // required is true, but one that is set must lead to an object with a
                    // LevelTarget, whether it names the object or a component on it.
                    auto target = [&](const char* field, bool required) {
                        int64_t ref = RefId(*c, field);
                        if (!ref) {
                            if (required)
                                problems.push_back(at + ctype + " field '" + field + "': no target set");
                            return;
                        }
                        int64_t obj = scene.ObjectOf(ref);
                        if (!obj || !scene.Component(obj, "LevelTarget"))
                            problems.push_back(at + ctype + " field '" + field + "': #" + std::to_string(ref) +
                                               " is no object with a LevelTarget");
                    };
                    if (ctype == "PlayerStart") target("_levelTarget", true);
                    if (ctype == "LevelTarget") {
                        target("_nextTarget", false);
                        // A chain that comes back on itself never reaches the hoop.
                        std::set<int64_t> seen{objectId};
                        // Follows the chain from this target. With A to B and B back to A, the set
                        // starts with A, takes in B, and refuses A the second time, which reports
                        // the ring and stops. A target that names itself is caught on the first
                        // step. The walk is bound to end, since each step either adds a new object
                        // or breaks off.
                        int64_t next = scene.ObjectOf(RefId(*c, "_nextTarget"));
                        while (next) {
                            if (!seen.insert(next).second) {
                                problems.push_back(at + "LevelTarget field '_nextTarget': the chain of targets comes back to '" +
                                                   scene.Name(next) + "'");
                                break;
                            }
                            const vb::Json* t = scene.Component(next, "LevelTarget");
                            // An object without a LevelTarget ends the walk quietly, as the broken
                            // reference is a matter for the target check.
                            next = t ? scene.ObjectOf(RefId(*t, "_nextTarget")) : 0;
                        }
                    }
                    if (ctype == "VesselDetachVolume") target("_levelTarget", false);
                    if (ctype == "Portal")
                        if (std::string problem = PortalLinkProblem(scene, objectId, *c); !problem.empty())
                            problems.push_back(at + "Portal field '_linkedPortal': " + problem);
                    if (ctype == "Vessel" || ctype == "Cannon" || ctype == "Trampoline" || ctype == "Slide") {
                        // The aim target has to sit on the same object as the Vessel, Cannon or
                        // Slide. A Trampoline may go without one.
                        if (!scene.Component(objectId, "LevelTarget") && ctype != "Trampoline")
                            problems.push_back(at + ctype + ": no LevelTarget on its object");
                    }
                    if (ctype == "Vessel" && Str(*c, "_vesselConfig").empty())
                        problems.push_back(at + "Vessel field '_vesselConfig': no configuration set");
                    // Tests for an unset name again, so that an empty name gives only the message
                    // above and not also a missing file.
                    if (ctype == "Vessel" && !Str(*c, "_vesselConfig").empty() &&
                        !fs::is_regular_file(config / "vessels" / (Str(*c, "_vesselConfig") + ".json"), ec))
                        problems.push_back(at + "Vessel field '_vesselConfig': no configuration asset \"" +
                                           Str(*c, "_vesselConfig") + "\"");
                }
            }
        }
    }
}
}  // namespace

// The kit's default "level_data" is the main campaign's identity order (1,2,...,total): the maker's
// hub reads it whenever the remote configuration has no order of its own, so any other text would
// reorder or skip levels, and an empty one is an error at every start.
void CheckLevelData(const std::string& dataDir, std::vector<std::string>& problems) {
    const std::string settings = dataDir + "/config/Brightloop/BLRemoteConfigSettings.json";
    vb::Json doc, campaign;
    std::string error;
    if (!vb::JsonFile::Read(settings, doc, error) || !doc.is_object()) return;  // reported by the asset check
    // Without a readable campaign there is no order to compare with, so nothing is said here.
    if (!vb::JsonFile::Read(dataDir + "/config/campaigns/MainCampaign.json", campaign, error) || !campaign.is_object())
        return;
    int total = 0;
    if (auto maps = campaign.find("Maps"); maps != campaign.end() && maps->is_array())
        for (const auto& m : *maps) {
            vb::Json map;
            if (!m.is_string() || !vb::JsonFile::Read(dataDir + "/config/maps/" + m.get<std::string>() + ".json", map, error))
                continue;
            // Taking at least 0 keeps a negative count from cancelling the levels of other maps.
            if (auto count = map.find("LevelCount"); count != map.end() && count->is_number_integer())
                total += std::max(0, count->get<int>());
        }
    std::string identity;
    // Two maps with 3 and 2 levels give a total of 5 and the text "1,2,3,4,5". With no levels the
    // text is empty.
    for (int i = 1; i <= total; ++i) identity += (i > 1 ? "," : "") + std::to_string(i);
    const vb::Json* entry = nullptr;
    if (auto values = doc.find("CustomDefaultValues"); values != doc.end() && values->is_array())
        for (const auto& v : *values)
            if (v.is_object() && v.value("name", std::string()) == "level_data") entry = &v;
    if (!entry) {
        problems.push_back(settings + ": field 'CustomDefaultValues': no \"level_data\" default");
        return;
    }
    std::string value = entry->value("value", std::string());
    // Compared as plain text: "1, 2, 3" with spaces is reported even though its numbers are in
    // order.
    if (value != identity)
        problems.push_back(settings + ": field 'CustomDefaultValues' \"level_data\": \"" + value +
                           "\" is not the main campaign's order of its " + std::to_string(total) + " levels (\"" +
                           identity.substr(0, 40) + (identity.size() > 40 ? "..." : "") + "\")");
}

// Changes the data roots shared by the whole program and resets the engine before it returns, so
// it must not run beside a game in progress. The two early returns come before the log listener is
// added and leave nothing to undo.
std::vector<std::string> CheckData(const std::string& dataDir) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::exists(dataDir, ec)) return {dataDir + ": no such data folder"};
    if (!fs::is_directory(dataDir, ec)) return {dataDir + ": not a folder"};

    // Every error a load logs is a problem too (once, when nothing below reported it already).
    std::mutex mutex;
    std::vector<std::string> logged;
    // Added before the first load so that errors from there on are kept. The lock guards the list
    // in case a line is logged from another thread.
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        if (e.level != vb::LogLevel::Error) return;
        std::lock_guard lock(mutex);
        logged.push_back(e.text);
    });

    // Both roots must be set before the checks below, which ask the database and the scene manager
    // without passing them the folder.
    vb::AssetDatabase::SetDataRoot(dataDir);
    vb::SceneManager::SetDataRoot(dataDir);
    Add(problems, vb::AssetDatabase::CheckAll());

    // Scenes: those the build list names (a folder or a missing file in its place is a problem), then
    // every other file of the folder; prefabs.
    CheckBuildList(dataDir, problems);
    // Remembers the scenes reached through the build list, so that the pass over the folders does
    // not report them twice. Both passes build paths from the same root, which makes them compare
    // equal.
    std::set<fs::path> checked;
    std::vector<UsedTerm> terms;
    auto checkDocument = [&](const fs::path& file) {
        checked.insert(file);
        Add(problems, vb::SceneFile::Check(file.string()));
        vb::Json doc;
        std::string error;
        // This second read only collects the terms the document uses. If it fails, the error is
        // not added here.
        if (vb::JsonFile::Read(file.string(), doc, error)) UsedTerms::InDocument(doc, file.string(), terms);
    };
    for (int i = 0; i < vb::SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = vb::SceneManager::GetSceneNameByBuildIndex(i);
        fs::path file = fs::path(dataDir) / "scenes" / (name + ".json");
        // Only asks whether something is there. A folder in the file's place passes this test and
        // goes on to the scene check.
        if (!fs::exists(file, ec)) {
            problems.push_back(dataDir + "/scenes/build.json: field 'scenes[" + std::to_string(i) +
                               "]': no scene file \"" + name + ".json\"");
            continue;
        }
        checkDocument(file);
    }
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const fs::path& file : FilesIn(fs::path(dataDir) / folder, ".json")) {
            // The build list lies among the scenes but is not one, so it is left out.
            if (file.filename() == "build.json" || checked.count(file)) continue;
            // The search also returns folders whose names end in .json, and these cannot be read
            // as documents.
            if (fs::is_directory(file, ec)) {
                problems.push_back(file.string() + ": a folder, not a file");
                continue;
            }
            checkDocument(file);
        }
    }

    // Prefabs the configuration names.
    for (const auto& [where, name] : Pellow::ConfigCheck::NamedPrefabs()) {
        std::string error;
        std::string path = vb::DataPath::Join(dataDir, "prefabs", name, ".json", &error);
        if (path.empty())
            problems.push_back(where + ": prefab " + error);
        else if (!fs::is_regular_file(path, ec))
            problems.push_back(where + ": no prefab file \"" + name + ".json\"");
    }

    CheckMaps(dataDir, problems);
    CheckLevelData(dataDir, problems);

    fs::path titleData = fs::path(dataDir) / "titledata.json";
    // The title data is optional: no file means no problem.
    if (fs::exists(titleData, ec)) Add(problems, Pellow::LocalPellowTitleData::Check(titleData.string()));

    // Terms: every table, and every term the code, a scene or a prefab uses, in every language.
    std::map<std::string, std::set<std::string>> tables;
    Add(problems, vb::Localization::Check(fs::path(dataDir) / "localization", &tables));
    fs::path sourceRoot = fs::path(VB_SOURCE_DATA_DIR).parent_path();
    // Terms in the code can only be gathered where the source tree is present, and this header
    // serves as the sign of it. Elsewhere only terms from scenes and prefabs are looked up.
    if (fs::exists(sourceRoot / "engine/text/Localization.h", ec)) {
        auto inCode = UsedTerms::InCode(sourceRoot);
        // Put at the front so that a term used in both code and a scene is reported with its place
        // in the code.
        terms.insert(terms.begin(), inCode.begin(), inCode.end());
    }
    for (auto& [code, table] : tables) {
        std::set<std::string> reported;
        // The set lets each missing term through once per language. A term used in three scenes
        // and absent from two tables gives two problems, each naming the first use.
        for (const UsedTerm& t : terms)
            if (!table.count(t.term) && reported.insert(t.term).second)
                problems.push_back(dataDir + "/localization/" + code + ".json: no text for the term \"" + t.term +
                                   "\" (used by " + t.where + ")");
    }

    // Sounds: the bank, then every sound file; animation clips; fonts.
    Add(problems, vb::SoundManager::Check(dataDir + "/sounds/sounds.json"));
    // The WAV and font readers log their own errors, which are counted below. The WAV reader plays
    // what is left of a file cut short, so each file is also read whole against its header.
    for (const fs::path& wav : FilesIn(fs::path(dataDir) / "sounds", ".wav")) {
        std::string bytes, error;
        if (!vb::JsonFile::ReadText(wav.string(), bytes, error)) {
            problems.push_back(error);
            continue;
        }
        std::string problem = vb::WavFile::Problem(bytes);
        if (!problem.empty()) {
            problems.push_back(wav.string() + ": " + problem);
            // A file already found damaged is not loaded as well, which would only add a second
            // complaint about it.
            continue;
        }
        // The result is not used. The load is made for the errors it may log, which the listener
        // picks up.
        vb::AudioClip::LoadWav(wav.string());
    }
    // Clips: each one's header and first frame, decoded as the bonus screen does.
    for (const fs::path& clip : FilesIn(fs::path(dataDir) / "video", ".mp4")) {
        // The player is a component and needs an object to sit on. Each clip gets its own,
        // destroyed before the next.
        vb::GameObject* holder = vb::GameObject::Create("(clip check)");
        auto* player = holder->AddComponent<vb::VideoPlayer>();
        player->SetTimingOnly(false);
        player->SetLooping(false);
        player->SetPath(clip.string());
        // Play is called once, here. If it succeeds but leaves no frame decoded, the picture data
        // is at fault. If it fails, the second branch reports that the clip cannot be played at
        // all.
        if (player->Play() && player->framesDecoded() == 0)
            problems.push_back(clip.string() + ": no frame of the clip decodes");
        else if (!player->isPlaying() && player->framesDecoded() == 0)
            problems.push_back(clip.string() + ": the clip cannot be played");
        player->Stop();
        vb::DestroyImmediate(holder);
    }
    for (const fs::path& clip : FilesIn(fs::path(dataDir) / "anim", ".json")) {
        vb::Json doc;
        std::string error;
        if (!vb::JsonFile::Read(clip.string(), doc, error)) {
            problems.push_back(error);
            continue;
        }
        if (!vb::AnimationClip::FromJson(doc, clip.stem().string(), clip.string(), &error)) problems.push_back(error);
    }
    for (const fs::path& font : FilesIn(fs::path(dataDir) / "fonts", ".ttf")) vb::Font::Load(font.string(), 16);

    // Reset while the listener is still attached, so that errors logged during the reset are
    // counted too.
    vb::Engine::Reset();
    vb::Log::RemoveListener(listener);
    std::lock_guard lock(mutex);
    for (const std::string& line : logged) {
        // Either text may contain the other, since a log line can wrap a problem in more words or
        // give just a part of it. Lines added here join the comparison, so an error logged twice
        // is listed once.
        bool known = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return line.find(p) != std::string::npos || p.find(line) != std::string::npos;
        });
        if (!known) problems.push_back(line);
    }
    return problems;
}

}  // namespace Velbrook
