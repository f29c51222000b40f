#pragma once
#include "kit/monetisation/BLMediationAdInterstitialAbstract.h"

namespace Brightloop {

// The interstitial unit over the mediation SDK.
class BLMediationMaxInterstitialAd : public BLMediationAdInterstitialAbstract {
public:
    void InitializeCallbacks() override;
    bool IsReady() const override;

protected:
    void LoadImpl() override;
    void ShowImpl() override;
};

}  // namespace Brightloop
