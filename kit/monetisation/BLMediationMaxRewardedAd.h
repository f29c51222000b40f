#pragma once
#include "kit/monetisation/BLMediationAdRewardedAbstract.h"

namespace Brightloop {

// The rewarded unit over the mediation SDK.
class BLMediationMaxRewardedAd : public BLMediationAdRewardedAbstract {
public:
    void InitializeCallbacks() override;
    bool IsReady() const override;

protected:
    void LoadAd() override;
    void ShowImpl() override;
};

}  // namespace Brightloop
