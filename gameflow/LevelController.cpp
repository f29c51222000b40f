#include "gameflow/LevelController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/CampaignService.h"

namespace Pellow {

VB_COMPONENT(LevelController);

using ServiceLocator::Service;

void LevelController::Awake() { Service<LevelController>::Register(this); }

void LevelController::OnDestroy() { Service<LevelController>::Unregister(this, true); }

std::string LevelController::CurrentMapSceneName() const {
    if (!_activeCampaign || _activeCampaign->Maps.empty()) return {};
    int level = 1;
    if (auto* campaigns = Service<CampaignService>::Get())
        level = std::max(1, campaigns->GetCampaignProgress(_activeCampaign).CurrentLevel);
    // Levels are numbered across the campaign's maps in play order; a looping campaign starts over.
    int total = _activeCampaign->TotalLevels();
    if (total > 0) level = (level - 1) % total + 1;
    for (MapConfig* map : _activeCampaign->Maps) {
        if (!map) continue;
        if (level <= map->LevelCount) return map->SceneName;
        level -= map->LevelCount;
    }
    return _activeCampaign->Maps.front() ? _activeCampaign->Maps.front()->SceneName : std::string();
}

void LevelController::Initiate() {
    _currentMapScene = CurrentMapSceneName();
    if (_currentMapScene.empty() || !vb::SceneManager::CanLoad(_currentMapScene)) {
        // The maps arrive with the level content; until then the start-up ends without one.
        vb::Log::Warning("[LevelController] Map scene '" + _currentMapScene + "' is not in the build; no map loaded");
        return;
    }
    _mapLoad = vb::SceneManager::LoadSceneAsync(_currentMapScene);
    _isLoading = true;
    _loadingProgress = 0;
    OnLoadStart.Invoke();
}

void LevelController::Update() {
    if (!_isLoading || !_mapLoad) return;
    _loadingProgress = std::min(1.0f, _mapLoad->progress() / 0.9f);
    if (_mapLoad->isDone()) {
        _isLoading = false;
        _loadingProgress = 1;
        _mapLoad.reset();
        OnLoadEnd.Invoke();
    }
}

}  // namespace Pellow
