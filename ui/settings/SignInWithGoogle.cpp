/*
 * Takes a press of the toggle through a connectivity check, the platform's sign-in and the link of
 * the returned auth code to the backend account. The last two answer later, through callbacks that
 * hold a reference to this component and test it before use, since it may be gone by then. The
 * spinner shown at the press is hidden on each path that ends the attempt, even without the
 * component. SignedIn and SignedOut set the toggle's look and the login flag together, while the
 * error look leaves the flag as it was.
 */
#include "ui/settings/SignInWithGoogle.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/services/Service.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/GameBackend.h"
#include "hosted/GameServices.h"
#include "online/backend/ProfileService.h"
#include "online/backend/GoogleManager.h"
#include "online/backend/NetworkService.h"
#include "ui/UIService.h"
#include "ui/settings/SettingsToggleButton.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(SignInWithGoogle);

using ServiceLocator::Service;

void SignInWithGoogle::Serialize(vb::FieldIO& io) { io("_googleToggleButton", _googleToggleButton); }

// The object switches itself off as it wakes, so the toggle stays unseen until other code
// activates it.
void SignInWithGoogle::Awake() { gameObject()->SetActive(false); }

namespace {
void HideSpinner() {
    if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
}
}  // namespace

// Without a profile service or player info the account stays empty and the toggle shows signed
// out, even if GoogleManager reports a login.
void SignInWithGoogle::ReflectLoginState() {
    auto* profile = Service<ProfileService>::Get();
    const ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    std::optional<vb::Json> account;
    if (info) account = info->UserAccountInfo();
    auto* google = Service<GoogleManager>::Get();
    // A "GoogleInfo" key that holds a JSON null counts as not linked.
    const bool googleInfo = account && account->is_object() && account->contains("GoogleInfo") &&
                            !(*account)["GoogleInfo"].is_null();
    if (account && (googleInfo || (google && google->IsLoggedInWithGoogle())))
        SignedIn();
    else
        SignedOut();
}

void SignInWithGoogle::SignedIn() {
    if (_googleToggleButton) _googleToggleButton->ShowActive();
    _isLoggedIntoGoogle = true;
    HideSpinner();
}

void SignInWithGoogle::SignedOut() {
    if (_googleToggleButton) _googleToggleButton->ShowInActive();
    _isLoggedIntoGoogle = false;
    HideSpinner();
}

void SignInWithGoogle::OnGoogleSignInButtonClicked() {
    auto* network = Service<NetworkService>::Get();
    // Checked before the spinner is shown, so this return has nothing to hide and leaves the
    // toggle's state alone.
    if (!network || !network->HasConnectivity()) {
        if (auto* n = Service<NotificationService>::Get()) n->ShowFeedbackNotification(vb::Localization::Get("offline"));
        return;
    }
    if (auto* ui = Service<UIService>::Get()) ui->ShowSpinner();
    vb::Ref<SignInWithGoogle> self(this);
    vb::hosted::GameServices::Instance().SignIn([self](const vb::hosted::GameServicesSignInResult& result) {
        if (self) self->OnGameServicesSignIn(result);
        else HideSpinner();
    });
}

void SignInWithGoogle::OnGameServicesSignIn(const vb::hosted::GameServicesSignInResult& result) {
    using Outcome = vb::hosted::GameServicesSignInResult::Outcome;
    // A sign-in that succeeds without an auth code is treated as a cancel, because the code is
    // what the link below sends.
    if (result.outcome == Outcome::Cancelled || (result.outcome == Outcome::Code && result.serverAuthCode.empty())) {
        vb::Log::Info("Google sign-in cancelled");
        SignedOut();
        return;
    }
    if (result.outcome == Outcome::Error) {
        vb::Log::Error("Google sign-in failed: " + result.error);
        if (_googleToggleButton) _googleToggleButton->ShowError();
        HideSpinner();
        return;
    }
    auto& backend = vb::hosted::GameBackend::Instance();
    // Without a backend login there is no account to link to; the error is built here and takes
    // the same route as a refused link.
    if (!backend.IsLoggedIn()) {
        OnPlayFabError({vb::hosted::BackendErrorCode::Unknown, cMustBeLoggedIn});
        return;
    }
    vb::Ref<SignInWithGoogle> self(this);
    // Copied because the result is only a reference, while the link's answer may come after this
    // call has returned.
    const std::string code = result.serverAuthCode;
    backend.LinkGameServicesAccount(
        code, false,
        [self] {
            // GoogleManager learns of the link even when this component is gone.
            if (auto* google = Service<GoogleManager>::Get()) google->SignedIn();
            if (self) self->SignedIn();
            else HideSpinner();
        },
        [self, code](const vb::hosted::BackendError& error) {
            // Linked to another account: that account can be taken over, if the player agrees.
            if (error.Error == vb::hosted::BackendErrorCode::LinkedDeviceAlreadyClaimed) {
                // The toggle returns to signed out and the spinner goes before GoogleManager
                // continues with the same code.
                if (self) self->SignedOut();
                else HideSpinner();
                if (auto* google = Service<GoogleManager>::Get()) google->GetLinkedGoogleAccountFromPlayFab(code);
                return;
            }
            if (self) self->OnPlayFabError(error);
            else HideSpinner();
        });
}

void SignInWithGoogle::OnPlayFabError(const vb::hosted::BackendError& error) {
    vb::Log::Info("Playfab error: " + error.GenerateErrorReport());
    if (_googleToggleButton) _googleToggleButton->ShowError();
    HideSpinner();
}

}  // namespace Pellow
