/*
 * Runs the Facebook sign-in, link, reclaim and unlink as chains of callbacks between the social
 * kit and the backend. A link starts in LinkAccountWithFacebook; if the account is claimed
 * elsewhere, OnLinkError asks the player and GetLinkedFacebookAccountFromPlayfab signs in as the
 * other account. Sign-ins end in ConnectedToFacebook or NotConnectedToFacebook, which keep the
 * connection and error flags, while OnAvatarReady sets the same flags from title data. Replies can
 * arrive after the component is gone, so callbacks hold a vb::Ref to it and test that before using
 * it.
 */
#include "online/backend/FacebookManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/online/NetworkLoadingController.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TDFeatureState.h"
#include "hosted/GameBackend.h"
#include "hosted/SocialNetworkKit.h"
#include "online/backend/AccountReclaim.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/settings/SettingsToggleButton.h"

namespace Pellow {

VB_COMPONENT(FacebookManager);

using ServiceLocator::Service;
using vb::hosted::BackendError;
using vb::hosted::GameBackend;
using vb::hosted::SocialGraphResult;
using vb::hosted::SocialLoginResult;
using vb::hosted::SocialNetworkKit;

namespace {
const std::vector<std::string> cReadPermissions = {"public_profile", "email", "user_friends"};

void HideSpinner() {
    if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
}

// The backend refuses these unsent while nobody is logged in; the caller's error path runs.
bool Guarded(const std::function<void(const BackendError&)>& onError) {
    // A true result tells the caller to stop: onError has already run, before this returns, with
    // the cMustBeLoggedIn message.
    if (GameBackend::Instance().IsLoggedIn()) return false;
    onError(BackendError{vb::hosted::BackendErrorCode::Unknown, cMustBeLoggedIn});
    return true;
}

// Polls once a frame until the kit's callback sets `answered`. Both pointers are shared with that
// callback, so the storage it writes to stays alive whichever side finishes first.
vb::Routine WaitForLogin(std::shared_ptr<SocialLoginResult> result, std::shared_ptr<bool> answered) {
    while (!*answered) co_await vb::WaitForNextFrame();
    (void)result;
}
}  // namespace

void FacebookManager::Awake() { Service<FacebookManager>::Register(this); }

void FacebookManager::OnDestroy() { Service<FacebookManager>::Unregister(this, true); }

// Looks the service up again for as long as the reference is empty, so a ProfileService registered
// later than this component is still found. The result can be null.
ProfileService* FacebookManager::Profile() {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    return _profileService.get();
}

vb::Routine FacebookManager::InitFacebook() {
    // A second caller returns here while the kit is still not ready, so returning from this
    // routine doesn't mean the kit is initialised. Callers therefore loop on IsInitialized().
    if (_fbInitializing) co_return;
    Profile();
    SocialNetworkKit& kit = SocialNetworkKit::Instance();
    if (kit.IsInitialized()) co_return;
    _fbInitializing = true;
    vb::Log::Info("FB: Initializing Facebook..");
    auto done = std::make_shared<bool>(false);
    kit.Init([done] { *done = true; });
    while (!*done) co_await vb::WaitForNextFrame();
    vb::Log::Info("Facebook Initialized");
    // Cleared only once the kit has answered; clearing it earlier would let another start call
    // Init a second time.
    _fbInitializing = false;
}

vb::Routine FacebookManager::LinkAccountWithFacebook(std::function<void()> onSuccess, std::function<void()> onFailure) {
    SocialNetworkKit& kit = SocialNetworkKit::Instance();
    // InitFacebook may end at once because another start owns the initialisation. The extra
    // one-frame wait then gives that start time to finish, where looping straight on would block
    // the frame forever.
    while (!kit.IsInitialized()) {
        co_await InitFacebook();
        // Another start may be initialising: wait for it a frame at a time.
        if (!kit.IsInitialized()) co_await vb::WaitForNextFrame();
    }
    kit.ActivateApp();
    vb::Log::Info("[Network] Facebook: signing in with read permissions");
    auto result = std::make_shared<SocialLoginResult>();
    auto answered = std::make_shared<bool>(false);
    kit.LogInWithReadPermissions(cReadPermissions, [result, answered](const SocialLoginResult& r) {
        *result = r;
        *answered = true;
    });
    co_await WaitForLogin(result, answered);

    SendSocialRequests();
    HideSpinner();
    // An error raises the error flag and OnFacebookLoginError through
    // NotConnectedToFacebook(true). A cancelled sign-in, handled next, runs onFailure but leaves
    // the flags as they were.
    if (result->outcome == SocialLoginResult::Outcome::Error) {
        vb::Log::Error("Facebook Auth Error: " + WithoutToken(result->error + " " + result->rawResult, result->accessToken));
        if (onFailure) onFailure();
        NotConnectedToFacebook(true);
        co_return;
    }
    // A sign-in that reports success but carries no token is treated like a cancelled one, since
    // there is nothing to link with.
    if (result->outcome == SocialLoginResult::Outcome::Cancelled || result->accessToken.empty()) {
        vb::Log::Info("Facebook Auth Cancelled");
        if (onFailure) onFailure();
        co_return;
    }
    vb::Log::Info("Facebook Auth Complete");
    vb::Ref<FacebookManager> self(this);
    auto onLinkError = [self, onFailure](const BackendError& error) {
        if (self) self->OnLinkError(error, onFailure);
    };
    if (Guarded(onLinkError)) co_return;
    // The false means the link isn't forced: if the Facebook account belongs to another backend
    // account, the request fails with LinkedDeviceAlreadyClaimed and OnLinkError can ask the
    // player. SignInWithToken passes true once the player has agreed.
    GameBackend::Instance().LinkSocialAccount(
        result->accessToken, false,
        [self, onSuccess] {
            if (!self) return;
            // Listeners run before ConnectedToFacebook updates the flags, so
            // IsConnectedWithFacebook() may still return false inside them.
            self->OnPlayfabFBAuthSuccess.Invoke();
            self->ConnectedToFacebook();
            vb::Log::Info("Linked the account with Facebook");
            if (onSuccess) onSuccess();
        },
        onLinkError);
}

// Splits link failures in two. An account claimed elsewhere becomes a question to the player, and
// onFailure waits for a no; on a yes the reclaim takes over and may end in a restart. Other errors
// run onFailure immediately and clear the connection without raising the error event.
void FacebookManager::OnLinkError(const BackendError& error, std::function<void()> onFailure) {
    vb::Log::Error("Error linking Facebook account: " + error.GenerateErrorReport());
    if (error.Error == vb::hosted::BackendErrorCode::LinkedDeviceAlreadyClaimed) {
        vb::Ref<FacebookManager> self(this);
        AskToReclaimAccount(
            [self] {
                if (self) self->GetLinkedFacebookAccountFromPlayfab();
            },
            [self, onFailure] {
                vb::Log::Info("The player keeps this account; the Facebook account stays with the other one");
                if (onFailure) onFailure();
                if (self) self->NotConnectedToFacebook(false);
            });
        return;
    }
    if (onFailure) onFailure();
    NotConnectedToFacebook(false);
}

void FacebookManager::GetLinkedFacebookAccountFromPlayfab() {
    vb::Log::Info("This Facebook account is already linked to another account, which will be reclaimed");
    const std::optional<std::string> token = SocialNetworkKit::Instance().CurrentAccessToken();
    // The kit may have no token at all or an empty one; both need a new Facebook sign-in before
    // the backend can be asked.
    if (!token || token->empty()) {
        vb::Log::Info("No Facebook access token; refreshing it");
        vb::StartRoutine(this, LoginToFacebookToRefreshToken());
        return;
    }
    SignInWithToken(*token, true);
}

// Follows the same token check as the reclaim path but passes false, so a successful sign-in just
// marks the player connected, with no relinking and no restart.
void FacebookManager::LoginWithPlayFabUsingFacebook() {
    vb::Log::Info("Logging in to playfab with Facebook");
    const std::optional<std::string> token = SocialNetworkKit::Instance().CurrentAccessToken();
    if (!token || token->empty()) {
        vb::Log::Info("No Facebook access token; refreshing it");
        vb::StartRoutine(this, LoginToFacebookToRefreshToken());
        return;
    }
    SignInWithToken(*token, false);
}

// Logs in to the backend with the token. Without `reclaim` that is the end of it. With it, the
// account now signed in takes the social link by force, and only after that succeeds does
// LinkDeviceAndRestart move the device id. The order matters: both links go to whichever account
// is logged in at that moment, so the login has to come first.
void FacebookManager::SignInWithToken(const std::string& token, bool reclaim) {
    vb::Ref<FacebookManager> self(this);
    GameBackend::Instance().LoginWithSocialToken(
        token,
        [self, token, reclaim](const vb::hosted::LoginResult&) {
            if (!self) return;
            if (!reclaim) {
                vb::Log::Info("Logged in to playfab with Facebook");
                self->ConnectedToFacebook();
                return;
            }
            self->OnPlayfabFBAuthSuccess.Invoke();
            GameBackend::Instance().LinkSocialAccount(
                token, true, [] { LinkDeviceAndRestart("Linked this device to the reclaimed account", "Failed to link device ID to playfab account"); },
                [token](const BackendError& error) {
                    // A backend report may quote the request, so the token is cut out before the
                    // text reaches the log.
                    vb::Log::Error("Error linking Facebook account: " + WithoutToken(error.GenerateErrorReport(), token));
                });
        },
        [self, token](const BackendError& error) {
            vb::Log::Error("Error logging in to playfab with Facebook: " + WithoutToken(error.GenerateErrorReport(), token));
            if (self) self->NotConnectedToFacebook(true);
            HideSpinner();
        });
}

// Gets a fresh token by signing in to Facebook again, then logs in to the backend with it directly
// rather than through the two callers that start this routine when they have no token.
vb::Routine FacebookManager::LoginToFacebookToRefreshToken() {
    SocialNetworkKit& kit = SocialNetworkKit::Instance();
    while (!kit.IsInitialized()) {
        co_await InitFacebook();
        if (!kit.IsInitialized()) co_await vb::WaitForNextFrame();
    }
    ProfileService* profile = Profile();
    const ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    // Only a player whose profile says it is connected to Facebook is shown the sign-in; for
    // others, or with no profile loaded, the routine ends without touching the flags.
    if (!info || !info->IsConnectedToFB()) co_return;
    vb::Log::Info("Logging into facebook..");
    auto result = std::make_shared<SocialLoginResult>();
    auto answered = std::make_shared<bool>(false);
    kit.LogInWithReadPermissions(cReadPermissions, [result, answered](const SocialLoginResult& r) {
        *result = r;
        *answered = true;
    });
    co_await WaitForLogin(result, answered);
    // Cancelling leaves the flags and the error event alone, unlike the error case below, which
    // reports the player as disconnected with an error.
    if (result->outcome == SocialLoginResult::Outcome::Cancelled ||
        (result->outcome == SocialLoginResult::Outcome::Token && result->accessToken.empty())) {
        vb::Log::Info("Facebook Auth Cancelled");
        co_return;
    }
    if (result->outcome == SocialLoginResult::Outcome::Error) {
        vb::Log::Error("Facebook Auth Error: " + WithoutToken(result->error + " " + result->rawResult, result->accessToken));
        NotConnectedToFacebook(true);
        co_return;
    }
    SendSocialRequests();
    vb::Ref<FacebookManager> self(this);
    const std::string token = result->accessToken;
    GameBackend::Instance().LoginWithSocialToken(
        token,
        [self](const vb::hosted::LoginResult&) {
            vb::Log::Info("Logged into facebook after refreshing key");
            if (self) self->ConnectedToFacebook();
        },
        [self, token](const BackendError& error) {
            vb::Log::Error("Error logging in to playfab with Facebook: " + WithoutToken(error.GenerateErrorReport(), token));
            if (self) self->NotConnectedToFacebook(true);
        });
}

// Sends three independent requests whose replies may come in any order, so each handler checks its
// own reply and relies on none of the others.
void FacebookManager::SendSocialRequests() {
    SocialNetworkKit& kit = SocialNetworkKit::Instance();
    vb::Ref<FacebookManager> self(this);
    kit.Get(cFirstNameQuery, [self](const SocialGraphResult& r) {
        if (self) self->OnFirstName(r);
    });
    kit.Get(cPictureQuery, [self](const SocialGraphResult& r) {
        if (self) self->OnPicture(r);
    });
    kit.Get(cPictureUrlQuery, [self](const SocialGraphResult& r) {
        if (self) self->OnPictureUrl(r);
    });
}

void FacebookManager::OnFirstName(const SocialGraphResult& result) {
    // A failed request or an unexpected reply is dropped silently, which keeps the name already
    // held. The same holds for the two picture handlers.
    if (!result.error.empty() || !result.json.is_object()) return;
    auto it = result.json.find("first_name");
    if (it == result.json.end() || !it->is_string()) return;
    _facebookProfileName = it->get<std::string>();
    if (ProfileService* profile = Profile()) profile->ProfileRemote().UpdateDisplayNameRemote(_facebookProfileName, nullptr, nullptr);
}

void FacebookManager::OnPicture(const SocialGraphResult& result) {
    if (!result.error.empty() || !result.texture) return;
    _facebookProfileImageSprite = vb::Sprite::FromTexture(result.texture);
    // Matches the width and height of 128 requested in cPictureQuery.
    _facebookProfileImageSprite.rect = vb::Rect(0, 0, 128, 128);
}

void FacebookManager::OnPictureUrl(const SocialGraphResult& result) {
    if (!result.error.empty() || !result.json.is_object()) return;
    // With redirect=false the reply is JSON describing the picture, shaped like
    // {"data":{"url":"..."}}, instead of the image itself.
    auto data = result.json.find("data");
    if (data == result.json.end() || !data->is_object()) return;
    auto url = data->find("url");
    if (url == data->end() || !url->is_string()) return;
    // Stored before the check on the current avatar, so FacebookProfileImageURL() returns the
    // address even when the player's own picture is kept.
    _facebookProfileImageURL = url->get<std::string>();
    ProfileService* profile = Profile();
    ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    const ReadOnlyEntityData* record = info ? info->ClientEntityData().ReadOnlyData() : nullptr;
    // A missing AvatarURL counts as length 0. Lengths 0 to 3 go on to the upload, while 4 or more
    // keep the existing picture.
    const std::string current = record && record->AvatarURL ? *record->AvatarURL : std::string();
    // A picture the player already has (anything longer than a placeholder) stays.
    if (current.size() > 3) return;
    const std::string address = _facebookProfileImageURL;
    vb::Ref<FacebookManager> self(this);
    profile->ProfileRemote().UpdateAvatar(
        address,
        [self, address] {
            if (!self) return;
            // The local profile gets the address before UpdateAvatar raises its event, so
            // listeners that read the profile find the new picture.
            if (ProfileService* p = self->Profile())
                if (ClientPlayerInfo* i = p->ClientPlayerInfo())
                    if (PellowProfile* own = i->Profile()) own->UpdateAvatarURL(address);
            self->UpdateAvatar();
            vb::Log::Info("Updated the avatar with the Facebook picture");
        },
        [](const PellowError& error) { vb::Log::Error("Error updating the avatar: " + error.ToString()); });
}

// Only raises OnProfileUpdated; it downloads and stores nothing, so changed data must be in the
// profile before the call.
void FacebookManager::UpdateAvatar() {
    // Whatever shows the local player's picture listens to the profile.
    if (ProfileService* profile = Profile())
        if (ClientPlayerInfo* info = profile->ClientPlayerInfo())
            if (PellowProfile* own = info->Profile()) own->OnProfileUpdated.Invoke();
}

void FacebookManager::OnAvatarReady(int featureState) {
    using State = TDFeatureState::FeatureState;
    // The number comes from title data and may match no known state; such a value leaves all three
    // flags unchanged. ComingSoon differs from Live only in hiding the friends.
    switch (static_cast<State>(featureState)) {
    case State::Live:
    case State::UnlocksAtLevel:
        _showFacebookFriends = true;
        _isConnectedWithFacebook = true;
        _facebookErrorOccurred = false;
        break;
    case State::ComingSoon:
        _showFacebookFriends = false;
        _isConnectedWithFacebook = true;
        _facebookErrorOccurred = false;
        break;
    case State::Disabled:
        _showFacebookFriends = false;
        _isConnectedWithFacebook = false;
        _facebookErrorOccurred = false;
        break;
    default:
        break;
    }
}

// Nothing is unlinked until the player confirms. Without a UIService there is no way to ask, so
// the call does nothing.
void FacebookManager::LogoutWithFacebook(SettingsToggleButton* toggle) {
    vb::Ref<FacebookManager> self(this);
    vb::Ref<SettingsToggleButton> toggleRef(toggle);
    auto unlink = [self, toggleRef] {
        if (!self) return;
        if (auto* ui = Service<UIService>::Get()) ui->ShowSpinner();
        auto onError = [toggleRef](const BackendError& error) {
            vb::Log::Error("Error unlinking Facebook account: " + error.GenerateErrorReport());
            HideSpinner();
            if (toggleRef) toggleRef->ShowInActive();
            if (auto* ui = Service<UIService>::Get())
                ui->ShowConfirmationPopup(vb::Localization::Get("error"),
                                          vb::Localization::Get("error-unlinking-account") + error.ErrorMessage);
        };
        // The spinner is already showing here. When nobody is logged in, Guarded runs onError,
        // which hides it again, so returning leaves no spinner behind.
        if (Guarded(onError)) return;
        GameBackend::Instance().UnlinkSocialAccount(
            [self, toggleRef] {
                vb::Log::Info("Unlinked the Facebook account");
                HideSpinner();
                if (toggleRef) toggleRef->ShowInActive();
                // The Facebook session is closed only after the backend has confirmed the unlink,
                // so a refused unlink leaves the player signed in to Facebook.
                SocialNetworkKit::Instance().LogOut();
                if (!self) return;
                self->NotConnectedToFacebook(false);
                if (ProfileService* profile = self->Profile()) {
                    profile->ProfileRemote().UpdateAvatar(
                        "",
                        [self] {
                            if (self) self->UpdateAvatar();
                        },
                        [](const PellowError& error) { vb::Log::Error("Error clearing the avatar: " + error.ToString()); });
                    profile->ClientPlayerFriends().SetFriends({});
                }
                // Runs on this component, which is why it comes after the check that `self` still
                // exists.
                if (auto* chain = vb::GameObject::FindObjectOfType<NetworkLoadingController>())
                    vb::StartRoutine(self.get(), chain->RefreshFriendsRoutine());
            },
            onError);
    };
    if (auto* ui = Service<UIService>::Get())
        ui->ShowConfirmationPopup(vb::Localization::Get("warning"), vb::Localization::Get("logging-out-from-facebook"), unlink);
}

// Empties the friends list first so that entries from the previous state aren't shown while the
// refresh routine loads the new ones. _showFacebookFriends is left alone; OnAvatarReady is where
// it is turned on.
void FacebookManager::ConnectedToFacebook() {
    _isConnectedWithFacebook = true;
    _facebookErrorOccurred = false;
    if (ProfileService* profile = Profile()) profile->ClientPlayerFriends().SetFriends({});
    if (auto* chain = vb::GameObject::FindObjectOfType<NetworkLoadingController>())
        vb::StartRoutine(this, chain->RefreshFriendsRoutine());
}

void FacebookManager::NotConnectedToFacebook(bool withError) {
    _isConnectedWithFacebook = false;
    _showFacebookFriends = false;
    if (withError) {
        _facebookErrorOccurred = true;
        // Raised after the flags are set, so a listener that queries them sees the final state.
        // Passing false instead clears an error left from an earlier attempt.
        OnFacebookLoginError.Invoke();
    } else {
        _facebookErrorOccurred = false;
    }
    HideSpinner();
}

}  // namespace Pellow
