/*
 * Runs the life of one advertisement unit. Load starts a request and its timer, Show picks between
 * showing, refusing and loading, and the Relay methods turn SDK events into state changes, then
 * call the subclass's Trigger hook and, for loads, closes and failures, the unit's own events. Two
 * records carry the data: LoadedAdInfo describes the latest load and ShowingAdInfo the latest
 * show, copied from the first. Relays compare the record's identifier with _adId and drop what
 * does not match, so both records must carry that id before events arrive.
 */
#include "kit/monetisation/BLMediationAdAbstract.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediationImpressionCounter.h"
#include "kit/monetisation/BLMediationLtvTracker.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

BLMax* BLMediationAdAbstract::MediationInstance() { return BLMax::Instance(); }

BLAdInfo BLMediationAdAbstract::Convert(const vb::hosted::MediationAdInfo& info) {
    if (!info.revenue)
        vb::Log::Warning("[BL ApplovinMax] " + info.adUnitId + " reported no revenue; counted as 0");
    return BLAdInfo(info.adUnitId, info.adFormat, info.networkName, info.networkPlacement, info.placement,
                    info.creativeId, info.revenue.value_or(0.0), info.revenuePrecision);
}

void BLMediationAdAbstract::Awake() {
    vb::DontDestroyOnLoad(gameObject());
    BLMediationManager::Instance()->RegisterUnit(this);
}

void BLMediationAdAbstract::OnDestroy() {
    if (BLMediationManager::HasInstance()) BLMediationManager::Instance()->UnregisterUnit(this);
}

// The SDK module is told first, and only if it exists; the manager is told in either case.
void BLMediationAdAbstract::RaiseOnBoth(const std::function<void(BLMediationCallbacks&)>& raise) {
    if (BLMax::HasInstance()) raise(BLMax::Instance()->Callbacks());
    raise(BLMediationManager::Instance()->Callbacks());
}

void BLMediationAdAbstract::Answer(bool result) {
    // The member is emptied before the call, so a callback that starts another show can store a
    // new callback without losing it here, and a second Answer finds nothing to call.
    std::function<void(bool)> callback = std::move(CurrentCallback);
    CurrentCallback = nullptr;
    if (callback) callback(result);
}

std::string BLMediationAdAbstract::Suffix(const BLAdInfo& info) const {
    return vb::EnumToString(adType()) + " (" + info.Placement() + "-" + info.AdUnitIdentifier + ")";
}

void BLMediationAdAbstract::Load() {
    if (BrightloopSDK::IsNoAd(adType())) {
        vb::Log::Warning("Ad will not load : Ads removed.");
        return;
    }
    // A load in progress is not repeated, nor is a unit that is still ready loaded again.
    // Readiness is not asked about before the first load has been requested.
    if (_isLoading || (_isFirstLoadRequested && IsReady())) return;
    try {
        ++_adIteration;
        // Holds the start time until RelayLoaded turns it into a duration: started at 12.0 and
        // loaded at 14.5 gives 2.5.
        _timeToLoad = vb::Time::time();
        _isFirstLoadRequested = _isLoading = true;
        _timedOut = false;
        vb::Log::Info("Loading Ad : " + vb::EnumToString(adType()) + ":" + _adId);
        LoadedAdInfo = BLAdInfo();
        // RelayLoadFailed receives no record and checks this field, so without the id here the
        // failure of this load would be dropped.
        LoadedAdInfo.AdUnitIdentifier = _adId;
        vb::StartRoutine(this, TimeoutRoutine(_adIteration));
        if (BLRemoteConfig::GetBooleanValue("bl_enable_ad_load_request_tracking"))
            BLAnalytics::NewDesignEvent("AdLoadRequested", {{"AdFormat", vb::EnumToString(adType())}, {"AdUnit", _adId}});
        BLMediationManager::Instance()->Callbacks().OnLoadRequested.Invoke(adType(), _adId);
        LoadImpl();
    } catch (const std::exception&) {
        vb::Log::Error("Failed Load Ad : Please Check Ad Unit");
    }
}

// Reports a load as failed when the SDK stays silent for _timeout seconds; a value below 1, such
// as the default -1, means no time limit.
vb::Routine BLMediationAdAbstract::TimeoutRoutine(int iteration) {
    _interrupted = false;
    if (_timeout < 1) co_return;
    co_await vb::WaitForSeconds(static_cast<float>(_timeout));
    // The iteration check is needed because a new load resets _interrupted: if load 3 failed and
    // load 4 is running, the timer of load 3 wakes with 3 against 4 and leaves.
    if (_interrupted || iteration != _adIteration || !_isLoading) co_return;
    vb::Log::Info("Timeout reached for " + vb::EnumToString(adType()) + " ad unit " + _adId);
    // _isLoading stays true, so another Load call returns at its guard until the SDK answers.
    _timedOut = true;
    OnAdLoadFailed.Invoke(this);
}

void BLMediationAdAbstract::LoadWithDelay(float seconds) { vb::StartRoutine(this, DelayedLoad(seconds)); }

vb::Routine BLMediationAdAbstract::DelayedLoad(float seconds) {
    vb::Log::Info("Retry delay :" + BLRemoteConfig::NumberText(seconds));
    co_await vb::WaitForSeconds(seconds);
    Load();
}

void BLMediationAdAbstract::Show(const std::string& placement, std::function<void(bool)> callback) {
    if (BrightloopSDK::IsNoAd(adType())) {
        vb::Log::Warning(vb::EnumToString(adType()) + "Ad will not show : Ads removed.");
        if (callback) callback(false);
        return;
    }
    // Set before the possible Load below, because a banner's LoadImpl reads it to decide whether
    // to show itself once loaded.
    _isShowRequested = true;
    // A unit that is still loading also gets through to ShowImpl, so each subclass must cope with
    // a show before its ad is ready.
    if (IsReady() || IsLoading()) {
        if (BLMediationManager::Instance()->IsAdShowing(adType())) {
            vb::Log::Info("Ad is already showing : " + vb::EnumToString(adType()));
            if (callback) callback(false);
            return;
        }
        CurrentCallback = std::move(callback);
        ShowingAdInfo = LoadedAdInfo;
        ShowingAdInfo.SetPlacement(placement);
        // RelayClosed, RelayClicked and RelayDisplayFailed match on this id, so before the first
        // show they have nothing to match and do nothing.
        ShowingAdInfo.AdUnitIdentifier = _adId;
        vb::Log::Info("Show Ad requested : " + vb::EnumToString(adType()) + " : " + placement);
        ShowImpl();
        return;
    }
    if (adType() == BLAdType::Rewarded) BLAnalytics::NewDesignEvent("RewardedNoAd" + placement + ":NoAdReady");
    Load();
    vb::Log::Info("Ad is not ready : " + vb::EnumToString(adType()));
    if (callback) callback(false);
}

void BLMediationAdAbstract::Hide() {
    _isShowRequested = false;
    HideImpl();
}

void BLMediationAdAbstract::RelayLoaded(const BLAdInfo& info) {
    if (info.AdUnitIdentifier != _adId) return;
    _interrupted = true;
    _timedOut = false;
    LoadedAdInfo = info;
    LoadedAdInfo.SetPlacement("default");
    _isLoading = false;
    _timeToLoad = vb::Time::time() - _timeToLoad;
    vb::Log::Info("Ad Loaded: " + Suffix(LoadedAdInfo));
    TriggerLoadedEventImpl();
    OnAdLoaded.Invoke(this);
}

void BLMediationAdAbstract::RelayDisplayed(const BLAdInfo& info) {
    if (info.AdUnitIdentifier != _adId) return;
    _isShowing = true;
    vb::Log::Info("Ad Displayed: " + Suffix(ShowingAdInfo));
    TriggerDisplayedEventImpl();
}

void BLMediationAdAbstract::RelayImpression(const BLAdInfo& info) {
    if (info.AdUnitIdentifier != _adId) return;
    // The SDK's record replaces the whole of ShowingAdInfo, so the placement given to Show is kept
    // aside and put back before the revenue is saved and the hook reads it.
    std::string placement = ShowingAdInfo.Placement();
    ShowingAdInfo = info;
    ShowingAdInfo.SetPlacement(placement);
    ShowingAdInfo.AdUnitIdentifier = _adId;
    vb::Log::Info("Ad Impression validated: " + Suffix(ShowingAdInfo));
    BLMediationLtvTracker::SaveImpressionRevenue(ShowingAdInfo);
    BLMediationImpressionCounter::IncrementCount(adType());
    TriggerImpressionEventImpl();
}

void BLMediationAdAbstract::RelayClosed() {
    if (ShowingAdInfo.AdUnitIdentifier != _adId) return;
    _isShowing = false;
    vb::Log::Info("Ad Closed: " + Suffix(ShowingAdInfo));
    TriggerClosedEventImpl();
    // A callback still unanswered is dropped without being called, so a subclass that owes an
    // answer on closing must give it in TriggerClosedEventImpl.
    CurrentCallback = nullptr;
    OnAdClosed.Invoke(this);
}

void BLMediationAdAbstract::RelayClicked() {
    if (ShowingAdInfo.AdUnitIdentifier != _adId) return;
    vb::Log::Info("Ad Clicked: " + Suffix(ShowingAdInfo));
    TriggerClickedEventImpl();
}

void BLMediationAdAbstract::RelayLoadFailed() {
    if (LoadedAdInfo.AdUnitIdentifier != _adId) return;
    // Copied before the flag is cleared for the next load. The failure hook runs even after a
    // time-out; only OnAdLoadFailed is held back.
    bool timedOut = _timedOut;
    _isLoading = false;
    _interrupted = true;
    _timedOut = false;
    vb::Log::Info("Ad Failed to load: " + Suffix(LoadedAdInfo));
    TriggerLoadFailedEventImpl();
    // The time-out already moved the waterfall on for this load: the unit is idle again, nothing more.
    if (timedOut) return;
    OnAdLoadFailed.Invoke(this);
}

void BLMediationAdAbstract::RelayDisplayFailed() {
    if (ShowingAdInfo.AdUnitIdentifier != _adId) return;
    _isShowing = false;
    // Load resets LoadedAdInfo only, so ShowingAdInfo still describes the failed show in the lines
    // below.
    Load();
    vb::Log::Info("Ad Failed to display: " + Suffix(ShowingAdInfo));
    TriggerDisplayFailedEventImpl();
    Answer(false);
    OnAdDisplayFailed.Invoke(this);
}

}  // namespace Brightloop
