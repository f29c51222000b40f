#pragma once
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

// A rewarded unit: on close its show's callback is told whether a reward arrived since the last load;
// false on a display failure.
class BLMediationAdRewardedAbstract : public BLMediationAdAbstract {
public:
    BLAdType adType() const override { return BLAdType::Rewarded; }
    bool hasBeenRewarded = false;
    // The SDK's reward for the shown advertisement.
    void RelayReward();

protected:
    void LoadImpl() override;
    // What the concrete unit's load does.
    virtual void LoadAd() = 0;
    void TriggerLoadedEventImpl() override;
    void TriggerDisplayedEventImpl() override;
    void TriggerClosedEventImpl() override;
    void TriggerClickedEventImpl() override;
    void TriggerImpressionEventImpl() override;
    void TriggerLoadFailedEventImpl() override;
    void TriggerDisplayFailedEventImpl() override;
};

}  // namespace Brightloop
