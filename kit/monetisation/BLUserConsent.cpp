#include "kit/monetisation/BLUserConsent.h"

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

VB_COMPONENT(BLUserConsentManager);

namespace {
bool g_completed = false;
bool g_fullConsent = false;
BLGDPRStatus NotAsked() {
    BLGDPRStatus s;
    s.TargetedAdvertisingAccepted = false;
    s.IsAboveAgeLimit = false;
    return s;
}
BLGDPRStatus g_status = NotAsked();
}  // namespace

BLGDPRStatus& BLUserConsent::GdprStatus() { return g_status; }

vb::Event<>& BLUserConsent::OnComplete() {
    static vb::Event<> event;
    return event;
}

bool BLUserConsent::IsCompleted() { return g_completed; }
bool BLUserConsent::HasFullConsent() { return g_fullConsent; }
void BLUserConsent::SetFullConsent(bool full) { g_fullConsent = full; }

void BLUserConsent::Complete() {
    g_completed = true;
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    BLAnalytics::NewDesignEvent("GdprResult", {{"TargetedAdvertisingAccepted", flag(g_status.TargetedAdvertisingAccepted)},
                                               {"AnalyticsAccepted", flag(g_status.AnalyticsAccepted)},
                                               {"IsAboveAgeLimit", flag(g_status.IsAboveAgeLimit)}});
    OnComplete().Invoke();
}

void BLUserConsent::Reset() {
    g_completed = false;
    g_fullConsent = false;
    g_status = NotAsked();
}

void BLUserConsentManager::Awake() {
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [](bool) { BLUserConsent::Complete(); });
}

}  // namespace Brightloop
