/*
 * Chooses which network's placement object is active on one advertisement surface. Awake switches
 * them all off and waits for the remote configuration; DisplayByConfig then turns its digits into
 * an ordered map, activates the first placement and starts a periodic check. From there a failed
 * request or an unready check moves on to the next mapped position, wrapping at the end. The two
 * maps work as a pair: one goes from position to placement, the other from object id back to
 * position, which is how readiness reports are matched to the active placement.
 */
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"

#include <functional>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLIGAdsManager.h"

namespace Brightloop {

VB_COMPONENT(BLIGAdPlacementWithRemoteConfig);

void BLIGAdPlacementWithRemoteConfig::Serialize(vb::FieldIO& io) {
    io("advertyPlacement", advertyPlacement);
    io("anzuPlacement", anzuPlacement);
    io("gadsmePlacement", gadsmePlacement);
    io("googleNativePlacement", googleNativePlacement);
    io("bidstackPlacement", bidstackPlacement);
}

void BLIGAdPlacementWithRemoteConfig::Awake() {
    ReadRefreshRate();
    // The order here defines the configuration digits: 1 is the first entry and 5 the last, since
    // Map reads index digit - 1.
    _placements = {advertyPlacement, anzuPlacement, gadsmePlacement, googleNativePlacement, bidstackPlacement};
    // Everything is off until the configuration has been read, so no network is shown before it is
    // chosen.
    DeactivateAll();
    BLIGAdsManager* manager = BLIGAdsManager::Instance();
    // The configuration may already be complete when this object wakes; otherwise the choice waits
    // for its event.
    if (BLRemoteConfigManager::Instance()->GetInitializationStatus() == InitializationStatus::COMPLETED)
        DisplayByConfig();
    else
        _configSubscription = BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool) { DisplayByConfig(); });
    // Any placement's failure moves this chooser on: the id is not looked at.
    _failureSubscription = manager->Callbacks().OnAdRequestFailed.Subscribe(this, [this](int64_t) { DisplayNewPlacement(); });
}

void BLIGAdPlacementWithRemoteConfig::OnDestroy() {
    // The handle means something only once a routine has been started, which the flag records.
    if (_routineRunning) vb::StopRoutine(_routine);
    _routineRunning = false;
}

// Called in Awake and again when the configuration is applied, so a value that arrived in between
// replaces the first one.
void BLIGAdPlacementWithRemoteConfig::ReadRefreshRate() {
    int rate = BLRemoteConfig::GetIntValue(BLIGAdsManager::RC_INGAMEADS_BACKFILL_REFRESH_RATE);
    if (rate < 1) {
        // A check every frame (or never) is no backfill: one a second at most.
        BLIGAdsManager::Instance()->LogWarning("InGameAdsBackfillRefreshRate " + std::to_string(rate) +
                                               " is below 1 : readiness is checked every second");
        rate = 1;
    }
    _backFillRefreshRate = rate;
}

void BLIGAdPlacementWithRemoteConfig::DisplayByConfig() {
    // The configuration is applied once, so later initialisation events do not rebuild the maps or
    // start a second routine.
    if (_displayed) return;
    _displayed = true;
    ReadRefreshRate();
    _inGameAdsConfig = BLRemoteConfig::GetStringValue(BLIGAdsManager::RC_INGAMEADS_CONFIG);
    // Only the exact text "0" stops here. "01" goes on to Map, which skips the '0' with a warning
    // and maps network 1 at position 1.
    if (_inGameAdsConfig == "0") {
        BLIGAdsManager::Instance()->Log("Remote InGameAds Config set to 0 : no ads displayed");
        return;
    }
    Map();
    // If no character could be mapped this passes null, which Activate ignores, and the empty map
    // below keeps the routine from starting.
    Activate(_firstActivePlacement.get());
    if (!BackFillMap.empty()) {
        _routineRunning = true;
        _routine = vb::StartRoutine(this, CheckReadiness());
    }
}

// Positions are character indices, so skipped characters leave gaps. With "4x2", '4' maps the
// fourth placement to position 0, 'x' is skipped, and '2' maps the second placement to position 2;
// the fourth becomes the first one shown.
void BLIGAdPlacementWithRemoteConfig::Map() {
    BLIGAdsManager* manager = BLIGAdsManager::Instance();
    for (size_t i = 0; i < _inGameAdsConfig.size(); ++i) {
        char c = _inGameAdsConfig[i];
        if (c < '1' || c > '5') {
            manager->LogWarning(std::string("InGameAdsConfig character '") + c + "' at " + std::to_string(i) +
                                " names no network : skipped");
            continue;
        }
        int d = c - '0';
        vb::GameObject* placement = _placements[d - 1].get();
        if (!placement) {
            manager->LogWarning("Null placement for config value :" + std::to_string(d));
            continue;
        }
        int position = static_cast<int>(i);
        if (!BackFillMap.count(position)) {
            BackFillMap[position] = placement;
            if (!_firstActivePlacement) _firstActivePlacement = placement;
        }
        // An id that is already mapped keeps its earlier position, because emplace does not
        // overwrite.
        RevertedBackFillMap.emplace(placement->GetInstanceID(), position);
        // Descendants are mapped too, because networks report readiness under the id of the object
        // carrying their component, which may sit below the placement. A std::function is used so
        // that the lambda can call itself.
        std::function<void(vb::Transform*)> below = [&](vb::Transform* t) {
            for (int k = 0; k < t->childCount(); ++k) {
                vb::Transform* child = t->GetChild(k);
                RevertedBackFillMap.emplace(child->gameObject()->GetInstanceID(), position);
                below(child);
            }
        };
        below(placement->transform());
    }
}

void BLIGAdPlacementWithRemoteConfig::Activate(vb::GameObject* placement) {
    // A null placement leaves the current one showing.
    if (!placement) return;
    // Switching all off first keeps at most one of the placements active.
    DeactivateAll();
    placement->SetActive(true);
    // The index follows the placement actually activated; one missing from the map leaves the
    // index as it was.
    if (auto it = RevertedBackFillMap.find(placement->GetInstanceID()); it != RevertedBackFillMap.end())
        _activePlacementIndex = it->second;
}

void BLIGAdPlacementWithRemoteConfig::Deactivate(vb::GameObject* placement) {
    if (placement) placement->SetActive(false);
}

void BLIGAdPlacementWithRemoteConfig::DeactivateAll() {
    for (auto& p : _placements) Deactivate(p.get());
}

vb::GameObject* BLIGAdPlacementWithRemoteConfig::ActivePlacement() const {
    for (auto& p : _placements)
        if (p && p->activeSelf()) return p.get();
    return nullptr;
}

bool BLIGAdPlacementWithRemoteConfig::IsAdReady(int64_t placementId) {
    auto& ready = BLIGAdsManager::Instance()->AdsReady;
    // A lookup by find adds no entry, and an id that has never been reported counts as not ready.
    auto it = ready.find(placementId);
    return it != ready.end() && it->second;
}

vb::GameObject* BLIGAdPlacementWithRemoteConfig::NewPlacementToDisplay() {
    // The next mapped position after the shown one; past the last, the first again.
    auto next = BackFillMap.upper_bound(_activePlacementIndex);
    // With positions 0 and 2 mapped, an active index of 0 leads to 2, and 2 runs off the end and
    // returns the first placement. Placements that no longer exist are passed over.
    for (; next != BackFillMap.end(); ++next)
        if (next->second) return next->second.get();
    return _firstActivePlacement.get();
}

void BLIGAdPlacementWithRemoteConfig::DisplayNewPlacement() {
    // Until the configuration has been mapped there is nothing to move to, so failures arriving
    // earlier, or under "0", have no effect.
    if (BackFillMap.empty()) return;
    Activate(NewPlacementToDisplay());
}

vb::Routine BLIGAdPlacementWithRemoteConfig::CheckReadiness() {
    // The loop has no exit of its own; OnDestroy stops the routine.
    for (;;) {
        // Waiting comes first, giving the newly shown placement time to load before it is judged.
        co_await vb::WaitForSeconds(static_cast<float>(_backFillRefreshRate));
        bool ready = false;
        // One ready object at or below the active placement is enough to keep it.
        for (auto& [id, position] : RevertedBackFillMap)
            if (position == _activePlacementIndex && IsAdReady(id)) ready = true;
        // With a single mapped placement the search returns that same one, so it is switched off
        // and on again.
        if (!ready) Activate(NewPlacementToDisplay());
    }
}

}  // namespace Brightloop
