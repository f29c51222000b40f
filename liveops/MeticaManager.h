#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace Pellow {

// The pacing values the ad/offer optimisation layer publishes.
struct AdSettings {
    int IS_cooldown = 0;
    int show_IS_at_level_X = 0;
    int show_IS_every_Y = 0;
    bool reset_cooldown_rwrd = false;
};

// The ad/offer optimisation layer as the advertisement router sees it. The layer is not linked in this
// build: its advertisements are never enabled, nothing is ever ready there and it publishes no settings.
// Calls are counted so that tests can see that nothing was asked of it.
class MeticaManager {
public:
    static bool IsMeticaAdsEnabled() { return false; }
    static bool IsInterstitialReady() { return false; }
    static bool IsRewardedReady() { return false; }
    static void LoadInterstitial() { ++_loads; }
    static void ShowInterstitial() { ++_shows; }
    static void ShowRewarded(std::function<void(bool)>) { ++_shows; }
    static int loads() { return _loads; }
    static int shows() { return _shows; }

    // Raised when the layer publishes its pacing settings.
    static inline vb::Event<const AdSettings&> OnAdSettingsUpdated;

private:
    static inline int _loads = 0;
    static inline int _shows = 0;
};

}  // namespace Pellow
