#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace vb {
class Camera;
}

namespace Pellow {

class CampaignLevelsConfig;
class CampaignService;
class Level;
class Map;
class MapConfig;

// A main-campaign level slot and the level number the remote level order puts there (both 1-based).
struct LevelInfo {
    int levelIndex = 1;
    int levelNumber = 1;
};

// Turns the campaign's current level into a map scene and a level inside it: loads and unloads the map
// scenes additively, initiates the map of a loaded scene and activates its levels. Also holds the
// override map and level played outside the campaign. Registered as a service while it lives.
class LevelController : public vb::Component {
public:
    static constexpr const char* cShootTimeFunnelKey = "ShootTimeFunnel";

    void Awake() override;
    void OnDestroy() override;

    CampaignLevelsConfig* ActiveCampaign() const { return _activeCampaign; }
    void SetActiveCampaign(CampaignLevelsConfig* campaign) { _activeCampaign = campaign; }
    // The player's flag for showing the wormhole: with it every map plays all its slots.
    bool ShowWormhole() const { return _showWormhole; }
    void SetShowWormhole(bool show) { _showWormhole = show; }
    // The remote level order of the main campaign; by default every slot plays its own level.
    const std::vector<LevelInfo>& LevelInfos() const { return LevelOrder(); }
    // The order used where no maker's hub holds one.
    void SetLevelOrder(const std::vector<int>& levelNumbers);
    // The main campaign's order: the hub's `levelData` when there is a hub.
    const std::vector<LevelInfo>& LevelOrder() const;

    // The camera that plays the levels, for the in-game advertisement kit (nothing: the main camera).
    vb::Ref<vb::Camera> mainCamera;
    // Hands that camera to the in-game advertisement network that measures visibility with it.
    void TestCamera();

    // Start-up: loads the map and level of the current level.
    void Initiate();
    bool IsLoading() const { return _isLoading; }
    // 0..1 while a map loads.
    float LoadingProgress() const { return _loadingProgress; }
    float LevelTime() const { return _levelTime; }
    int MapLevelIndex() const { return _mapLevelIndex; }

    // Starts loading the map of a campaign level index (0-based), activating the level in it.
    void LoadLevel(int index);
    // Switches to the current level of the active campaign.
    vb::Routine SetActiveLevel();
    // Switches to a campaign level index, loading another map when needed.
    vb::Routine SetLevel(int index);
    // The same without the main-campaign remap.
    vb::Routine LoadLevelNext(int index);
    vb::Routine ActivateLevelInMap(int levelInMap);
    // Loads a map scene and activates its level `levelInMap` (none when negative).
    vb::Routine LoadMap(MapConfig* map, int levelInMap);
    vb::Routine UnloadActiveMap();
    vb::Routine LoadNewMapRoutine(MapConfig* map);
    // The Map of a loaded scene, initiated; nothing when the scene has none.
    Map* InitiateMap(MapConfig* map);

    void LoadLevelOverride(Map* map, Level* level);
    vb::Routine SetActiveLevelOverride();
    void ClearOverrides();

    Map* ActiveMap() const;
    Map* LoadedMap() const { return _activeMap.get(); }
    Level* ActiveLevel() const;
    Map* OverrideMap() const { return _overrideMap.get(); }
    Level* OverrideLevel() const { return _overrideLevel.get(); }

    // Level numbering of the active campaign.
    int CurrentLevel() const;
    int LevelsInMap(const MapConfig* map) const;
    int TotalLevelsInActiveCampaign() const;
    int MapFirstLevelIndex(const MapConfig* map) const;
    int IndexedLevel(int level, int bound) const;
    MapConfig* MapConfigFromLevel(int level) const;
    int GetLevel(const Map* map, int level) const;
    int ZoneIndexFromConfig(const MapConfig* map) const;
    int GetFirstLevelForZone(int zone) const;
    int GetFirstLevelForZone(const MapConfig* map) const { return GetFirstLevelForZone(ZoneIndexFromConfig(map)); }
    int ZoneIndexFromLevel(int level) const;
    int IndexForMap(const MapConfig* map) const;
    // Times the campaign has been played through before the given (1-based) level.
    int PlaythroughCount(int level) const;
    int PlaythroughCount() const { return PlaythroughCount(CurrentLevel()); }
    // A campaign level index after the main campaign's remote level order.
    int RemappedIndex(int index) const;

    vb::Event<> OnLoadStart;
    vb::Event<> OnLoadEnd;
    // A map load gave up; the text says why. OnLoadEnd follows.
    vb::Event<const std::string&> OnLoadFailed;
    // The funnel event "Shoot" at in-map levels 10, 20, ... 150: (level, LevelTime) for the analytics.
    vb::Event<int, float> OnShootMilestone;

private:
    bool IsMainCampaign() const;
    void EndLoad();
    void FailLoad(const std::string& message);
    vb::Routine LoadMapRoutine(MapConfig* map, bool& done);
    vb::Routine SwitchTo(int index);

    float _levelTime = 0;
    bool _isLoading = true;
    CampaignLevelsConfig* _activeCampaign = nullptr;
    int _mapLevelIndex = 0;
    bool _showWormhole = false;
    std::vector<LevelInfo> _levelInfos;
    vb::Ref<Map> _activeMap;
    vb::Ref<Map> _overrideMap;
    vb::Ref<Level> _overrideLevel;
    float _loadingProgress = 0;
    vb::Ref<CampaignService> _campaignService;
};

}  // namespace Pellow
