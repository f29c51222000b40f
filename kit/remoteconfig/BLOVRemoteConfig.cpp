/*
 * Starts the remote configuration and chooses where its variables come from. OnStart applies the
 * cached values; later the manager's Initialization event leads to a single fetch, from the QA
 * console or from the backend. Both sources leave their text in _responseInfo for OnFetchedData to
 * process.
 */
#include "kit/remoteconfig/BLOVRemoteConfig.h"

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/qa/BLQAModeConsole.h"
#include "kit/remoteconfig/Cache.h"

namespace Brightloop {

VB_COMPONENT(BLOVRemoteConfig);

BLModule* BLOVRemoteConfig::Parent() const { return BLRemoteConfigManager::Instance(); }

void BLOVRemoteConfig::InitializeCallbacks() {
    BLRemoteConfigManager* manager = BLRemoteConfigManager::Instance();
    _manager = manager;
    _managerSubscription = manager->Callbacks().Initialization.Subscribe(this, [this] { Initialize(); });
}

void BLOVRemoteConfig::ClearInitialization() {
    // The manager may be gone by now; the reference is then empty and there is nothing to leave.
    if (auto* manager = dynamic_cast<BLRemoteConfigManager*>(_manager.get()))
        manager->Callbacks().Initialization.Unsubscribe(_managerSubscription);
    _managerSubscription = 0;
}

void BLOVRemoteConfig::OnStart() {
    // Comes first: the two calls below read the cache and the test list it fills.
    GetCache();
    UpdateRemoteConfigValues();
    SaveCurrentAbTests();
}

void BLOVRemoteConfig::InitializeModule() {
    if (_isInit) return;  // ends at the watchdog, with failure
    BLCore* core = BLCore::HasInstance() ? BLCore::Instance() : nullptr;
    // Settled before the fetch, because joining a test meant for new users depends on it. Without
    // a core the flag stays as it is.
    if (core && core->GetCurrentSessionNumber() != 1) isNewUser = false;
    Cache::Initialize();
    _isInit = true;
    FetchData(nullptr);
}

void BLOVRemoteConfig::FetchData(FetchCallback callback) {
    if (BLQAModeConsole::IsInQAMode()) {
        FetchDataFromQAMode(std::move(callback));
        return;
    }
    FetchDataFromApi(std::move(callback));
}

void BLOVRemoteConfig::FetchDataFromQAMode(FetchCallback callback) {
    _responseInfo = BLQAModeConsole::GetRCVariablesSetting();
    OnFetchedData(std::move(callback));
}

}  // namespace Brightloop
