#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"

namespace Pellow {

class CampaignLevelsConfig;

// Loads the map of the current level. Registered as a service while it lives.
class LevelController : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    CampaignLevelsConfig* ActiveCampaign() const { return _activeCampaign; }
    void SetActiveCampaign(CampaignLevelsConfig* campaign) { _activeCampaign = campaign; }

    // Starts loading the map scene of the active campaign's current level.
    void Initiate();
    bool IsLoading() const { return _isLoading; }
    // 0..1 while a map loads.
    float LoadingProgress() const { return _loadingProgress; }
    const std::string& currentMapScene() const { return _currentMapScene; }

    vb::Event<> OnLoadStart;
    vb::Event<> OnLoadEnd;

private:
    std::string CurrentMapSceneName() const;

    CampaignLevelsConfig* _activeCampaign = nullptr;
    std::shared_ptr<vb::AsyncOperation> _mapLoad;
    std::string _currentMapScene;
    bool _isLoading = false;
    float _loadingProgress = 0;
};

}  // namespace Pellow
