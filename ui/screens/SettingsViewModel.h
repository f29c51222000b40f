#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class GameObject;
class LocalizedText;
class ScrollRect;
class Text;
}  // namespace vb

namespace Pellow {

class FlagImage;
class SettingsToggleButton;
class SignInWithGoogle;

// The settings screen: the player's id and name, the language's flag, the sound and vibration
// switches, the graphics and language popups, copying the id, the about page, rating, and the online
// features (change name, delete account, social sign-in), which need a connection. It is the Settings
// tab's page, or a screen over the menu or the level with its own way back.
class SettingsViewModel : public ViewModel {
public:
    // True while the screen is shown; the in-level screen keeps its extra buttons hidden meanwhile.
    static inline bool IsOpen = false;
    // The backend function the social-network reward is checked with.
    static constexpr const char* cFacebookRewardFunction = "CheckRewardClaimState";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;

    void UpdateFlag();
    void UpdateSocialButtons();
    void PrepareUI();
    void OnClientEntityDataSaved();
    void HideAllOnlineButtons();
    void ShowAllOnlineButtons();
    void DisableAllOnlineButtons();
    void EnableAllOnlineButtons();
    // 0: connected, 1: disconnected.
    void NetworkStatusChanged(int connectionType);
    void OnChangeLanguageButton();
    void OnChangeGraphicsButton();
    void OnMusicToggle(bool) {}
    void OnSFXAndMusicToggle(bool on);
    void OnVibrationToggle(bool on);
    void CopyIDToClipboard();
    void OnAboutButton();
    void PressedConnectWithFacebook();
    void FacebookLoginSuccess();
    void FacebookLoginError();
    void FacebookLoginFailure();
    void OnChangeName();
    void OnDeleteAccount();
    void OnRateGame();
    void OnGDPRPressed() {}
    void BackButtonPressed();
    // The close button of the stand-in screen: the same way back.
    void OnClosePressed() { BackButtonPressed(); }

    vb::Button* CloseButton() const { return _closeButton.get(); }
    vb::Button* ResumeButton() const { return _resumeButton.get(); }
    vb::Button* RateButton() const { return _rateButton.get(); }
    vb::Button* AboutButton() const { return _aboutButton.get(); }
    vb::LocalizedText* CurrentGraphicsText() const { return _currentGraphicsText.get(); }
    vb::Text* PlayerIDText() const { return _playerID.get(); }
    vb::Text* DisplayNameText() const { return _displayNameText.get(); }
    FlagImage* Flag() const { return _flagImage.get(); }
    SettingsToggleButton* SoundToggle() const { return _sfxAndMusicButton.get(); }
    SettingsToggleButton* VibrationToggle() const { return _vibrationButton.get(); }
    SettingsToggleButton* FacebookToggle() const { return _facebookToggle.get(); }
    SignInWithGoogle* GoogleSignIn() const { return _googleSignIn.get(); }
    vb::GameObject* BackButtonObject() const { return _backFromSettingsButton.get(); }
    vb::GameObject* BackgroundObject() const { return _backgroundImage.get(); }
    const std::string& LanguageCode() const { return _languageCode; }
    const std::string& AboutURL() const { return _aboutURL; }
    void SetAboutURL(std::string url) { _aboutURL = std::move(url); }
    // How the online buttons look: "Normal" or "Disabled" (empty before the first look).
    const std::string& OnlineButtonsLook() const { return _onlineLook; }

private:
    bool Connected() const;
    // Whether the about address can be opened; warns once when it cannot.
    bool AboutAddressUsable();
    void Offline() const;
    void SetOnlineLook(const char* state);
    void ClaimFacebookReward();

    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _resumeButton;
    vb::Ref<vb::ScrollRect> _scrollRect;
    std::vector<vb::Ref<vb::Button>> _onlineFeatureButtons;
    std::vector<vb::Ref<vb::GameObject>> _onlineFeatureContainers;
    vb::Ref<vb::Text> _localizedPlayerIDTag;
    vb::Ref<vb::Text> _playerID;
    vb::Ref<vb::Text> _displayNameText;
    vb::Ref<vb::GameObject> _profileArea;
    vb::Ref<vb::GameObject> _backFromSettingsButton;
    vb::Ref<vb::GameObject> _backgroundImage;
    vb::Ref<FlagImage> _flagImage;
    vb::Ref<vb::LocalizedText> _currentGraphicsText;
    vb::Ref<SettingsToggleButton> _musicButton;
    vb::Ref<SettingsToggleButton> _sfxAndMusicButton;
    vb::Ref<SettingsToggleButton> _vibrationButton;
    vb::Ref<SettingsToggleButton> _facebookToggle;
    vb::Ref<SettingsToggleButton> _googlePlayToggle;
    vb::Ref<SettingsToggleButton> _appleToggle;
    vb::Ref<SignInWithGoogle> _googleSignIn;
    vb::Ref<vb::Button> _languageButton;
    vb::Ref<vb::Button> _graphicsButton;
    vb::Ref<vb::Button> _copyIdButton;
    vb::Ref<vb::Button> _aboutButton;
    vb::Ref<vb::Button> _rateButton;
    vb::Ref<vb::Button> _changeNameButton;
    vb::Ref<vb::Button> _deleteAccountButton;
    std::string _aboutURL;
    std::string _languageCode;
    std::string _onlineLook;
    bool _facebookHasCalledOnSuccess = false;
    bool _aboutWarned = false;
    int _networkSubscription = 0;
    int _savedSubscription = 0;
    int _fbSuccessSubscription = 0;
    int _fbErrorSubscription = 0;
    // The social-login reward's question is out (one at a time).
    bool _socialRewardAsked = false;
};

}  // namespace Pellow
