/*
 * Runs the Google sign-in and mirrors its outcome on a toggle button. ReflectLoginState draws the
 * known state without a request, while a click checks the connection, shows the spinner and sends
 * the login to the backend. The answer arrives later in one of two callbacks, which end in
 * SignedIn or OnPlayFabError.
 */
#include "ui/settings/SignInWithGoogle.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/GoogleManager.h"
#include "online/backend/NetworkService.h"
#include "ui/UIService.h"
#include "ui/settings/SettingsToggleButton.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(SignInWithGoogle);

using ServiceLocator::Service;

void SignInWithGoogle::Serialize(vb::FieldIO& io) { io("_googleToggleButton", _googleToggleButton); }

// The object starts switched off, and nothing in this class switches it on again.
void SignInWithGoogle::Awake() { gameObject()->SetActive(false); }

namespace {
void HideSpinner() {
    if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
}
}  // namespace

void SignInWithGoogle::ReflectLoginState() {
    // Without a backend account there is no Google link to show.
    if (vb::hosted::GameBackend::Instance().IsLoggedIn() && GoogleManager::IsLoggedInWithGoogle())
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
    // Checked before the spinner appears, since no callback would come to hide it after this early
    // return.
    if (!network || !network->HasConnectivity()) {
        if (auto* n = Service<NotificationService>::Get()) n->ShowFeedbackNotification(vb::Localization::Get("offline"));
        return;
    }
    if (auto* ui = Service<UIService>::Get()) ui->ShowSpinner();
    // The answer can arrive after this component is gone, so the callbacks hold a Ref and test it
    // instead of using a bare this.
    vb::Ref<SignInWithGoogle> self(this);
    vb::hosted::GameBackend::Instance().LoginWithGoogleAccount(
        "",
        [self] {
            // Recorded before the test of self, so the login is remembered even when the button no
            // longer exists; the spinner is hidden in either case.
            GoogleManager::SetLoggedInWithGoogle(true);
            if (self) self->SignedIn();
            else HideSpinner();
        },
        [self](const vb::hosted::BackendError& error) {
            if (self) self->OnPlayFabError(error);
            else HideSpinner();
        });
}

// Changes the look of the toggle but leaves _isLoggedIntoGoogle as it was.
void SignInWithGoogle::OnPlayFabError(const vb::hosted::BackendError& error) {
    vb::Log::Info("Playfab error: " + error.GenerateErrorReport());
    if (_googleToggleButton) _googleToggleButton->ShowError();
    HideSpinner();
}

}  // namespace Pellow
