/*
 * Declares the banner layer between the shared unit and a concrete SDK banner, which supplies
 * LoadAd, ShowAd and HideAd while this layer decides when they run.
 */
#pragma once
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

// A banner unit: a show asked before it has loaded waits for its load; hiding closes it.
class BLMediationAdBannerAbstract : public BLMediationAdAbstract {
public:
    BLAdType adType() const override { return BLAdType::Banner; }
    bool IsReady() const override;
    bool bannerShowing() const { return _isBannerShowing; }

protected:
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    void LoadImpl() override;
    void ShowImpl() override;
    void HideImpl() override;
    void TriggerLoadedEventImpl() override;
    void TriggerDisplayedEventImpl() override;
    void TriggerClosedEventImpl() override;
    void TriggerClickedEventImpl() override;
    void TriggerImpressionEventImpl() override;
    void TriggerLoadFailedEventImpl() override;

    bool _isBannerLoaded = false;
    // Set by an accepted show, even one still waiting for its load; while set, further shows are
    // ignored until a hide or the postponed show clears it.
    bool _showBannerAsked = false;
    bool _isBannerShowing = false;

private:
    void SubscribeShowOnceLoaded();
    void UnsubscribeShowOnceLoaded();
    void ShowOnceLoaded();

    std::string _placement;
    // Subscription id of the waiting listener; 0 means none.
    int _showOnceLoaded = 0;
};

}  // namespace Brightloop
