/*
 * Gives game code a static way in to advertisements. No state is kept here: readiness, refusals
 * and callback answers come from the manager, which is looked up afresh by each call. Callbacks
 * and conditions are moved onward, so ownership passes out of this layer with the call.
 */
#include "kit/monetisation/BLMediation.h"

#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

namespace {
// Looked up each time and not cached, so no manager pointer is held between calls.
BLMediationManager* M() { return BLMediationManager::Instance(); }
}  // namespace

BLMediationCallbacks& BLMediation::Callbacks() { return M()->Callbacks(); }
bool BLMediation::IsBannerReady() { return M()->IsAdReady(BLAdType::Banner); }
bool BLMediation::IsInterstitialReady() { return M()->IsAdReady(BLAdType::Interstitial); }
bool BLMediation::IsRewardedReady() { return M()->IsAdReady(BLAdType::Rewarded); }
bool BLMediation::IsMrecReady() { return M()->IsAdReady(BLAdType::MREC); }
bool BLMediation::IsAppOpenReady() { return M()->IsAdReady(BLAdType::AppOpen); }
float BLMediation::TimeSinceLastInterstitial() { return M()->TimeSinceLastInterstitial(); }
// The manager takes the callback first and the placement second, the reverse of the order here;
// ShowAppOpen and ShowMrec swap them in the same way.
void BLMediation::ShowInterstitial(const std::string& placementName, AdCallback displayCallback) {
    M()->ShowInterstitial(std::move(displayCallback), placementName);
}
void BLMediation::ShowRewarded(AdCallback rewardedCallback, const std::string& placementName) {
    M()->ShowRewarded(std::move(rewardedCallback), placementName);
}
void BLMediation::ShowBanner(const std::string& placementName) { M()->ShowBanner(placementName); }
void BLMediation::HideBanner() { M()->HideBanner(); }
void BLMediation::ShowAppOpen(const std::string& placementName, AdCallback displayCallback) {
    M()->ShowAppOpen(std::move(displayCallback), placementName);
}
void BLMediation::AddAppOpenCondition(std::function<bool()> condition) { M()->AddAppOpenCondition(std::move(condition)); }
void BLMediation::ShowMrec(const std::string& placementName, AdCallback displayCallback) {
    M()->ShowMrec(std::move(displayCallback), placementName);
}
void BLMediation::HideMrec() { M()->HideMrec(); }
void BLMediation::ForceInitializeAds() { M()->ForceInitializeAds(); }

}  // namespace Brightloop
