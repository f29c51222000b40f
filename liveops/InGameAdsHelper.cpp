/*
 * Answers whether in-game advertisements are switched on remotely and hides placements in bulk.
 * Asking also reaches for the GestureLifetime module, whose reset hook returns the shared gesture
 * time to its lowest value.
 */
#include "liveops/InGameAdsHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"

namespace Pellow {
namespace {
// A static outlives an engine reset; without this hook a stamp from the earlier run would be
// compared with the new run's time.
class GestureLifetime : public vb::EngineModule {
public:
    void OnEngineReset() override { InGameAdsHelper::Reset(); }
};
}  // namespace

bool InGameAdsHelper::IsAdsEnabledRC() {
    vb::Engine::Module<GestureLifetime>();
    // Asked on every hold of the in-level screen: an absent key is "off", quietly.
    if (!Brightloop::BLRemoteConfigManager::HasInstance()) return false;
    bool found = false;
    Brightloop::BLRemoteValue value = Brightloop::BLRemoteConfigManager::Instance()->GetValueByKey(RemoteKey, &found);
    if (!found) return false;
    std::string text = Brightloop::BLRemoteConfig::ToText(value);
    // The test is on exact text: "0" is off, while "false" or "00" counts as on.
    return !text.empty() && text != "0";
}

void InGameAdsHelper::DeactivateAll(const std::vector<vb::GameObject*>& placements, vb::GameObject* except) {
    for (vb::GameObject* p : placements)
        if (p && p != except) p->SetActive(false);
}

}  // namespace Pellow
