#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/monetisation/BLAmazonSettings.h"

namespace Brightloop {

class IBLMediationAd;

// The header-bidding module: once the SDK module has started, it takes over the SDK module's ad
// loading, asking the bidding SDK for a bid per format and attaching the bid (or its error) to the
// first unit of that waterfall before loading it, so a failed bid never keeps a unit from loading.
// Interstitial and rewarded bid on their first request only; banner and MREC every time.
class BLAmazonWithMax : public BLModuleAbstract<BLAmazonWithMax, BLModuleCallbacks, BLAmazonSettings> {
public:
    void InitializeAfterMax(bool success);
    // What the SDK module's ad loading runs while this module is present.
    void InitializeAds();

    BLModule* Parent() const override;
    std::string EventName() const override { return "Amazon"; }
    std::string RemoteConfigKey() const override { return "BLAmazonWithMax"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    vb::Routine TakeOver();
    vb::Routine CheckBiddingSdk();
    void RequestBanner();
    void RequestInterstitialVideo();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void RequestMREC();
    // Bids for the first unit of a format's waterfall and loads it whatever the answer.
    void Bid(int type, const std::string& slot, int width, int height, bool video, const char* successLog,
             const char* failureLog);
    static void LoadDefault(int type);

    std::string _appId, _bannerSlotId, _interstitialSlotId, _interstitialVideoSlotId, _rewardedVideoSlotId, _mrecSlotId;
    int _bannerWidth = 320, _bannerHeight = 50;
    bool _isFirstInterRequest = true;
    bool _isFirstInterVideoRequest = true;
    bool _isFirstRewardedVideoRequest = true;
    vb::RoutineHandle _takeOver{};
    int _maxInitialized = 0;
};

}  // namespace Brightloop
