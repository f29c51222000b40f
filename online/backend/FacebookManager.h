#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Pellow {

// The social-network sign-in. This build has no social-network client: initialising ends at once and
// a login finds no access token. Registered as a service while it lives.
class FacebookManager : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    vb::Routine InitFacebook();
    void LoginWithPlayFabUsingFacebook();
    bool initialised() const { return _initialised; }

    bool isConnectedWithFacebook = false;
    bool facebookErrorOccurred = false;
    // A backend login through the social network succeeded / a refresh of its key failed.
    vb::Event<> OnPlayfabFBAuthSuccess;
    vb::Event<> OnFacebookLoginError;

    // Links the backend account with the social network; answers through one callback. Without a
    // social-network client it fails on the next frame.
    vb::Routine LinkAccountWithFacebook(std::function<void()> onSuccess, std::function<void()> onFailure);
    // Signs out and shows the toggle inactive.
    void LogoutWithFacebook(class SettingsToggleButton* toggle);

private:
    bool _initialised = false;
};

}  // namespace Pellow
