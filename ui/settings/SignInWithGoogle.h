#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb::hosted {
struct BackendError;
struct GameServicesSignInResult;
}  // namespace vb::hosted

namespace Pellow {

class SettingsToggleButton;

// The Google sign-in toggle of the settings screen. A press while connected signs in to the platform's
// game services and links that account to the player's; it ends, whatever the answer, signed in,
// signed out or in the error state (each hides the spinner). A game-services account linked to another
// backend account is offered for takeover (GoogleManager).
class SignInWithGoogle : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void ReflectLoginState();
    void SignedIn();
    void SignedOut();
    void OnGoogleSignInButtonClicked();
    void OnPlayFabError(const vb::hosted::BackendError& error);
    void OnGameServicesSignIn(const vb::hosted::GameServicesSignInResult& result);

    bool IsLoggedIntoGoogle() const { return _isLoggedIntoGoogle; }
    SettingsToggleButton* Toggle() const { return _googleToggleButton.get(); }
    void SetToggle(SettingsToggleButton* toggle) { _googleToggleButton = toggle; }

private:
    vb::Ref<SettingsToggleButton> _googleToggleButton;
    bool _isLoggedIntoGoogle = false;
};

}  // namespace Pellow
