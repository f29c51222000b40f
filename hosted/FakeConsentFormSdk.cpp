/*
 * Answers consent calls from the scripted fields, each through Later after `delay`. An update that
 * succeeds sets the status and lets a form be offered; showing one then writes the consent strings
 * to the stored settings. A step that fails hands over its error and leaves the status as it was.
 */
#include "hosted/FakeConsentFormSdk.h"

#include "engine/storage/StoredSettings.h"

namespace vb::hosted {

void FakeConsentFormSdk::Reset() {
    updateStatus = ConsentStatus::NotRequired;
    formAvailable = false;
    updateError.reset();
    loadError.reset();
    showError.reset();
    formAnswer = FormAnswer::Accept;
    initializeSilently = false;
    delay = 0.0f;
    _status = ConsentStatus::Unknown;
    _updated = false;
    _formsShown = 0;
    ForgetCalls();
}

void FakeConsentFormSdk::InitializeAds(std::function<void(const std::string& status)> done) {
    Record("InitializeAds");
    if (initializeSilently) return;
    Later([done] { if (done) done("Ready"); }, delay);
}

void FakeConsentFormSdk::RequestConsentInfoUpdate(bool underAgeOfConsent, const std::string& testDeviceId, Done done) {
    Record(std::string("RequestConsentInfoUpdate ") + (underAgeOfConsent ? "true" : "false") + " " + testDeviceId);
    Later([this, done] {
        // The error and status are read when the answer runs, so a script changed during the delay
        // still counts.
        if (!updateError) {
            _updated = true;
            _status = updateStatus;
        }
        if (done) done(updateError);
    }, delay);
}

void FakeConsentFormSdk::LoadForm(Done done) {
    Record("LoadForm");
    Later([this, done] { if (done) done(loadError); }, delay);
}

void FakeConsentFormSdk::ShowForm(Done done) {
    Record("ShowForm");
    // Counted before the Silence test, so a form left unanswered counts as shown.
    ++_formsShown;
    if (formAnswer == FormAnswer::Silence) return;
    Later([this, done] {
        if (!showError) {
            // The platform's shared preferences are the game's stored settings on the desktop.
            bool accept = formAnswer == FormAnswer::Accept;
            StoredSettings::SetString("IABTCF_TCString", accept ? "CPfakeAcceptedTCString" : "CPfakeRefusedTCString");
            StoredSettings::SetString("IABTCF_PurposeConsents", accept ? kAllPurposes : kNoPurposes);
            // Set before `done` runs, so the callback already sees Obtained.
            _status = ConsentStatus::Obtained;
        }
        if (done) done(showError);
    }, delay);
}

}  // namespace vb::hosted
