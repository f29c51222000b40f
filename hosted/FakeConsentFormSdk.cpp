/*
 * Plays the consent-form service from scripted fields, logging each request and answering through
 * Later. An update must succeed before a form counts as available; answering a shown form writes
 * the consent strings to the stored settings and sets the status. The update and load errors are
 * read when the answer runs, whereas ShowForm checks for its error at the call.
 */
#include "hosted/FakeConsentFormSdk.h"

#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"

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
    // Closed without an answer, so the callback given to ShowForm for that form never runs.
    if (ConsentFormDialog* open = _dialog.get()) open->Dismiss();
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
        // A failed update leaves the status and the availability flag as they were.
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
    ++_formsShown;
    if (showError) {
        Later([this, done] { if (done) done(showError); }, delay);
        return;
    }
    // One form at a time: a form still open goes away and its callback is dropped.
    if (ConsentFormDialog* open = _dialog.get()) open->Dismiss();
    _dialog = ConsentFormDialog::Show([this, done](bool accepted) {
        // The platform's shared preferences are the game's stored settings on the desktop.
        StoredSettings::SetString("IABTCF_TCString", accepted ? "CPfakeAcceptedTCString" : "CPfakeRefusedTCString");
        StoredSettings::SetString("IABTCF_PurposeConsents", accepted ? kAllPurposes : kNoPurposes);
        _status = ConsentStatus::Obtained;
        if (done) done(std::nullopt);
    });
    if (formAnswer != FormAnswer::Accept && formAnswer != FormAnswer::Refuse) return;
    // A scripted player presses the button once the form is up.
    Ref<ConsentFormDialog> shown = _dialog;
    // The choice is fixed now and the Ref names this very form, so a press due after the form was
    // closed or replaced does nothing.
    Later([shown, accept = formAnswer == FormAnswer::Accept] {
        if (ConsentFormDialog* d = shown.get()) (accept ? d->acceptButton : d->refuseButton)->Press();
    }, delay);
}

FakeConsentFormSdk::~FakeConsentFormSdk() {
    // The form answers into this service: it goes with it.
    if (ConsentFormDialog* open = _dialog.get()) open->Dismiss();
}

}  // namespace vb::hosted
