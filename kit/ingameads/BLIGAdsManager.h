#pragma once
#include <cstdint>
#include <map>

#include "kit/core/BLModuleAbstract.h"
#include "kit/ingameads/BLIGAdsCallbacks.h"
#include "kit/ingameads/BLIGAdsSettings.h"

namespace Brightloop {

// Parents the in-game advertisement networks: starts once consent has been settled, and keeps which
// placements hold a loaded advertisement.
class BLIGAdsManager : public BLModuleAbstract<BLIGAdsManager, BLIGAdsCallbacks, BLIGAdsSettings> {
public:
    static constexpr const char* RC_INGAMEADS_CONFIG = "InGameAdsConfig";
    static constexpr const char* RC_INGAMEADS_BACKFILL_REFRESH_RATE = "InGameAdsBackfillRefreshRate";

    // Placement id -> whether it holds a loaded advertisement; never cleared.
    std::map<int64_t, bool> AdsReady;

    BLModule* Parent() const override;
    std::string EventName() const override { return "InGameAds"; }
    std::string RemoteConfigKey() const override { return "BLInGameAds"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override { InitializationComplete(true); }
    void ClearInitialization() override;

private:
    int _initialization = 0;
};

}  // namespace Brightloop
