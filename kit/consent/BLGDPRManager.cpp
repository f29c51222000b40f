/*
 * Keeps the consent answer in memory and in the stored settings, and passes it from the GDPR
 * modules to the listeners. Setup loads a stored answer into the status, ApplyConsent replaces it
 * with a new one, and completion runs GDPRInitialized, which stores and reports the result. A
 * module must therefore apply its answer before this manager completes, or the answer is not
 * written.
 */
#include "kit/consent/BLGDPRManager.h"

#include <exception>

#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "kit/consent/BLUserConsentManager.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

VB_COMPONENT(BLGDPRManager);
VB_ASSET(BLGDPRSettings);

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
// Only a stored 1 means yes; anything else (a damaged or foreign value) means no.
bool StoredYes(const char* key) { return vb::StoredSettings::HasKey(key) && vb::StoredSettings::GetInt(key, 0) == 1; }
}  // namespace

BLModule* BLGDPRManager::Parent() const { return BLUserConsentManager::Instance(); }

void BLGDPRManager::InitializeCallbacks() {
    // With both defaults at 0, the kit's own popup is the GDPR module that matches, and a design
    // left at its default RemoteConfigValue is the one shown.
    BLRemoteConfig::AddDefaultValues({{"GdprType", BLRemoteValue(int32_t{0})}, {"GdprDisplay", BLRemoteValue(int32_t{0})}});
    Callbacks().OnInitialized.Subscribe(this, [this](bool) { GDPRInitialized(); });
    _isGDPRAlreadyAnswered = StoredYes(kAnsweredKey);
    if (_isGDPRAlreadyAnswered) {
        // One stored flag restores both fields alike: 1 makes both true, 0 makes both false.
        bool consent = StoredYes(kConsentKey);
        _gdprStatus.TargetedAdvertisingAccepted = consent;
        _gdprStatus.IsAboveAgeLimit = consent;
    }
}

void BLGDPRManager::ApplyConsent(const BLGDPRStatus& status) {
    // Updated before the event, which passes on the manager's own status and not the argument.
    _gdprStatus.SetGDPRValues(status);
    _answeredThisRun = true;
    Callbacks().OnConsentUpdated.Invoke(_gdprStatus);
}

void BLGDPRManager::ShowGDPR() {
    try {
        // A std::exception thrown by a listener is caught here, so a failing popup does not break
        // the caller.
        Callbacks().Show.Invoke();
    } catch (const std::exception& e) {
        LogCritical({std::string("An exception was raised while Displaying GDPR:") + e.what() + "\n(no stack trace)"});
    }
}

void BLGDPRManager::ResetStoredAnswer() {
    // Zero reads as no in StoredYes. Only the stored values change: a running manager keeps the
    // answer it has loaded.
    vb::StoredSettings::SetInt(kAnsweredKey, 0);
    vb::StoredSettings::SetInt(kConsentKey, 0);
    vb::StoredSettings::Save();
}

void BLGDPRManager::GDPRInitialized() {
    if (_answeredThisRun) {
        vb::StoredSettings::SetInt(kAnsweredKey, 1);
        // Anything short of full acceptance is stored as 0, so the next run loads a partial
        // acceptance as an answered refusal.
        vb::StoredSettings::SetInt(kConsentKey, _gdprStatus.IsFullyAccepted() ? 1 : 0);
        vb::StoredSettings::Save();
        _isGDPRAlreadyAnswered = true;
    } else {
        LogWarning("No answer was given in this run : the stored answer is kept");
    }
    // Sent whether or not an answer was given this run, so the event may carry a restored or
    // default status.
    BLAnalytics::NewDesignEvent("GdprResult",
                                {{"TargetedAdvertisingAccepted", TrueFalse(_gdprStatus.TargetedAdvertisingAccepted)},
                                 {"AnalyticsAccepted", TrueFalse(_gdprStatus.AnalyticsAccepted)},
                                 {"IsAboveAgeLimit", TrueFalse(_gdprStatus.IsAboveAgeLimit)}});
    Log({"Result : ", std::string("   - Is Targeted Advertising Accepted ? : ") + TrueFalse(_gdprStatus.TargetedAdvertisingAccepted),
         std::string("   - Is Analytics Accepted ? : ") + TrueFalse(_gdprStatus.AnalyticsAccepted),
         std::string("   - Is Age Above Limit ? : ") + TrueFalse(_gdprStatus.IsAboveAgeLimit)});
}

}  // namespace Brightloop
