#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace vb::hosted {
struct BackendError;
struct SocialGraphResult;
}  // namespace vb::hosted

namespace Pellow {

class ProfileService;
class SettingsToggleButton;

// Links the backend account with a social-network account and signs in with it: the link (or, when
// the social account belongs to another backend account, that account's reclaim after the player
// agreed), the unlink, the backend sign-in with the social token, and the first name and picture taken
// from the social profile. Talks to the social network through vb::hosted::SocialNetworkKit. The
// access token is never logged. Registered as a service while it lives.
class FacebookManager : public vb::Component {
public:
    static constexpr const char* cFirstNameQuery = "/me?fields=first_name";
    static constexpr const char* cPictureQuery = "/me/picture?type=square&height=128&width=128";
    static constexpr const char* cPictureUrlQuery = "/me/picture?redirect=false&height=128&width=128";

    void Awake() override;
    void OnDestroy() override;

    // Initialises the social kit once; a second start while the first runs ends at once.
    vb::Routine InitFacebook();
    // Signs in to the social network and links the account; exactly one callback runs, except when a
    // reclaim the player agreed to restarts the game.
    vb::Routine LinkAccountWithFacebook(std::function<void()> onSuccess, std::function<void()> onFailure);
    // Asks for confirmation, then unlinks; the toggle shows inactive afterwards.
    void LogoutWithFacebook(SettingsToggleButton* toggle);
    // Signs in to the backend with the social account (the start-up chain, for a linked player).
    void LoginWithPlayFabUsingFacebook();
    // Signs in as the backend account the social account is linked to, takes the link and this
    // device over, and restarts the game. Asked of the player first (see AskToReclaimAccount).
    void GetLinkedFacebookAccountFromPlayfab();
    vb::Routine LoginToFacebookToRefreshToken();
    // Re-renders the local player's avatar.
    void UpdateAvatar();
    // Sets the flags from the title data's social-login feature state (its number).
    void OnAvatarReady(int featureState);

    bool IsConnectedWithFacebook() const { return _isConnectedWithFacebook; }
    bool ShowFacebookFriends() const { return _showFacebookFriends; }
    bool FacebookErrorOccurred() const { return _facebookErrorOccurred; }
    const vb::Sprite& FacebookProfileImageSprite() const { return _facebookProfileImageSprite; }
    const std::string& FacebookProfileName() const { return _facebookProfileName; }
    const std::string& FacebookProfileImageURL() const { return _facebookProfileImageURL; }
    bool Initializing() const { return _fbInitializing; }

    // A link or backend sign-in with the social account succeeded.
    vb::Event<> OnPlayfabFBAuthSuccess;
    // A sign-in ended in an error.
    vb::Event<> OnFacebookLoginError;

private:
    ProfileService* Profile();
    void SendSocialRequests();
    void OnFirstName(const vb::hosted::SocialGraphResult& result);
    void OnPicture(const vb::hosted::SocialGraphResult& result);
    void OnPictureUrl(const vb::hosted::SocialGraphResult& result);
    void OnLinkError(const vb::hosted::BackendError& error, std::function<void()> onFailure);
    // Signs in to the backend with the current token; `reclaim` goes on to take the account over.
    void SignInWithToken(const std::string& token, bool reclaim);
    void ConnectedToFacebook();
    void NotConnectedToFacebook(bool withError);

    bool _isConnectedWithFacebook = false;
    bool _showFacebookFriends = false;
    bool _facebookErrorOccurred = false;
    vb::Sprite _facebookProfileImageSprite;
    std::string _facebookProfileName;
    std::string _facebookProfileImageURL;
    vb::Ref<ProfileService> _profileService;
    bool _fbInitializing = false;
};

}  // namespace Pellow
