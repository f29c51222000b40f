/*
 * Runs the settings screen: wires its buttons, toggles and service events, and refreshes what it
 * shows each time it opens. Awake makes the connections once; Show then reads title data,
 * language, profile and login state to decide which parts are visible. Connectivity is handled
 * twice: the online buttons are dimmed by SetOnlineLook, and the actions that need a connection
 * test Connected again when pressed. The Facebook path runs from the toggle through linking to a
 * once-only reward, with flags on the screen and a mark in the player's record keeping it from
 * being asked for or paid twice. Services and layout references may be absent, so they are tested
 * before anything is called on them.
 */
#include "ui/screens/SettingsViewModel.h"

#include "economy/EconomyService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Browser.h"
#include "engine/input/Clipboard.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/audio/SoundController.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/FlagsConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "online/backend/FacebookManager.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "rendering/GraphicsController.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/screens/ReviewPopupViewModel.h"
#include "ui/settings/ChangeNameViewModel.h"
#include "ui/settings/DeleteAccountViewModel.h"
#include "ui/settings/GraphicsPopupViewModel.h"
#include "ui/settings/LanguagePopupViewModel.h"
#include "ui/settings/SettingsToggleButton.h"
#include "ui/settings/SignInWithGoogle.h"
#include "ui/widgets/FlagImage.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(SettingsViewModel);

using ServiceLocator::Service;
using SignIn = TDNativeFeatureState::SignInState;

// Each string is the key its field is stored under. A member can be renamed freely while its
// string stays the same, but changing a string cuts the field off from data already saved with the
// old key. References may stay empty in a layout, which is why the methods below test them before
// calling through them.
void SettingsViewModel::Serialize(vb::FieldIO& io) {
    io("_closeButton", _closeButton);
    io("_resumeButton", _resumeButton);
    io("_scrollRect", _scrollRect);
    io("_onlineFeatureButtons", _onlineFeatureButtons);
    io("_onlineFeatureContainers", _onlineFeatureContainers);
    io("_localizedPlayerIDTag", _localizedPlayerIDTag);
    io("_playerID", _playerID);
    io("_displayNameText", _displayNameText);
    io("_profileArea", _profileArea);
    io("_backFromSettingsButton", _backFromSettingsButton);
    io("_backgroundImage", _backgroundImage);
    io("_flagImage", _flagImage);
    io("_currentGraphicsText", _currentGraphicsText);
    io("_musicButton", _musicButton);
    io("_sfxAndMusicButton", _sfxAndMusicButton);
    io("_vibrationButton", _vibrationButton);
    io("_facebookToggle", _facebookToggle);
    io("_googlePlayToggle", _googlePlayToggle);
    io("_appleToggle", _appleToggle);
    io("_googleSignIn", _googleSignIn);
    io("_languageButton", _languageButton);
    io("_graphicsButton", _graphicsButton);
    io("_copyIdButton", _copyIdButton);
    io("_aboutButton", _aboutButton);
    io("_rateButton", _rateButton);
    io("_changeNameButton", _changeNameButton);
    io("_deleteAccountButton", _deleteAccountButton);
    io("_aboutURL", _aboutURL);
}

// Connects the screen once, before it is used. The close and resume buttons share one handler, and
// the toggles report their new state through OnToggled rather than onClick, so their handlers
// receive the value instead of having to work it out.
void SettingsViewModel::Awake() {
    ViewModel::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { BackButtonPressed(); });
    if (_resumeButton) _resumeButton->onClick.AddListener([this] { BackButtonPressed(); });
    if (_languageButton) _languageButton->onClick.AddListener([this] { OnChangeLanguageButton(); });
    if (_graphicsButton) _graphicsButton->onClick.AddListener([this] { OnChangeGraphicsButton(); });
    if (_copyIdButton) _copyIdButton->onClick.AddListener([this] { CopyIDToClipboard(); });
    if (_aboutButton) _aboutButton->onClick.AddListener([this] { OnAboutButton(); });
    if (_rateButton) _rateButton->onClick.AddListener([this] { OnRateGame(); });
    if (_changeNameButton) _changeNameButton->onClick.AddListener([this] { OnChangeName(); });
    if (_deleteAccountButton) _deleteAccountButton->onClick.AddListener([this] { OnDeleteAccount(); });
    if (_facebookToggle)
        if (vb::Button* b = _facebookToggle->Button()) b->onClick.AddListener([this] { PressedConnectWithFacebook(); });
    // The Google press is handed to the sign-in component, so it is connected only when both the
    // toggle and that component exist. The reference is tested again inside the handler because a
    // press can come long after this check.
    if (_googlePlayToggle && _googleSignIn)
        if (vb::Button* b = _googlePlayToggle->Button())
            b->onClick.AddListener([this] {
                if (_googleSignIn) _googleSignIn->OnGoogleSignInButtonClicked();
            });

    // A saved profile change redraws the ID and name while the screen is up. Without a profile at
    // this point there is no subscription, and the texts are then refreshed by Show alone.
    if (auto* profile = Service<ProfileService>::Get())
        if (ClientPlayerInfo* info = profile->ClientPlayerInfo())
            _savedSubscription =
                info->ClientEntityData().OnClientEntityDataSaved.Subscribe(this, [this] { OnClientEntityDataSaved(); });
    // These events can arrive without a press on this screen, since the service raises them
    // itself. A success therefore may reach FacebookLoginSuccess both from here and from the link
    // callback in PressedConnectWithFacebook, and that method has to bear being called twice.
    if (auto* facebook = Service<FacebookManager>::Get()) {
        _fbSuccessSubscription = facebook->OnPlayfabFBAuthSuccess.Subscribe(this, [this] { FacebookLoginSuccess(); });
        _fbErrorSubscription = facebook->OnFacebookLoginError.Subscribe(this, [this] { FacebookLoginError(); });
    }
    if (_musicButton) _musicButton->OnToggled.Subscribe(this, [this](bool on) { OnMusicToggle(on); });
    if (_sfxAndMusicButton) _sfxAndMusicButton->OnToggled.Subscribe(this, [this](bool on) { OnSFXAndMusicToggle(on); });
    if (_vibrationButton) _vibrationButton->OnToggled.Subscribe(this, [this](bool on) { OnVibrationToggle(on); });
    // The subscription number is kept because OnDestroy needs it to unsubscribe. The connection
    // type is passed on as an int, and NetworkStatusChanged compares it with the enum's value cast
    // the same way.
    if (auto* network = Service<NetworkService>::Get())
        _networkSubscription = network->OnNetworkServiceStatusChanged.Subscribe(
            this, [this](NetworkService::ConnectionType type) { NetworkStatusChanged(static_cast<int>(type)); });
    // The toggle's parent is switched, not the toggle, so whatever else sits in that holder goes
    // with it. The Google holder is only on provisionally: Show sets it again from the title data.
    // The Apple holder is switched off here and not touched by Show.
    if (_googlePlayToggle && _googlePlayToggle->transform()->parent())
        _googlePlayToggle->transform()->parent()->gameObject()->SetActive(true);
    if (_appleToggle && _appleToggle->transform()->parent())
        _appleToggle->transform()->parent()->gameObject()->SetActive(false);
}

// The handler captures this screen's raw pointer, so it must not stay registered after the screen
// is gone. The service is looked up again rather than remembered, because it may already have been
// removed when the screen is destroyed.
void SettingsViewModel::OnDestroy() {
    if (_networkSubscription)
        if (auto* network = Service<NetworkService>::Get()) network->OnNetworkServiceStatusChanged.Unsubscribe(_networkSubscription);
}

// Marks the screen open and brings the online buttons and the Facebook toggle up to date.
// NetworkStatusChanged ignores events while the object is inactive, so this is where a change
// missed in the meantime is caught up.
void SettingsViewModel::OnEnable() {
    IsOpen = true;
    vb::Ref<SettingsViewModel> self(this);
    // Once the frame has ended the network state is settled for this frame.
    vb::StartRoutine(this, [](vb::Ref<SettingsViewModel> s) -> vb::Routine {
        co_await vb::WaitForNextFrame();
        // The screen may have been destroyed during the frame of waiting.
        if (!s) co_return;
        if (s->Connected())
            s->EnableAllOnlineButtons();
        else
            s->DisableAllOnlineButtons();
    }(self));
    if (auto* facebook = Service<FacebookManager>::Get(); facebook && _facebookToggle) {
        if (facebook->IsConnectedWithFacebook())
            _facebookToggle->ShowActive();
        else if (facebook->FacebookErrorOccurred())
            _facebookToggle->ShowError();
    }
}

// However the screen goes off (hidden, its object switched off or destroyed), it is no longer open.
void SettingsViewModel::OnDisable() { IsOpen = false; }

// No network service counts as not connected, so the online actions then answer with the offline
// notice instead of going ahead.
bool SettingsViewModel::Connected() const {
    auto* network = Service<NetworkService>::Get();
    return network && network->HasConnectivity();
}

void SettingsViewModel::Offline() const {
    if (auto* n = Service<NotificationService>::Get()) n->ShowFeedbackNotification(vb::Localization::Get("offline"));
}

// Refreshes everything that may have changed since the last opening. The order matters for the
// login holders: UpdateSocialButtons switches off all online containers first, and the Google and
// Facebook steps come after it, so a holder that is also in that list ends up as the title data
// says.
void SettingsViewModel::Show() {
    ViewModel::Show();
    // Set here as well as in OnEnable, because showing a screen whose object is already active
    // does not enable it again.
    IsOpen = true;
    if (vb::ScrollRect* scroll = _scrollRect.get()) {
        vb::RectTransform* content = scroll->content();
        // The half unit absorbs rounding in the layout. With a view 800 high, content of 800.3
        // stays fixed, since 800.3 is not above 800.5, while content of 801 scrolls.
        vb::RectTransform* view = scroll->viewport();
        // The body scrolls only when it is taller than the view.
        if (content && view) scroll->SetVertical(content->rect().height > view->rect().height + 0.5f);
    }
    const PTDFeatures& features = TitleDataService::PellowTitleData().Features;
    // As a tab of the menu the screen needs neither its own back button nor its own background, so
    // both are shown only when it stands alone.
    const bool asTab = features.MajorFeatures.Settings.ShowInTabMenu;
    if (_backFromSettingsButton) _backFromSettingsButton->SetActive(!asTab);
    if (_backgroundImage) _backgroundImage->SetActive(!asTab);
    if (_profileArea) _profileArea->SetActive(false);
    // The test also logs a warning, once per screen, when the address cannot be used.
    if (_aboutButton) _aboutButton->gameObject()->SetActive(AboutAddressUsable());
    UpdateFlag();
    UpdateSocialButtons();
    PrepareUI();
    if (_googlePlayToggle && _googlePlayToggle->transform()->parent()) {
        vb::GameObject* holder = _googlePlayToggle->transform()->parent()->gameObject();
        // Every state other than Disabled shows the holder. The login state is reflected only when
        // the holder is on.
        bool on = features.LoginFeatures.GooglePlaySocialLogin.State != SignIn::Disabled;
        holder->SetActive(on);
        if (on && _googleSignIn) _googleSignIn->ReflectLoginState();
    }
    if (_facebookToggle && _facebookToggle->transform()->parent()) {
        vb::GameObject* holder = _facebookToggle->transform()->parent()->gameObject();
        bool on = features.LoginFeatures.FacebookSocialLogin.State != SignIn::Disabled;
        holder->SetActive(on);
        auto* facebook = Service<FacebookManager>::Get();
        if (on) {
            if (facebook && facebook->IsConnectedWithFacebook())
                _facebookToggle->ShowActive();
            else
                _facebookToggle->ShowInActive();
        }
    }
    // The quality level's enum name is used as the localization term, so renaming an enum value
    // also needs a matching term in the texts.
    if (_currentGraphicsText)
        if (auto* graphics = Service<GraphicsController>::Get())
            _currentGraphicsText->SetTerm(vb::EnumToString(graphics->GraphicsQualityLevel()));
}

void SettingsViewModel::Hide() {
    ViewModel::Hide();
    IsOpen = false;
}

// The code is read again at each call, so a language changed since the last opening gives the new
// flag. Without a flags config the image keeps the flag it had.
void SettingsViewModel::UpdateFlag() {
    _languageCode = vb::Localization::CurrentLanguageCode();
    if (_flagImage)
        if (FlagsConfig* flags = ConfigFinder::Instance()->FlagsConfig())
            _flagImage->SetFlag(flags->GetFlagFromLocaleLanguage(_languageCode));
}

// Hides the online containers unconditionally; neither connectivity nor title data is consulted
// here.
void SettingsViewModel::UpdateSocialButtons() {
    vb::Log::Info("Social features disabled, hiding social buttons.");
    HideAllOnlineButtons();
}

// Fills in the player ID and display name. It runs on every Show and after each profile save, so
// it must stay repeatable. When a link in the chain to the profile's data is absent, the name text
// is left as it was.
void SettingsViewModel::PrepareUI() {
    if (_localizedPlayerIDTag) _localizedPlayerIDTag->SetText(vb::Localization::Get("profile-playerID"));
    if (_playerID) _playerID->SetText(ClientPlayerInfo::MasterPlayerID());
    if (_displayNameText)
        if (auto* profile = Service<ProfileService>::Get())
            if (ClientPlayerInfo* info = profile->ClientPlayerInfo())
                if (ReadOnlyEntityData* data = info->ClientEntityData().ReadOnlyData())
                    _displayNameText->SetText(data->DisplayName);
}

void SettingsViewModel::OnClientEntityDataSaved() { PrepareUI(); }

void SettingsViewModel::HideAllOnlineButtons() {
    for (auto& c : _onlineFeatureContainers)
        if (c) c->SetActive(false);
}

void SettingsViewModel::ShowAllOnlineButtons() {
    for (auto& c : _onlineFeatureContainers)
        if (c) c->SetActive(true);
}

// Changes only the opacity, 1 for "Normal" and 0.5 for any other state, and keeps each graphic's
// own colour. The alpha is set, not multiplied, so repeated calls do not fade a button further. A
// dimmed button can still be pressed, which is why the handlers check the connection themselves.
void SettingsViewModel::SetOnlineLook(const char* state) {
    _onlineLook = state;
    const bool normal = _onlineLook == "Normal";
    for (auto& b : _onlineFeatureButtons) {
        if (!b || !b->targetGraphic()) continue;
        vb::Color c = b->targetGraphic()->color();
        b->targetGraphic()->SetColor({c.r, c.g, c.b, normal ? 1.0f : 0.5f});
    }
}

void SettingsViewModel::DisableAllOnlineButtons() { SetOnlineLook("Disabled"); }
void SettingsViewModel::EnableAllOnlineButtons() { SetOnlineLook("Normal"); }

// Follows the connection while the screen is visible. Any type other than Connected counts as a
// loss: the buttons are dimmed and the name and account popups, which are opened only with a
// connection, are closed.
void SettingsViewModel::NetworkStatusChanged(int connectionType) {
    if (!gameObject()->activeInHierarchy()) return;
    if (connectionType == static_cast<int>(NetworkService::ConnectionType::Connected)) {
        EnableAllOnlineButtons();
        return;
    }
    DisableAllOnlineButtons();
    // Either popup may be missing from the stack: only those there are closed.
    auto* ui = Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    if (!stack) return;
    // The qualified call runs Popup's own Hide and bypasses any override in the name popup; the
    // account popup below is closed through its ordinary Hide.
    if (auto* changeName = stack->GetViewModel<ChangeNameViewModel>()) changeName->Popup::Hide();
    if (auto* deleteAccount = stack->GetViewModel<DeleteAccountViewModel>()) deleteAccount->Hide();
}

namespace {
// Brings the popup of type T to the top of the view stack and then shows it. Nothing happens
// without a UI service, a stack or such a popup; callers get no result, so their sound and
// vibration play either way.
template <class T> void OpenPopup() {
    auto* ui = Service<UIService>::Get();
    if (!ui || !ui->ViewStack()) return;
    if (T* popup = ui->ViewStack()->GetViewModelAndPushToTop<T>()) popup->Show();
}
}  // namespace

void SettingsViewModel::OnChangeLanguageButton() {
    OpenPopup<LanguagePopupViewModel>();
    UISounds::Play("GenericPopup");
    UISounds::ButtonVibration();
}

void SettingsViewModel::OnChangeGraphicsButton() {
    OpenPopup<GraphicsPopupViewModel>();
    UISounds::Play("GenericPopup");
    UISounds::ButtonVibration();
}

void SettingsViewModel::OnSFXAndMusicToggle(bool on) {
    // ToggleSound takes the state as text, so the words must stay exactly as the sound controller
    // expects them.
    if (auto* sound = Service<SoundController>::Get()) sound->ToggleSound(on ? "True" : "False");
    UISounds::ButtonVibration();
}

void SettingsViewModel::OnVibrationToggle(bool on) {
    if (auto* vibration = Service<VibrationController>::Get()) vibration->EnableVibration(on);
    UISounds::ButtonVibration();
}

void SettingsViewModel::CopyIDToClipboard() {
    vb::Clipboard::SetText(ClientPlayerInfo::MasterPlayerID());
    if (auto* n = Service<NotificationService>::Get())
        n->ShowFeedbackNotification(vb::Localization::Get("copied-to-clipboard"));
    UISounds::Play("CopyIDToClipboard");
    UISounds::ButtonVibration();
}

// Tells whether the browser accepts the configured address. It is asked on every Show and every
// press, so a flag limits the warning to one for the life of the screen, with a wording of its own
// for an empty address.
bool SettingsViewModel::AboutAddressUsable() {
    if (vb::Browser::IsAllowed(_aboutURL)) return true;
    if (!_aboutWarned) {
        _aboutWarned = true;
        vb::Log::Warning(_aboutURL.empty() ? std::string("[SettingsViewModel] No about address is set: the about button is hidden")
                                           : "[SettingsViewModel] The about address is not an http(s) address: the about "
                                             "button is hidden");
    }
    return false;
}

void SettingsViewModel::OnAboutButton() {
    // The button is hidden without a usable address; a press that still comes opens nothing.
    if (!AboutAddressUsable()) return;
    vb::Browser::OpenURL(_aboutURL);
    UISounds::Play("GenericClick");
}

// One button serves both ways: a linked account is logged out, an unlinked one starts linking. The
// spinner goes up only once linking really begins, after every early return, because it is the
// outcome handlers that take it down again.
void SettingsViewModel::PressedConnectWithFacebook() {
    if (!Connected()) {
        Offline();
        return;
    }
    auto* facebook = Service<FacebookManager>::Get();
    if (!facebook) return;
    if (facebook->IsConnectedWithFacebook()) {
        facebook->LogoutWithFacebook(_facebookToggle.get());
        return;
    }
    if (auto* ui = Service<UIService>::Get()) ui->ShowSpinner();
    // The routine belongs to the Facebook service, not to this screen, and can finish after the
    // screen is gone. The callbacks therefore hold a checked reference instead of a bare this.
    vb::Ref<SettingsViewModel> self(this);
    vb::StartRoutine(facebook, facebook->LinkAccountWithFacebook(
                                   [self] {
                                       if (self) self->FacebookLoginSuccess();
                                   },
                                   [self] {
                                       if (self) self->FacebookLoginFailure();
                                   }));
}

// Updates the toggle and spinner on every call, but goes on to the reward only the first time,
// since one login can be reported by both the service's event and the link callback. If the
// player's record is not available yet, the claim still goes ahead and ClaimFacebookReward looks
// at the record again.
void SettingsViewModel::FacebookLoginSuccess() {
    if (_facebookToggle) _facebookToggle->ShowActive();
    if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
    if (_facebookHasCalledOnSuccess) return;
    _facebookHasCalledOnSuccess = true;
    auto* profile = Service<ProfileService>::Get();
    ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
    ReadOnlyPlayerData* data = info ? info->ClientReadOnlyPlayerData().Data() : nullptr;
    if (data && data->OneOffRewards.FacebookLoginReward) {
        vb::Log::Info("Linked Facebook account, not rewarding player as they have already linked account");
        return;
    }
    ClaimFacebookReward();
}

// The backend decides whether the once-only reward is still open; after a yes the screen pays what the
// title data lists and marks the player's record, in one write. Asked only while the mark is not set.
void SettingsViewModel::ClaimFacebookReward() {
    auto* economy = Service<EconomyService>::Get();
    if (!economy) {
        vb::Log::Error("No EconomyService: the social-network reward cannot be claimed");
        return;
    }
    // Looks the record up afresh on each call, because the profile may have changed or gone
    // between the request and its answer. It captures nothing, so the copy held by the callback
    // depends on no local of this method.
    auto record = [] {
        auto* profile = Service<ProfileService>::Get();
        ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
        return info && info->ClientReadOnlyPlayerData().Data() ? &info->ClientReadOnlyPlayerData() : nullptr;
    };
    if (ClientReadOnlyPlayerData* r = record(); r && r->Data()->OneOffRewards.FacebookLoginReward) return;
    // Keeps a second request from going out while one is unanswered. Both outcomes clear the flag,
    // so a failed claim does not block a later one.
    if (_socialRewardAsked) return;
    _socialRewardAsked = true;
    vb::Ref<SettingsViewModel> self(this);
    economy->OneOffRewards().ClaimOneOffReward(
        OneOffRewardType::Facebook,
        [self, record] {
            if (self) self->_socialRewardAsked = false;
            ClientReadOnlyPlayerData* r = record();
            // A second yes (or one after the mark) pays nothing.
            if (!r || r->Data()->OneOffRewards.FacebookLoginReward) return;
            auto* currency = Service<CurrencyService>::Get();
            const auto& rewards = TitleDataService::PellowTitleData().OneOffRewards.SocialLogin;
            {
                // The block limits the batch's lifetime: the credits and the mark are grouped, and
                // the batch closes before any coins are played. Moving the mark outside would
                // allow a stop in between to leave the reward paid but unmarked, and so payable
                // again.
                vb::StoredSettings::Batch batch;
                for (const TitleDataReward& reward : rewards) {
                    // Title data is outside input, so only currency entries with a positive amount
                    // are credited. From a list of 500 coins, 0 coins and a non-currency item,
                    // only the 500 is paid; the other two are logged and skipped.
                    if (!reward.IsCurrency || reward.Amount <= 0) {
                        vb::Log::Warning("Social-login reward: 'Amount' " + std::to_string(reward.Amount) + " is not paid");
                        continue;
                    }
                    if (currency) currency->Credit(reward.CurrencyType, reward.Amount);
                }
                r->Data()->OneOffRewards.FacebookLoginReward = true;
                r->SaveLocally();
            }
            // Credit has already changed the balance, and ShowCredited only displays it. The coins
            // start at the toggle, or at a default position if the screen has closed by now, so
            // the payment itself does not depend on the screen still existing.
            vb::Vector3 from = self && self->_facebookToggle ? self->_facebookToggle->transform()->position() : vb::Vector3();
            if (currency)
                for (const TitleDataReward& reward : rewards)
                    if (reward.IsCurrency) currency->ShowCredited(reward.CurrencyType, reward.Amount, from);
        },
        [self](const PellowError& error) {
            if (self) self->_socialRewardAsked = false;
            if (auto* ui = Service<UIService>::Get())
                ui->ShowErrorPopup(vb::Localization::Get("error"),
                                   vb::Localization::Get("unknown-error") + " " + error.ToString());
        });
}

// Answers the service's login error event and leaves the toggle in its error look, unlike
// FacebookLoginFailure, which puts a failed link attempt back to the inactive look so that it
// reads as simply not linked.
void SettingsViewModel::FacebookLoginError() {
    vb::Log::Error("Facebook login error when attempting to refresh key!");
    if (_facebookToggle) _facebookToggle->ShowError();
    if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
}

void SettingsViewModel::FacebookLoginFailure() {
    if (_facebookToggle) _facebookToggle->ShowInActive();
    if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
}

// The connection is tested before the sound and the popup, so an offline press gives only the
// notice. OnDeleteAccount follows the same order.
void SettingsViewModel::OnChangeName() {
    if (!Connected()) {
        Offline();
        return;
    }
    UISounds::Play("ChangeDisplayName");
    OpenPopup<ChangeNameViewModel>();
}

void SettingsViewModel::OnDeleteAccount() {
    if (!Connected()) {
        Offline();
        return;
    }
    UISounds::Play("GenericOK");
    OpenPopup<DeleteAccountViewModel>();
    UISounds::ButtonVibration();
}

// Goes straight to the review flow of the rating popup without pushing or showing the popup
// itself, so the player is not asked the yes or no question after already choosing to rate.
void SettingsViewModel::OnRateGame() {
    auto* ui = Service<UIService>::Get();
    if (ui && ui->ViewStack())
        if (auto* review = ui->ViewStack()->GetViewModel<ReviewPopupViewModel>()) review->ShowNativeReviewPopup();
}

void SettingsViewModel::BackButtonPressed() {
    UISounds::ButtonVibration();
    Hide();
}

}  // namespace Pellow
