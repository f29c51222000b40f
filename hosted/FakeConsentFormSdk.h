#pragma once
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "hosted/ConsentFormDialog.h"
#include "hosted/ConsentFormSdk.h"

namespace vb::hosted {

// A scriptable consent-form service for tests: the status the update gives, whether a form is
// offered, an error at any step, and what the player does with a shown form. A shown form is an
// Accept/Refuse dialog (ConsentFormDialog): Accept and Refuse press its button on a later frame,
// Player leaves it to the player (a window's, or a headless input script), Silence leaves it up
// unanswered. Accepting writes the IAB consent strings with every purpose consented, refusing writes
// them with none; both leave the status Obtained. Calls are recorded.
class FakeConsentFormSdk : public ConsentFormSdk {
public:
    enum class FormAnswer { Accept, Refuse, Player, Silence };

    FakeConsentFormSdk() = default;
    ~FakeConsentFormSdk() override;

    ConsentStatus updateStatus = ConsentStatus::NotRequired;
    bool formAvailable = false;
    std::optional<FormError> updateError;
    std::optional<FormError> loadError;
    std::optional<FormError> showError;
    FormAnswer formAnswer = FormAnswer::Accept;
    bool initializeSilently = false;
    // Seconds before each answer.
    float delay = 0.0f;

    // The purpose-consent text written on accept (ten purposes and more).
    static constexpr const char* kAllPurposes = "11111111111";
    static constexpr const char* kNoPurposes = "00000000000";

    void Install() { SetInstance(this); }
    void Reset();
    int formsShown() const { return _formsShown; }
    // The form on screen (nothing when none is).
    ConsentFormDialog* dialog() const { return _dialog.get(); }

    void InitializeAds(std::function<void(const std::string& status)> done) override;
    void RequestConsentInfoUpdate(bool underAgeOfConsent, const std::string& testDeviceId, Done done) override;
    ConsentStatus consentStatus() const override { return _status; }
    bool IsConsentFormAvailable() const override { return _updated && formAvailable; }
    void LoadForm(Done done) override;
    void ShowForm(Done done) override;

private:
    ConsentStatus _status = ConsentStatus::Unknown;
    bool _updated = false;
    int _formsShown = 0;
    Ref<ConsentFormDialog> _dialog;
};

}  // namespace vb::hosted
