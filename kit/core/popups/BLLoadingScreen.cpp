/*
 * Keeps a loading screen up until the kit is initialised or time runs out, then loads the next
 * scene or hides itself. Awake chooses what may end the wait: an app-open advertisement that is
 * due holds back the per-frame check until it reports, and otherwise the kit's completion event
 * can close the screen in LoadWithInit mode. Update runs the check and moves the bar. Each of
 * these paths ends in Close, which acts once.
 */
#include "kit/core/popups/BLLoadingScreen.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "kit/core/BLCore.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

VB_COMPONENT(BLLoadingScreen);

void BLLoadingScreen::Serialize(vb::FieldIO& io) {
    io("ProgressBar", ProgressBar);
    io("ActionWhenLoaded", ActionWhenLoaded);
    io("MaxLoadingTime", MaxLoadingTime);
    io("ProgressMode", Mode);
}

void BLLoadingScreen::Awake() {
    _timer = vb::Time::time();
    // Only a mediation that exists can have an app-open advertisement due.
    bool mediation = BLMediationManager::HasInstance() || !vb::GameObject::FindObjectsOfType<BLMediationManager>().empty();
    if (mediation && BLMediationManager::Instance()->MatchAppOpenCondition()) {
        // The check pauses while the advertisement is pending; loading, closing or failing to load
        // each resumes it.
        _useCheckInit = false;
        // A callback arriving after Close must not switch the check back on.
        auto resume = [this] { _useCheckInit = !_closed; };
        BLMediationCallbacks& callbacks = BLMediation::Callbacks();
        _appOpenLoaded = callbacks.OnAppOpenAdLoaded.Subscribe(this, [resume](const BLAdInfo&) { resume(); });
        _appOpenClosed = callbacks.OnAppOpenAdClosed.Subscribe(this, [resume](const BLAdInfo&) { resume(); });
        _appOpenFailed = callbacks.OnAppOpenAdFailedToLoad.Subscribe(this, resume);
    } else if (Mode == ProgressMode::LoadWithInit) {
        // The event's result is ignored, so the screen closes whichever value is reported.
        _kitListener = BrightloopSDK::Callbacks().OnInitialized.Subscribe(this, [this](bool) { Close(); });
    }
}

void BLLoadingScreen::Update() {
    if (_useCheckInit) {
        // Counts only frames in which the check is on, so time spent waiting for an advertisement
        // does not use up MaxLoadingTime.
        _initCounter += vb::Time::deltaTime();
        if (_initCounter >= MaxLoadingTime || BrightloopSDK::IsInitialized()) Close();
    }
    // The bar moves even while the check is paused.
    vb::Image* bar = ProgressBar.get();
    if (!bar) return;
    if (Mode == ProgressMode::LoadWithTime) {
        // Adds this frame's share of the whole: with a MaxLoadingTime of 10, a frame of 0.02
        // seconds adds 0.002.
        bar->SetFillAmount(bar->fillAmount() + vb::Time::deltaTime() / MaxLoadingTime);
    } else {
        BLCore* core = BLCore::Instance();
        // Held as a float so the division keeps its fraction: 3 of 4 modules fill the bar to 0.75.
        float total = core->TotalSubModules();
        // With no modules below the core, the bar is full once the core itself is done.
        bar->SetFillAmount(total > 0 ? core->TotalSubModulesCompleted() / total : (core->IsInitialized() ? 1.0f : 0.0f));
    }
}

void BLLoadingScreen::Close() {
    // Closing ends the checking: the kit's completion and the per-frame check never both close it.
    if (_closed) return;
    // Set before the work below, so a call arriving during it returns at once.
    _closed = true;
    _useCheckInit = false;
    RemoveListeners();
    if (ActionWhenLoaded == LoadedAction::LoadNextScene) {
        vb::Scene* active = vb::SceneManager::GetActiveScene();
        // The next scene is the one after the active scene in build order: index 2 leads to 3.
        // Without an active scene nothing is loaded.
        if (active) vb::SceneManager::LoadSceneAsync(active->buildIndex() + 1);
    } else {
        gameObject()->SetActive(false);
    }
    // Measured from Awake, so unlike _initCounter it includes the time spent on an advertisement.
    _totalTime = vb::Time::time() - _timer;
    BLAnalytics::NewDesignEvent("LoadingScreenCompleted", _totalTime);
    vb::Log::Info("[BLLoadingScreen] Loading screen completed in " + std::to_string(_totalTime) + " seconds.");
}

void BLLoadingScreen::RemoveListeners() {
    if (BLCore::HasInstance()) BLCore::Instance()->Callbacks().OnInitialized.Unsubscribe(_kitListener);
    if (BLMediationManager::HasInstance()) {
        BLMediationCallbacks& callbacks = BLMediationManager::Instance()->Callbacks();
        callbacks.OnAppOpenAdLoaded.Unsubscribe(_appOpenLoaded);
        callbacks.OnAppOpenAdClosed.Unsubscribe(_appOpenClosed);
        callbacks.OnAppOpenAdFailedToLoad.Unsubscribe(_appOpenFailed);
    }
    _kitListener = _appOpenLoaded = _appOpenClosed = _appOpenFailed = 0;
}

void BLLoadingScreen::OnDisable() {
    // Stops the per-frame check from closing a screen that has been disabled.
    _useCheckInit = false;
    if (BLCore::HasInstance()) BLCore::Instance()->Callbacks().OnInitialized.Unsubscribe(_kitListener);
}

void BLLoadingScreen::OnDestroy() { OnDisable(); }

}  // namespace Brightloop
