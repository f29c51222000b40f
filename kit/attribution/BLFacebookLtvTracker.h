#pragma once
#include <string>

#include "kit/attribution/BLFacebookLtvTrackerSettings.h"
#include "kit/core/BLAdInfo.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// Sends "ad_revenue_<whole>_<fraction>_usd" to the social SDK each time the lifetime impression
// revenue crosses one of its thresholds. It starts once the app-events module has finished.
class BLFacebookLtvTracker : public BLModuleAbstract<BLFacebookLtvTracker, BLModuleCallbacks, BLFacebookLtvTrackerSettings> {
public:
    static constexpr const char* PP_EVENT0 = "bl_fb_impression_event0";

    static std::string GetFBEventId(float ltvThreshold);
    void CheckAndTrackThreashold(const std::string& adUnitId, const BLAdInfo& adInfo);

    BLModule* Parent() const override;
    std::string EventName() const override { return "FacebookLtvTracker"; }
    std::string RemoteConfigKey() const override { return "BLFacebookLtvTracker"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    int _facebookHook = 0;
    int _impressionHooks[5] = {};
};

}  // namespace Brightloop
