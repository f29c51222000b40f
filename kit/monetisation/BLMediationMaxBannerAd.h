#pragma once
#include "kit/monetisation/BLMediationAdBannerAbstract.h"

namespace Brightloop {

// The banner unit over the mediation SDK: created at the settings' position on its first load, then
// reloaded with the auto-refresh paused.
class BLMediationMaxBannerAd : public BLMediationAdBannerAbstract {
public:
    void InitializeCallbacks() override;

protected:
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;

private:
    bool _created = false;
};

}  // namespace Brightloop
