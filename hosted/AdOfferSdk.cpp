/*
 * Records calls as text lines and hands answers back through DeferredAnswers, so callbacks and
 * events run apart from the call that asked for them. Instance() gives the installed SDK, or a
 * built-in one that reports advertisements off and fails configuration requests. The fake replaces
 * some of the virtual calls and answers from its public fields; its rewarded calls are still only
 * recorded. Posted answers carry a weak reference to the SDK's life token, because the fake's
 * callbacks use a raw `this`.
 */
#include "hosted/AdOfferSdk.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {
namespace {
AdOfferSdk*& Current() {
    static AdOfferSdk* current = nullptr;
    return current;
}

// Joins with commas: {"a", "b"} gives "a,b". An empty key at the front leaves no comma, since the
// separator depends on the text so far.
std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ",") + k;
    return out;
}
}  // namespace

AdOfferSdk::AdOfferSdk() : _life(std::make_shared<int>(0)) {}

// Clears the pointer only if it still names this object, so destroying an older fake leaves a
// newer one installed. An SDK that was replaced earlier is not put back.
AdOfferSdk::~AdOfferSdk() {
    if (Current() == this) Current() = nullptr;
}

AdOfferSdk& AdOfferSdk::Instance() {
    static AdOfferSdk shipped;
    return Current() ? *Current() : shipped;
}

void AdOfferSdk::SetInstance(AdOfferSdk* sdk) { Current() = sdk; }

void AdOfferSdk::Later(std::function<void()> answer, float delay) {
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

int AdOfferSdk::CountCalls(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 tests for a prefix: "NotifyAdLoad" counts attempts, successes and
    // failures alike, and an empty prefix counts every call.
    for (const std::string& c : _calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void AdOfferSdk::SetCurrentUserId(const std::string& userId) {
    _userId = userId;
    Record("SetCurrentUserId");  // the id itself stays out of the record
}

void AdOfferSdk::InitializeAds(std::function<void(std::optional<bool>)> answer) {
    Record("InitializeAds");
    // Unreachable: the service answers that its advertisements are off for this player.
    Later([answer = std::move(answer)] {
        if (answer) answer(false);
    });
}

void AdOfferSdk::LoadInterstitial() { Record("LoadInterstitial"); }
void AdOfferSdk::ShowInterstitial() { Record("ShowInterstitial"); }
void AdOfferSdk::LoadRewarded() { Record("LoadRewarded"); }
void AdOfferSdk::ShowRewarded() { Record("ShowRewarded"); }

void AdOfferSdk::GetConfigurations(const std::vector<std::string>& keys,
                                   std::function<void(std::optional<Configurations>)> answer) {
    Record("GetConfigurations " + Joined(keys));
    Later([answer = std::move(answer)] {
        if (answer) answer(std::nullopt);
    });
}

void AdOfferSdk::NotifyAdLoadAttempt(const std::string& adUnitId) { Record("NotifyAdLoadAttempt " + adUnitId); }
void AdOfferSdk::NotifyAdLoadSuccess(const AdOfferAd& ad) { Record("NotifyAdLoadSuccess " + ad.adUnitId); }
void AdOfferSdk::NotifyAdLoadFailure(const std::string& adUnitId, const std::string& error) {
    Record("NotifyAdLoadFailure " + adUnitId + " " + error);
}
void AdOfferSdk::NotifyAdShowSuccess(const AdOfferAd& ad) { Record("NotifyAdShowSuccess " + ad.adUnitId); }
void AdOfferSdk::LogCustomEvent(const std::string& name, const std::string& payloadJson) {
    Record("LogCustomEvent " + name + " " + payloadJson);
}
void AdOfferSdk::UpdateUserState(const std::string& partialStateJson) { Record("UpdateUserState " + partialStateJson); }
void AdOfferSdk::LogOfferImpression(const std::string& placementId, const std::string& offerId) {
    Record("LogOfferImpression " + placementId + " " + offerId);
}
void AdOfferSdk::LogOfferInteraction(const std::string& placementId, const std::string& offerId,
                                     const std::string& interactionType) {
    Record("LogOfferInteraction " + placementId + " " + offerId + " " + interactionType);
}
void AdOfferSdk::SetLogLevel(int level) { Record("SetLogLevel " + std::to_string(level)); }

void FakeAdOfferSdk::InitializeAds(std::function<void(std::optional<bool>)> answer) {
    Record("InitializeAds");
    // The flags are read when the answer runs, so a test may still change them after the call.
    Later([this, answer = std::move(answer)] {
        if (!answer) return;
        if (initFails)
            answer(std::nullopt);
        else
            answer(enabled);
    });
}

void FakeAdOfferSdk::LoadInterstitial() {
    Record("LoadInterstitial");
    Later([this] {
        if (loadsFill) {
            // Set before the event, so a listener that shows the advertisement at once finds it
            // ready.
            interstitialReady = true;
            OnInterstitialLoaded.Invoke(ad);
        } else {
            OnInterstitialLoadFailed.Invoke(loadError);
        }
    });
}

void FakeAdOfferSdk::ShowInterstitial() {
    Record("ShowInterstitial");
    // Readiness is taken and cleared at the call, not in the answer: two shows after one load give
    // one success and one "not ready".
    bool ready = interstitialReady;
    interstitialReady = false;
    Later([this, ready] {
        if (!ready) {
            OnInterstitialShowFailed.Invoke(ad, "not ready");
            return;
        }
        OnInterstitialShown.Invoke(ad);
        OnInterstitialRevenuePaid.Invoke(ad);
        OnInterstitialHidden.Invoke(ad);
    });
}

void FakeAdOfferSdk::GetConfigurations(const std::vector<std::string>& keys,
                                       std::function<void(std::optional<Configurations>)> answer) {
    Record("GetConfigurations " + Joined(keys));
    Later([this, answer = std::move(answer)] {
        if (!answer) return;
        if (configurationFails) {
            answer(std::nullopt);
            return;
        }
        // The keys are recorded but do not filter the result. Without adSettings the answer is an
        // empty map, which is a success, unlike nullopt.
        Configurations found;
        if (adSettings) found["ad_settings"] = *adSettings;
        answer(found);
    });
}

}  // namespace vb::hosted
