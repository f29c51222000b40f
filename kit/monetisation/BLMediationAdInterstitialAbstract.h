#pragma once
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

// An interstitial unit: its show's callback is told true on close, false on a display failure.
class BLMediationAdInterstitialAbstract : public BLMediationAdAbstract {
public:
    BLAdType adType() const override { return BLAdType::Interstitial; }

protected:
    void TriggerLoadedEventImpl() override;
    void TriggerDisplayedEventImpl() override;
    void TriggerClosedEventImpl() override;
    void TriggerClickedEventImpl() override;
    void TriggerImpressionEventImpl() override;
    void TriggerLoadFailedEventImpl() override;
    void TriggerDisplayFailedEventImpl() override;
};

}  // namespace Brightloop
