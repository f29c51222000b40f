/*
 * Control passes through a chain of service callbacks: start the advertising SDK, update the
 * consent information, load a form, show it if required, then load again to learn the new status.
 * HandleStatus and HandleError are the two ends of the chain; both update the consent before they
 * complete the module, so the next step of the flow finds the answer in place.
 */
#include "kit/consent/BLGoogleUMP.h"

#include "engine/core/TypeRegistry.h"
#include "kit/consent/BLCMPReader.h"
#include "kit/consent/BLGDPRManager.h"
#include "kit/consent/BLGoogleMobileAdsSDK.h"

namespace Brightloop {

VB_COMPONENT(BLGoogleUMP);
VB_ASSET(BLGoogleUMPSettings);

namespace {
vb::hosted::ConsentFormSdk& Sdk() { return vb::hosted::ConsentFormSdk::Instance(); }
std::string StatusText(BLGoogleUMP::ConsentStatus s) { return std::to_string(static_cast<int>(s)); }
}  // namespace

// Service callbacks test this after the reference; one that finds the module completed changes
// nothing.
bool BLGoogleUMP::Alive() const { return GetInitializationStatus() != InitializationStatus::COMPLETED; }

void BLGoogleUMP::InitSdk() {
    BLGoogleMobileAdsSDK& ads = BLGoogleMobileAdsSDK::Instance();
    // Registering comes before Initialize, so a start that completes inside that call is not
    // missed.
    if (ads.WhenInitialized(this, _waitingForSdk, [this] { Continue(); })) return;
    BLGoogleUMPSettings* s = Settings();
    ads.Initialize(s && s->TestMode, s ? s->TestDeviceID : std::string());
}

void BLGoogleUMP::Continue() {
    if (_hasForm) {
        Show();
        return;
    }
    BLGoogleUMPSettings* s = Settings();
    std::string testDevice = s && s->TestMode ? s->TestDeviceID : std::string();
    // The reference tells the callback whether the component still exists; the captured `this`
    // alone could dangle.
    vb::Ref<vb::Component> self(this);
    Sdk().RequestConsentInfoUpdate(false, testDevice, [this, self](std::optional<vb::hosted::ConsentFormSdk::FormError> error) {
        if (!self || !Alive()) return;
        if (error) {
            HandleError(error->code, error->message);
            return;
        }
        ConsentStatus status = Sdk().consentStatus();
        Log("Consent info updated with status : " + StatusText(status));
        // With no form to load, the status decides alone: NotRequired accepts everything, while
        // Required ends in HandleError with code -1.
        if (Sdk().IsConsentFormAvailable())
            LoadForm();
        else
            HandleStatus(status);
    });
}

void BLGoogleUMP::LoadForm() {
    vb::Ref<vb::Component> self(this);
    Sdk().LoadForm([this, self](std::optional<vb::hosted::ConsentFormSdk::FormError> error) {
        if (!self || !Alive()) return;
        if (error) {
            HandleError(error->code, error->message);
            return;
        }
        ConsentStatus status = Sdk().consentStatus();
        Log("Consent loaded with status : " + StatusText(status));
        // Must precede Show, because RequestShow returns at once without a form.
        _hasForm = true;
        if (status == ConsentStatus::Required)
            Show();
        else
            HandleStatus(status);
    });
}

void BLGoogleUMP::RequestShow() {
    if (!_hasForm) return;
    vb::Ref<vb::Component> self(this);
    Sdk().ShowForm([this, self](std::optional<vb::hosted::ConsentFormSdk::FormError> error) {
        if (!self || !Alive()) return;
        if (error) {
            HandleError(error->code, error->message);
            return;
        }
        Log("Consent showed with status : " + StatusText(Sdk().consentStatus()));
        // The shown form is used up. Loading the next one brings the new status: Obtained ends the
        // chain, Required shows the form again.
        _hasForm = false;
        LoadForm();
    });
}

void BLGoogleUMP::HandleStatus(ConsentStatus status) {
    BLGDPRManager* manager = Manager();
    if (status == ConsentStatus::Obtained) {
        // Only targeted advertising comes from the IAB strings; analytics and the age limit keep
        // the manager's values.
        manager->gdprStatus().TargetedAdvertisingAccepted = BLCMPReader::HasGenericConsent();
        UpdateConsent(manager->gdprStatus());
        InitializationComplete(true);
        return;
    }
    if (status == ConsentStatus::NotRequired) {
        UpdateConsent(BLGDPRStatus::FullyAccepted());
        InitializationComplete(true);
        return;
    }
    // The service gave no usable answer: it ends as an error does, so the consent flow goes on.
    HandleError(-1, "Consent status " + StatusText(status) + " is neither obtained nor not required");
}

void BLGoogleUMP::HandleError(int code, const std::string& message) {
    LogError("Error " + std::to_string(code) + " : " + message);
    BLGDPRManager* manager = Manager();
    // An earlier answer survives an error. Without one, Refused turns off advertising and the age
    // limit but leaves analytics on.
    UpdateConsent(manager->isGDPRAlreadyAnswered() ? manager->gdprStatus() : BLGDPRStatus::Refused());
    InitializationComplete(false);
}

std::string BLGoogleUMP::GetTcfString() { return BLCMPReader::GetTCFString(); }

}  // namespace Brightloop
