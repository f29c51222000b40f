#include "foundation/restart/RestartSceneService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "liveops/AnalyticsService.h"

namespace Pellow {

VB_COMPONENT(RestartSceneService);

using ServiceLocator::Service;

namespace {
constexpr const char* kLoadingSceneName = "LoadingScreen";
}

void RestartSceneService::Awake() {
    if (!Service<RestartSceneService>::Exists()) Service<RestartSceneService>::Register(this);
}

void RestartSceneService::OnDestroy() { Service<RestartSceneService>::Unregister(this, true); }

void RestartSceneService::Update() {
    if (vb::SceneManager::sceneCount() == 1 && !_reloading) {
        _reloading = true;
        vb::StartRoutine(this, ReloadGame());
    }
}

vb::Routine RestartSceneService::ReloadGame() {
    if (_reloadGameReason == ReloadGameReason::SwitchABTest) {
        // A new cohort starts the player over: only the cohort survives.
        std::string cohort = vb::StoredSettings::GetString(AnalyticsService::cActiveABGroupKey);
        vb::StoredSettings::DeleteAll();
        vb::StoredSettings::SetString(AnalyticsService::cHaveSetABGroupKey, "true");
        vb::StoredSettings::SetString(AnalyticsService::cActiveABGroupKey, cohort);
        vb::StoredSettings::SetString(AnalyticsService::cSetABOptionsKey, "true");
        // The developer options panel that offered the switch closes with the game it belonged to.
        if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Get()) panel->Hide();
    }
    // A tutorial may have stopped time; the restart leaves that game behind, and must not stall on it.
    vb::Time::SetTimeScale(1.0f);
    co_await vb::WaitForSecondsRealtime(cReloadDelaySeconds);

    auto load = vb::SceneManager::LoadSceneAsync(kLoadingSceneName);
    while (load && !load->isDone()) co_await vb::WaitForNextFrame();
    while (!Service<LoadingController>::Exists()) co_await vb::WaitForNextFrame();

    _loadingController = Service<LoadingController>::Get();
    _loadingController->SetReloadReason(_reloadGameReason);
    vb::Log::Info("Game restart reason: " + vb::EnumToString(_reloadGameReason));

    vb::SceneManager::UnloadSceneAsync(LoadingController::cRestartSceneName);
    _reloading = false;
}

}  // namespace Pellow
