/*
 * Switches its own object and the child placement on or off by the remote setting, then shows the
 * decoration while at least one of the three network placements is active. Awake decides at once
 * if the remote configuration is already initialized, otherwise the decision waits for its
 * OnInitialized event.
 */
#include "liveops/InGameAdPlacementEnclosure.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "liveops/InGameAdsHelper.h"

namespace Pellow {

VB_COMPONENT(InGameAdPlacementEnclosure);

void InGameAdPlacementEnclosure::Serialize(vb::FieldIO& io) { io("enclosureObject", enclosureObject); }

void InGameAdPlacementEnclosure::Awake() {
    _blPlacement = GetComponentInChildren<Brightloop::BLIGAdPlacementWithRemoteConfig>(true);
    if (Brightloop::BLRemoteConfigManager::Instance()->IsInitialized()) {
        TryActivateBlPlacement();
        return;
    }
    // The event's flag is ignored: a failed initialization also leads to a decision, made from
    // whatever value the helper then finds.
    _remoteConfigSubscription =
        Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool) { TryActivateBlPlacement(); });
}

void InGameAdPlacementEnclosure::OnDestroy() {
    // The instance is tested first because asking the kit for its callbacks during teardown could
    // create its manager again.
    if (_remoteConfigSubscription && Brightloop::BLRemoteConfigManager::HasInstance())
        Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Unsubscribe(_remoteConfigSubscription);
}

void InGameAdPlacementEnclosure::TryActivateBlPlacement() {
    const bool on = InGameAdsHelper::IsAdsEnabledAndEligible();
    gameObject()->SetActive(on);
    if (auto* switcher = _blPlacement.get()) switcher->gameObject()->SetActive(on);
}

void InGameAdPlacementEnclosure::Update() {
    vb::GameObject* enclosure = enclosureObject.get();
    auto* switcher = _blPlacement.get();
    if (!enclosure || !switcher) return;
    bool any = false;
    // Null placements are skipped; if the three are null or inactive, the decoration is hidden.
    for (vb::GameObject* p : {switcher->advertyPlacement.get(), switcher->anzuPlacement.get(), switcher->gadsmePlacement.get()})
        if (p && p->activeSelf()) any = true;
    enclosure->SetActive(any);
}

}  // namespace Pellow
