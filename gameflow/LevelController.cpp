/*
 * Resolves the active campaign's progress into a map scene and a level in it. A 1-based level
 * becomes a 0-based index, goes through the level order in the main campaign, is wrapped by the
 * playable total and is split into a map and an offset. LoadMap then loads and initiates the
 * scene, and the map activates the level. One campaign map is held at a time, so switching maps
 * unloads first and LoadMap refuses while _activeMap is set. The override map and level sit beside
 * this and take precedence in ActiveMap and ActiveLevel.
 */
#include "gameflow/LevelController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/CampaignService.h"
#include "gameflow/Level.h"
#include "gameflow/Map.h"
#include "kit/ingameads/BLAdverty.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MP_MurrowObject.h"
#include "rendering/cameras/ICameraLevel.h"

namespace Pellow {

VB_COMPONENT(LevelController);

using ServiceLocator::Service;

namespace {
CampaignsConfig* Campaigns() { return ConfigFinder::Instance()->CampaignsConfig(); }
}  // namespace

void LevelController::Awake() {
    Service<LevelController>::Register(this);
    // Copied once, so a later change of the analytics value reaches this controller only through
    // SetShowWormhole.
    _showWormhole = AnalyticsService::ABTestShowWormhole;
    // The cameras follow whichever level is active.
    ICameraLevel::SetProvider([]() -> ICameraLevel* {
        LevelController* levels = Service<LevelController>::Get();
        return levels ? levels->ActiveLevel() : nullptr;
    });
    // Until the remote level order arrives, every main-campaign slot plays its own level.
    std::vector<int> identity;
    if (CampaignsConfig* campaigns = Campaigns(); campaigns && campaigns->MainCampaign)
        for (int i = 1; i <= campaigns->MainCampaign->TotalLevels(); ++i) identity.push_back(i);
    SetLevelOrder(identity);
}

void LevelController::OnDestroy() {
    // Checked before Unregister, while the service can still name this controller. If another
    // controller has taken over the registration, the camera provider stays in place for it.
    if (Service<LevelController>::Get() == this) ICameraLevel::SetProvider(nullptr);
    Service<LevelController>::Unregister(this, true);
}

// Position gives the slot and value gives the level played there: {7, 3} becomes slot 1 playing
// level 7 and slot 2 playing level 3. Any earlier order is dropped.
void LevelController::SetLevelOrder(const std::vector<int>& levelNumbers) {
    _levelInfos.clear();
    for (size_t i = 0; i < levelNumbers.size(); ++i)
        _levelInfos.push_back({static_cast<int>(i) + 1, levelNumbers[i]});
}

const std::vector<LevelInfo>& LevelController::LevelOrder() const {
    // The maker's hub holds the remote level order; without one (tests of the flow alone) the order
    // set here applies.
    if (MP_MurrowObject* hub = MP_MurrowObject::instance(); hub && !hub->levelInfos().empty()) return hub->levelInfos();
    return _levelInfos;
}

// ---- numbering ----

bool LevelController::IsMainCampaign() const {
    CampaignsConfig* campaigns = Campaigns();
    return _activeCampaign && campaigns && _activeCampaign == campaigns->MainCampaign;
}

// Uses the service cached by Initiate, or looks it up when there is none. Without a service the
// result is 0, so callers that subtract 1 can end up with index -1.
int LevelController::CurrentLevel() const {
    CampaignService* campaigns = _campaignService ? _campaignService.get() : Service<CampaignService>::Get();
    return campaigns ? campaigns->GetActiveCampaignProgress() : 0;
}

// A bonus campaign plays all slots whatever the flag. Otherwise a map of 10 slots counts 10 with
// the wormhole and 9 without it, and a null map counts 0.
int LevelController::LevelsInMap(const MapConfig* map) const {
    if (!map) return 0;
    if (_activeCampaign && _activeCampaign->IsBonusCampaign) return map->LevelCount;
    // Without the wormhole the last slot of a map (its wormhole level) is skipped, but a map keeps one.
    return std::max(map->LevelCount + (_showWormhole ? 1 : 0) - 1, 1);
}

int LevelController::TotalLevelsInActiveCampaign() const {
    // The sum of the per-map counts, so that every map stays reachable whatever its slot count.
    int total = 0;
    if (_activeCampaign)
        for (const MapConfig* map : _activeCampaign->Maps) total += LevelsInMap(map);
    return total;
}

// Adds up the maps in front of this one: with two 10-slot maps and no wormhole, the second starts
// at index 9. An unlisted map also gives 0, the first map's value, so only the log tells them
// apart.
int LevelController::MapFirstLevelIndex(const MapConfig* map) const {
    int first = 0;
    if (_activeCampaign)
        for (const MapConfig* m : _activeCampaign->Maps) {
            if (m == map) return first;
            first += LevelsInMap(m);
        }
    vb::Log::Error("Trying to locate first level index for map not in the level config maps list");
    return 0;
}

// Wraps a 0-based index into one pass of the campaign: with 18 playable levels, 40 gives looped 2
// and index 4. The bound is inclusive. An index outside it is logged and clamped, not refused, so
// -1 becomes 0.
int LevelController::IndexedLevel(int level, int bound) const {
    int total = TotalLevelsInActiveCampaign();
    // A campaign without levels does not loop (and must not divide by zero).
    int looped = total > 0 ? level / total : 0;
    int index = level - looped * total;
    if (index >= 0 && index <= bound) return index;
    vb::Log::Error("Level " + std::to_string(level) + ", indexed to " + std::to_string(index) + " is incorrect!");
    vb::Log::Error("looped = " + std::to_string(looped));
    return std::clamp(index, 0, std::max(bound, 0));
}

MapConfig* LevelController::MapConfigFromLevel(int level) const {
    if (!_activeCampaign) return nullptr;
    int index = IndexedLevel(level, TotalLevelsInActiveCampaign());
    int first = 0;
    // Keeps a running start per map: with counts 9 and 9, index 9 fails 9 < 9, then passes 9 < 18
    // and picks the second map. A null entry counts 0 levels and so is never picked.
    for (MapConfig* map : _activeCampaign->Maps) {
        int n = LevelsInMap(map);
        if (index < first + n) return map;
        first += n;
    }
    return nullptr;
}

// Wraps by the campaign total, not the map's size, because LoadLevel and SwitchTo subtract the
// map's first index from an unwrapped campaign index. With two maps of 9, index 28 wraps to 10 and
// picks the second map; the offset 28 - 9 = 19 then wraps to 1 here.
int LevelController::GetLevel(const Map* map, int level) const {
    return IndexedLevel(level, map ? map->LevelsInMap() : 0);
}

// An unlisted map silently gives zone 0, whereas IndexForMap logs it.
int LevelController::ZoneIndexFromConfig(const MapConfig* map) const {
    if (!_activeCampaign) return 0;
    auto& maps = _activeCampaign->Maps;
    auto it = std::find(maps.begin(), maps.end(), map);
    return it == maps.end() ? 0 : static_cast<int>(it - maps.begin());
}

// The result is a 1-based level number, hence the start at 1. With two 10-slot maps and no
// wormhole, zone 1 starts at level 10; a zone past the last map stops at the end of the list,
// giving 19.
int LevelController::GetFirstLevelForZone(int zone) const {
    int level = 1;
    if (!_activeCampaign) return level;
    auto& maps = _activeCampaign->Maps;
    for (int i = 0; i < zone && i < static_cast<int>(maps.size()); ++i)
        if (maps[i]) level += _showWormhole ? maps[i]->LevelCount : std::max(maps[i]->LevelCount - 1, 1);
    return level;
}

int LevelController::PlaythroughCount(int level) const {
    // Level L (1-based) lies in loop (L - 1) / T: the divisor is the playable total itself.
    int total = TotalLevelsInActiveCampaign();
    // With 18 playable levels, level 18 gives 17 / 18 = 0 and level 19 gives 1. An empty campaign
    // or a level below 1 counts as no playthrough.
    return total > 0 && level > 0 ? (level - 1) / total : 0;
}

// Zones keep counting up across playthroughs. With two maps of 9, level 28 is index 27, which
// wraps to 9 in the second map: zone 1, plus 2 maps for one finished loop, makes 3.
int LevelController::ZoneIndexFromLevel(int level) const {
    if (!_activeCampaign) return 0;
    int zone = 0;
    if (MapConfig* map = MapConfigFromLevel(level - 1)) zone = ZoneIndexFromConfig(map);
    return zone + static_cast<int>(_activeCampaign->Maps.size()) * PlaythroughCount(level);
}

int LevelController::IndexForMap(const MapConfig* map) const {
    if (_activeCampaign) {
        auto& maps = _activeCampaign->Maps;
        auto it = std::find(maps.begin(), maps.end(), map);
        if (it != maps.end()) return static_cast<int>(it - maps.begin());
    }
    vb::Log::Error("Trying to locate index for map not in the level config maps list");
    return 0;
}

// The order stores 1-based numbers, so a first entry with levelNumber 7 turns index 0 into 6.
// Outside the main campaign or the order's range the index passes through unchanged.
int LevelController::RemappedIndex(int index) const {
    if (IsMainCampaign() && index >= 0 && index < static_cast<int>(LevelOrder().size()))
        return LevelOrder()[index].levelNumber - 1;
    return index;
}

// ---- loading ----

Map* LevelController::ActiveMap() const { return _overrideMap ? _overrideMap.get() : _activeMap.get(); }

// The override level wins even without an override map, since LoadLevelOverride accepts a null
// map.
Level* LevelController::ActiveLevel() const {
    if (_overrideLevel) return _overrideLevel.get();
    return _activeMap ? _activeMap->ActiveLevel() : nullptr;
}

void LevelController::TestCamera() {
    vb::Camera* camera = mainCamera ? mainCamera.get() : vb::Camera::main();
    if (Brightloop::BLAdverty* adverty = Brightloop::BLAdverty::Existing()) adverty->SetCamera(camera);
}

// _isLoading is cleared before the event, so listeners see the load as over. The progress is reset
// after it, so they can still read the last value.
void LevelController::EndLoad() {
    _isLoading = false;
    TestCamera();
    OnLoadEnd.Invoke();
    _loadingProgress = 0;
}

void LevelController::FailLoad(const std::string& message) {
    // Whoever waits for the load (the start-up's loading screen) must hear that it is over.
    vb::Log::Error(message);
    // State is reset before both events, so no listener sees a load in progress. The reason goes
    // out first, so a waiter already has it when OnLoadEnd arrives.
    _isLoading = false;
    _loadingProgress = 0;
    OnLoadFailed.Invoke(message);
    OnLoadEnd.Invoke();
}

void LevelController::Initiate() {
    _campaignService = Service<CampaignService>::Get();
    vb::Log::Info(" > Initiating loading of campaign: " + (_activeCampaign ? _activeCampaign->name() : std::string()));
    if (!_activeCampaign || _activeCampaign->Maps.empty()) {
        FailLoad("Cannot load maps as none are defined!");
        return;
    }
    vb::Log::Info(std::string("Show wormhole : ") + (_showWormhole ? "True" : "False"));
    vb::Log::Info(std::to_string(TotalLevelsInActiveCampaign()) + " Total levels in campaign");
    int index = CurrentLevel() - 1;
    if (IsMainCampaign()) {
        // An index outside the order is not remapped but still loads; MapConfigFromLevel wraps or
        // clamps it.
        if (index >= 0 && index < static_cast<int>(LevelOrder().size())) {
            index = RemappedIndex(index);
            vb::Log::Info("Dorin level complete " + std::to_string(index));
        } else {
            vb::Log::Error("Level index " + std::to_string(index) + " out of range for levelInfos");
        }
    }
    LoadLevel(index);
}

// Starts the routine without waiting for it; the outcome arrives through the load events. A null
// map is still passed on, so that LoadMap reports the failure.
void LevelController::LoadLevel(int index) {
    MapConfig* map = MapConfigFromLevel(index);
    vb::StartRoutine(this, LoadMap(map, map ? index - MapFirstLevelIndex(map) : 0));
}

// The refusals come before OnLoadStart, so a listener can receive OnLoadFailed and OnLoadEnd
// without a preceding start.
vb::Routine LevelController::LoadMap(MapConfig* map, int levelInMap) {
    _loadingProgress = 0;
    if (!map) {
        FailLoad("Cannot load map as MapConfig is null");
        co_return;
    }
    vb::Log::Info("Loading map '" + map->Name + "..'");
    if (_activeMap) {
        FailLoad("A map is allready active, unload a map before loading a new one!");
        co_return;
    }
    if (vb::Scene* scene = vb::SceneManager::GetSceneByName(map->SceneName); scene && scene->isLoaded()) {
        FailLoad("Allready loaded scene '" + map->SceneName + "'");
        co_return;
    }
    _isLoading = true;
    OnLoadStart.Invoke();
    co_await vb::WaitForNextFrame();

    // This flag lives in the routine's own frame, which survives the await, so LoadMapRoutine can
    // write to it through the reference.
    bool loaded = false;
    co_await LoadMapRoutine(map, loaded);
    Map* found = loaded ? InitiateMap(map) : nullptr;
    if (!found) {
        FailLoad("Unsuccessfull loading map '" + map->Name + "..'");
        co_return;
    }
    vb::Log::Info("Successfully loaded map '" + map->Name + "..'");
    // Must be set before ActivateLevelInMap, which reads _activeMap and activates nothing without
    // it.
    _activeMap = found;
    if (levelInMap >= 0) co_await ActivateLevelInMap(levelInMap);
    EndLoad();
}

vb::Routine LevelController::LoadMapRoutine(MapConfig* map, bool& done) {
    std::shared_ptr<vb::AsyncOperation> load =
        vb::SceneManager::CanLoad(map->SceneName) ? vb::SceneManager::LoadSceneAsync(map->SceneName) : nullptr;
    if (!load) {
        vb::Log::Error("Issue loading map " + map->SceneName);
        co_return;
    }
    while (!load->isDone()) {
        // Scaled so that a reported 0.9 reads as full: 0.45 gives 0.5, and anything higher than
        // 0.9 is capped at 1.
        _loadingProgress = std::min(1.0f, load->progress() / 0.9f);
        co_await vb::WaitForNextFrame();
    }
    done = true;
}

Map* LevelController::InitiateMap(MapConfig* map) {
    const std::string sceneName = map ? map->SceneName : std::string();
    vb::Scene* scene = vb::SceneManager::GetSceneByName(sceneName);
    if (!scene || !scene->isLoaded()) {
        vb::Log::Error("Trying to initiate scene '" + sceneName + "' before its loaded!");
        return nullptr;
    }
    std::vector<vb::GameObject*> roots = scene->GetRootGameObjects();
    if (roots.empty()) {
        vb::Log::Error("No objects found in scene '" + sceneName + "'");
        return nullptr;
    }
    // The main scene brings the camera and the light; a map's own (left from editing) would compete.
    vb::GameObject* camera = nullptr;
    vb::GameObject* light = nullptr;
    Map* found = nullptr;
    // Candidates are only noted here and destroyed after the loop, so the list holds no destroyed
    // root while it is walked. Components are looked for on the roots themselves, and the last
    // match wins.
    for (vb::GameObject* root : roots) {
        if (root->GetComponent<vb::Camera>()) camera = root;
        if (root->GetComponent<vb::Light>()) light = root;
        if (Map* m = root->GetComponent<Map>()) found = m;
    }
    if (camera) vb::DestroyImmediate(camera);
    // One root may carry both camera and light; the comparison keeps it from being destroyed
    // twice.
    if (light && light != camera) vb::DestroyImmediate(light);
    if (!found) {
        vb::Log::Error("Could not locate map component in '" + sceneName + "' scene root");
        return nullptr;
    }
    found->Initiate();
    return found;
}

vb::Routine LevelController::UnloadActiveMap() {
    if (Map* map = _activeMap.get()) {
        // The name is copied before the unload, because the map goes away with its scene.
        std::string sceneName = map->gameObject()->scene() ? map->gameObject()->scene()->name() : std::string();
        if (auto unload = vb::SceneManager::UnloadSceneAsync(sceneName))
            while (!unload->isDone()) co_await vb::WaitForNextFrame();
    }
    // Cleared even when there was no unload to wait for; otherwise LoadMap would refuse the next
    // map.
    _activeMap = nullptr;
}

vb::Routine LevelController::LoadNewMapRoutine(MapConfig* map) {
    co_await UnloadActiveMap();
    co_await LoadMap(map, 0);
}

vb::Routine LevelController::SetActiveLevel() { co_await SetLevel(CurrentLevel() - 1); }

// Expects an index that is already remapped. A level in the loaded map is switched without load
// events. An unresolved map also takes the first branch, so the active map is unloaded before
// LoadMap reports the failure.
vb::Routine LevelController::SwitchTo(int index) {
    MapConfig* map = MapConfigFromLevel(index);
    int inMap = map ? index - MapFirstLevelIndex(map) : 0;
    // Without a loaded map (a failed load) the switch loads the level's map afresh.
    if (!_activeMap || _activeMap->MapConfig() != map) {
        co_await UnloadActiveMap();
        co_await LoadMap(map, inMap);
    } else {
        co_await ActivateLevelInMap(inMap);
    }
}

vb::Routine LevelController::SetLevel(int index) {
    if (IsMainCampaign() && index >= 0 && index < static_cast<int>(LevelOrder().size()))
        co_await SwitchTo(RemappedIndex(index));
    else
        co_await LoadLevelNext(index);
    // Runs after either kind of switch, and is skipped when a failed load left no map.
    if (_activeMap) _activeMap->OnReset();
}

vb::Routine LevelController::LoadLevelNext(int index) { co_await SwitchTo(index); }

vb::Routine LevelController::ActivateLevelInMap(int levelInMap) {
    Map* map = _activeMap.get();
    int level = GetLevel(map, levelInMap);
    vb::Log::Info("Setting new level to " + std::to_string(level) + "(" + std::to_string(levelInMap) +")..");
    _levelTime = vb::StoredSettings::GetFloat(cShootTimeFunnelKey, 0.0f) + vb::Time::time();
    vb::StoredSettings::SetFloat(cShootTimeFunnelKey, _levelTime);
    if (levelInMap >= 10 && levelInMap <= 150 && levelInMap % 10 == 0)
        OnShootMilestone.Invoke(levelInMap, _levelTime);
    if (!map) co_return;
    co_await map->ActivateLevel(level);
    // Recorded after the await, so MapLevelIndex still gives the earlier level while the new one
    // is activating.
    _mapLevelIndex = level;
}

// A null level leaves earlier overrides untouched. A null map is accepted, and ActiveMap then
// keeps returning the campaign's map.
void LevelController::LoadLevelOverride(Map* map, Level* level) {
    if (!level) {
        vb::Log::Error("Level passed into LoadLevelOverride is null");
        return;
    }
    _overrideMap = map;
    if (map) {
        map->gameObject()->SetActive(true);
        map->Initiate();
    }
    _overrideLevel = level;
}

vb::Routine LevelController::SetActiveLevelOverride() {
    Map* map = _overrideMap.get();
    if (!map) co_return;
    co_await map->ActivateLevel(0);
    // Read again after the await, because ClearOverrides may have run in the meantime.
    if (_overrideMap) _overrideMap->OnReset();
}

// Drops the references only: the override map's object stays as it is, while ActiveMap and
// ActiveLevel fall back to the campaign.
void LevelController::ClearOverrides() {
    _overrideMap = nullptr;
    _overrideLevel = nullptr;
}

}  // namespace Pellow
