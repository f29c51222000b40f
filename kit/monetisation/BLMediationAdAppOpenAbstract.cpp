/*
 * Decides when an app-open ad may appear and reports what became of it. Setup registers conditions
 * with the manager; a show, whether from the first load, a return to the app or a caller, reaches
 * ShowImpl, which asks the manager for their verdict before ShowAd. The pause handler, the display
 * hook and the remote values feed the state those conditions read. Conditions and listeners
 * capture this unit, and FrequencyCondition changes its count when asked, so asking is not free of
 * effect.
 */
#include "kit/monetisation/BLMediationAdAppOpenAbstract.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

using A = BLAnalytics::AdAction;
constexpr auto kType = BLAnalytics::AdType::AppOpen;

void BLMediationAdAppOpenAbstract::SetUpAppOpen() {
    BLMediationManager* manager = BLMediationManager::Instance();
    manager->AddAppOpenCondition([this] { return FrequencyCondition(); });
    manager->AddAppOpenCondition(
        [] { return BrightloopSDK::CurrentSessionNumber() >= BLRemoteConfig::GetIntValue("AppOpenFirstSession"); });
    // In the first session the ad is allowed only after the app has been paused once; in later
    // sessions the remote flag alone decides.
    manager->AddAppOpenCondition([this] {
        if (BrightloopSDK::CurrentSessionNumber() <= 1) return _hotStart;
        return BLRemoteConfig::GetBooleanValue("AppOpenColdStart");
    });
    manager->AddAppOpenCondition([this] {
        float since = BLMediationManager::Instance()->TimeSinceLastInterstitial();
        // A negative time means nothing was displayed yet, so no cool-down applies. Otherwise the
        // last absence counts as waiting: with a cool-down of 10, 4 seconds since the last ad plus
        // 7 away make 11, which passes.
        return since < 0 || since + _timeSpentOutOfApp >= static_cast<float>(AppOpenCoolDown);
    });
    // The remote values are in by the time units exist; a later fetch reads them again.
    ReadRemoteValues();
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool) { ReadRemoteValues(); });
    // The reported result is ignored, so a load is attempted after a failed initialisation too.
    if (BLMax* max = MediationInstance()) max->Callbacks().OnInitialized.Subscribe(this, [this](bool) { Load(); });
}

void BLMediationAdAppOpenAbstract::ReadRemoteValues() {
    AppOpenFrequency = BLRemoteConfig::GetIntValue("AppOpenFrequency");
    AppOpenCoolDown = BLRemoteConfig::GetIntValue("AppOpenCoolDown");
    vb::StoredSettings::SetInt("AppOpenFrequency", AppOpenFrequency);
    vb::StoredSettings::SetInt("AppOpenCoolDown", AppOpenCoolDown);
    // FrequencyCondition tests for equality, so the count must not be left beyond a lowered limit:
    // a count of 4 would never meet the 2 that a frequency of 3 asks for.
    _frequencyCount = 0;
}

// Lets one request in AppOpenFrequency through once an ad has been displayed. With 3, the count
// goes 0 to 1 and 1 to 2 with refusals, then 2 matches, resets to 0 and passes; with 1, each
// request passes. Zero or less refuses all, and before the first display requests pass uncounted.
bool BLMediationAdAppOpenAbstract::FrequencyCondition() {
    if (AppOpenFrequency <= 0) {
        ++_frequencyCount;
        return false;
    }
    if (_neverDisplayed) return true;
    if (_frequencyCount == AppOpenFrequency - 1) {
        _frequencyCount = 0;
        return true;
    }
    ++_frequencyCount;
    return false;
}

void BLMediationAdAppOpenAbstract::OnApplicationPause(bool paused) {
    if (paused) {
        _timeWhenAppPaused = vb::Time::realtimeSinceStartup();
        _hotStart = true;
        return;
    }
    // Must be set before Show, since the cool-down condition reads it during that call. The
    // subtraction is done in double and only the difference narrowed, which keeps its precision
    // late in a long run.
    _timeSpentOutOfApp = static_cast<float>(vb::Time::realtimeSinceStartup() - _timeWhenAppPaused);
    Show("default", nullptr);
}

void BLMediationAdAppOpenAbstract::ShowImpl() {
    bool match = BLMediationManager::Instance()->MatchAppOpenCondition();
    vb::Log::Info(std::string("Condition for AppOpen: ") + (match ? "True" : "False"));
    if (match)
        ShowAd();
    else
        Answer(false);
}

void BLMediationAdAppOpenAbstract::TriggerLoadedEventImpl() {
    BLAnalytics::NewAdEvent(A::Loaded, kType, LoadedAdInfo.NetworkName, LoadedAdInfo.Placement());
    // A local copy, because a listener that loads again would rewrite LoadedAdInfo before the
    // second receiver is told.
    BLAdInfo info = LoadedAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnAppOpenAdLoaded.Invoke(info); });
    if (!_shownOnFirstLoad) {
        // Set before Show and not reset, so there is one automatic attempt; if the conditions
        // refuse it, later loads do not try again.
        _shownOnFirstLoad = true;
        Show("default", nullptr);
    }
}

void BLMediationAdAppOpenAbstract::TriggerDisplayedEventImpl() {
    _neverDisplayed = false;
    BLAnalytics::NewAdEvent(A::Show, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnAppOpenDisplayed.Invoke(info); });
    Answer(true);
}

void BLMediationAdAppOpenAbstract::TriggerClosedEventImpl() {
    BLAnalytics::NewAdEvent(A::Dismissed, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnAppOpenAdClosed.Invoke(info); });
}

void BLMediationAdAppOpenAbstract::TriggerClickedEventImpl() {
    BLAnalytics::NewAdEvent(A::Clicked, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnAppOpenAdClicked.Invoke(info); });
}

void BLMediationAdAppOpenAbstract::TriggerImpressionEventImpl() {
    BLAnalytics::NewAdEvent(A::Impression, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    std::string id = _adId;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnAppOpenAdImpression.Invoke(id, info); });
}

void BLMediationAdAppOpenAbstract::TriggerLoadFailedEventImpl() {
    // Load failures share the FailedShow action with display failures; the fixed placement tells
    // them apart.
    BLAnalytics::NewAdEvent(A::FailedShow, kType, "Max", BLMediationManager::FAIL_LOAD_PLACEMENT);
    RaiseOnBoth([](BLMediationCallbacks& c) { c.OnAppOpenAdFailedToLoad.Invoke(); });
}

void BLMediationAdAppOpenAbstract::TriggerDisplayFailedEventImpl() {
    BLAnalytics::NewAdEvent(A::FailedShow, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnAppOpenAdFailedToDisplay.Invoke(info); });
}

}  // namespace Brightloop
