#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class LevelProgressBar;
class ObjectivesBar;
class TapArea;
class TutorialPartUI;
class ZoneProgressViewModel;

// The in-level screen: its full-screen tap area gives the hold state that drives the figure; over it
// the level caption, the objectives bar, the zone dots, the progress bar, the tap-to-jump hint and
// the settings, restart, turn and flip-direction buttons.
class InGameViewModel : public ViewModel {
public:
    // With in-game adverts live, a touch waits this long before it counts, and a touch this soon after
    // pressing an advert on the ground does not count.
    static constexpr float AdInteractionCheckDelay = 0.2f;
    static constexpr float AdInteractToJumpTimeout = 1.0f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    // Pays the maker's interstitial reward `times` over in soft currency.
    static void PayInterstitialReward(int times, const vb::Vector3& from = vb::Vector3::zero());
    // Pays the maker's online reward ("offline_ads_reward_online_coins"), its coins flying from below
    // the level caption.
    void OnOnlineGrantReward();
    void Update() override;

    void Show() override;
    // A held touch is released at once: a hidden screen never leaves the hold standing.
    void Hide() override;

    // True while the player holds the tap area; the player input reads it every frame.
    bool PlayerHoldingDown() const { return _playerHoldingDown; }
    // Hidden, and deaf to touches, while the shop is open over the level.
    bool HiddenByShop() const { return _hiddenByShop; }
    void SetPlayerHoldingDown(bool holding) { _playerHoldingDown = holding; }
    // The tutorial level drives the figure through this.
    void OverideHoldingDownForTutorial(bool holdingDown) { _playerHoldingDown = holdingDown; }

    void OnTapAreaHeld();
    void OnTapAreaReleased();

    void ToggleTapToJumpText(bool show);
    bool ShowTapToJumpText() const { return _showTapToJumpText; }

    void SetButtonsActive(bool active);
    void OnSettings();
    void OnTurnPressed();
    void OnFlipDirectionPressed();
    // The restart button.
    void OnResetGame();

    // The bar set in the scene, else the first one below this screen.
    ::Pellow::ObjectivesBar* ObjectivesBar() const;
    TutorialPartUI* TapToJumpUI() const { return _tapToJumpUI.get(); }
    LevelProgressBar* ProgressBar() const { return _levelProgressBar.get(); }
    vb::Text* LevelText() const { return _levelText.get(); }
    vb::Button* SettingsButton() const { return _settingsButton.get(); }
    vb::Button* RestartButton() const { return _restartButton.get(); }
    TapArea* TapSurface() const { return _tapArea.get(); }
    vb::GameObject* Get_Buttons_Containers() const { return _buttonsContainer.get(); }

private:
    // Where the maker's rewards start their coins: the level caption, raised by `up` units.
    vb::Vector3 CaptionPoint(float up) const;
    void FollowShop();
    bool TutorialAfterJump() const;
    bool Jumped() const;
    bool GestureClear() const;
    vb::Routine DelayedPress();
    vb::Routine DelayedRelease();
    void Release();

    vb::Ref<ZoneProgressViewModel> _zoneProgressViewModel;
    vb::Ref<LevelProgressBar> _levelProgressBar;
    vb::Ref<::Pellow::ObjectivesBar> _objectivesBar;
    vb::Ref<TutorialPartUI> _tapToJumpUI;
    vb::Ref<vb::GameObject> _buttonsContainer;
    vb::Ref<vb::Button> _settingsButton;
    vb::Ref<vb::Button> _restartButton;
    vb::Ref<vb::GameObject> _infinityWidget;
    vb::Ref<vb::Button> _changeFlipDirectionButton;
    vb::Ref<vb::Button> _turnButton;
    vb::Ref<vb::Text> _levelText;
    vb::Ref<TapArea> _tapArea;
    bool _playerHoldingDown = false;
    bool _hiddenByShop = false;
    bool _showTapToJumpText = true;
    int _countersShown = -1;
};

}  // namespace Pellow
