#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class ContainerInventoryUI;

// The main menu, the Play tab's page: the map and level, the player's name, play, the store and
// settings shortcuts, the daily-reward and mail buttons, and the developer's level buttons.
class MainMenuViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void UpdateLabels();
    void ShowDailyRewardsButton(bool on);
    void OnPlayPressed();
    void OnSettingsPressed();
    void OnDailyRewardPressed();
    void OnDevMessagesPressed();
    void OnStorePressed() {}
    void OnReset() {}
    void ToggleDeveloperButtons();
    // Shows or hides the developer's next and previous level buttons (hidden by default).
    void SetDeveloperButtonsVisible(bool visible);
    void OnDevModeNextLevelPressed();
    void OnDevModePreviousLevelPressed();

    bool DeveloperMode() const { return _developerMode; }
    vb::Text* LevelText() const { return _levelText.get(); }
    vb::Text* DisplayNameText() const { return _displayNameText.get(); }
    vb::Text* DeveloperLevelKeyText() const { return _developerLevelKeyText.get(); }
    vb::Button* PlayButton() const { return _playButton.get(); }
    vb::Button* StoreButton() const { return _storeButton.get(); }
    vb::Button* SettingsButton() const { return _settingsButton.get(); }
    vb::Button* DailyRewardsButton() const { return _dailyRewardsButton.get(); }
    vb::Button* DeveloperMessagesButton() const { return _developerMessagesButton.get(); }
    vb::GameObject* DeveloperButtons() const { return _developerButtons.get(); }

private:
    vb::Ref<vb::Text> _levelText;
    vb::Ref<vb::Text> _displayNameText;
    vb::Ref<vb::Text> _developerLevelKeyText;
    vb::Ref<vb::Button> _playButton;
    vb::Ref<vb::Button> _storeButton;
    vb::Ref<vb::Button> _settingsButton;
    vb::Ref<vb::Button> _dailyRewardsButton;
    vb::Ref<vb::Button> _developerMessagesButton;
    vb::Ref<vb::GameObject> _developerButtons;
    vb::Ref<ContainerInventoryUI> _containerInventoryUI;
    vb::Ref<vb::Button> _nextLevelButton;
    vb::Ref<vb::Button> _previousLevelButton;
    bool _developerMode = false;
    int _resetSubscription = 0;
    vb::Ref<vb::Object> _resetOwner;
};

}  // namespace Pellow
