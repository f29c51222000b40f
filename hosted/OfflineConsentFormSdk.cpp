/*
 * Gives each consent call a fixed answer on a later frame: starting the ads reports ready, while
 * updating and loading fail with the network error. Showing fails differently, because no form can
 * have been loaded.
 */
#include "hosted/OfflineConsentFormSdk.h"

namespace vb::hosted {

namespace {
ConsentFormSdk::FormError Unreachable() {
    return {OfflineConsentFormSdk::kNetworkError, "Error making request: the consent service cannot be reached"};
}
}  // namespace

void OfflineConsentFormSdk::InitializeAds(std::function<void(const std::string& status)> done) {
    Record("InitializeAds");
    // The handler is copied into the answer, since it must outlive this call.
    Later([done] {
        if (done) done("Ready");
    });
}

void OfflineConsentFormSdk::RequestConsentInfoUpdate(bool underAgeOfConsent, const std::string& testDeviceId, Done done) {
    Record(std::string("RequestConsentInfoUpdate ") + (underAgeOfConsent ? "true" : "false") + " " + testDeviceId);
    Later([done] {
        if (done) done(Unreachable());
    });
}

void OfflineConsentFormSdk::LoadForm(Done done) {
    Record("LoadForm");
    Later([done] {
        if (done) done(Unreachable());
    });
}

void OfflineConsentFormSdk::ShowForm(Done done) {
    Record("ShowForm");
    Later([done] {
        if (done) done(FormError{3, "No consent form is loaded"});
    });
}

}  // namespace vb::hosted
