/*
 * Fills the main menu's labels and turns its button presses into calls on the game, UI and network
 * services. Awake connects the buttons and the game reset, Start decides from the title data which
 * shortcuts are visible, and each Show refreshes the labels and containers. Services are looked up
 * at the moment of use and checked for null, so a missing one makes an action do nothing or log a
 * warning. The developer flag is shared: it controls the level buttons and also whether
 * UpdateLabels writes the level key.
 */
#include "ui/menu/MainMenuViewModel.h"

#include "economy/dailyrewards/DailyRewardsService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/MapConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/equipment/ContainerInventoryUI.h"
#include "ui/mail/MailPopup.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(MainMenuViewModel);

using ServiceLocator::Service;

// The strings are the keys of the serialized data, so renaming one cuts the link to its stored
// value.
void MainMenuViewModel::Serialize(vb::FieldIO& io) {
    io("_levelText", _levelText);
    io("_displayNameText", _displayNameText);
    io("_developerLevelKeyText", _developerLevelKeyText);
    io("_playButton", _playButton);
    io("_storeButton", _storeButton);
    io("_settingsButton", _settingsButton);
    io("_dailyRewardsButton", _dailyRewardsButton);
    io("_developerMessagesButton", _developerMessagesButton);
    io("_developerButtons", _developerButtons);
    io("_nextLevelButton", _nextLevelButton);
    io("_previousLevelButton", _previousLevelButton);
    io("_containerInventoryUI", _containerInventoryUI);
}

void MainMenuViewModel::Awake() {
    ViewModel::Awake();
    if (auto* game = Service<GameController>::Get()) {
        // The owner and the subscription number are kept together so that OnDestroy can tell
        // whether there is something to undo.
        _resetOwner = game;
        _resetSubscription = game->OnResetGame.Subscribe(this, [this] { OnReset(); });
    }
    if (_playButton) _playButton->onClick.AddListener([this] { OnPlayPressed(); });
    if (_storeButton) _storeButton->onClick.AddListener([this] { OnStorePressed(); });
    if (_settingsButton) _settingsButton->onClick.AddListener([this] { OnSettingsPressed(); });
    if (_dailyRewardsButton) _dailyRewardsButton->onClick.AddListener([this] { OnDailyRewardPressed(); });
    if (_developerMessagesButton) _developerMessagesButton->onClick.AddListener([this] { OnDevMessagesPressed(); });
    if (_nextLevelButton) _nextLevelButton->onClick.AddListener([this] { OnDevModeNextLevelPressed(); });
    if (_previousLevelButton) _previousLevelButton->onClick.AddListener([this] { OnDevModePreviousLevelPressed(); });
    // The developer's buttons stay hidden until the developer options ask for them.
    if (_developerButtons) _developerButtons->SetActive(false);
}

void MainMenuViewModel::OnDestroy() {
    // The stored owner is typed as a plain object and only shows that the controller is still
    // there; the call itself goes through the service. Without unsubscribing, the callback would
    // keep a pointer to a destroyed menu.
    if (_resetOwner && _resetSubscription)
        if (auto* game = Service<GameController>::Get()) game->OnResetGame.Unsubscribe(_resetSubscription);
}

void MainMenuViewModel::Start() {
    const auto& features = TitleDataService::PellowTitleData().Features.MajorFeatures;
    using State = TDFeatureState::FeatureState;
    // Only a Live store gets its shortcut; a locked or coming-soon one hides it.
    if (_storeButton) _storeButton->gameObject()->SetActive(features.Store.State == State::Live);
    if (_developerMessagesButton) _developerMessagesButton->gameObject()->SetActive(false);
    // A settings tab replaces the shortcut.
    if (_settingsButton) _settingsButton->gameObject()->SetActive(!features.Settings.ShowInTabMenu);
    // Hidden until ShowDailyRewardsButton(true) is called. A call made before Start is overridden
    // here.
    if (_dailyRewardsButton) _dailyRewardsButton->gameObject()->SetActive(false);
}

void MainMenuViewModel::Show() {
    ViewModel::Show();
    // The level, map or name may have changed since the last showing, so the labels are written
    // anew each time.
    UpdateLabels();
    if (_containerInventoryUI) _containerInventoryUI->RefreshContainers();
}

void MainMenuViewModel::UpdateLabels() {
    auto* levels = Service<LevelController>::Get();
    auto* game = Service<GameController>::Get();
    // Without an active map or its config the level text keeps what it showed before.
    Map* map = levels ? levels->ActiveMap() : nullptr;
    if (map && map->MapConfig() && _levelText) {
        const std::string name = vb::Localization::Get(map->MapConfig()->Name);
        CampaignLevelsConfig* campaign = levels->ActiveCampaign();
        // Bonus campaigns, and those that turn level progress off, show the map's name alone.
        // Having no campaign counts as normal progress.
        if (campaign && (campaign->IsBonusCampaign || !campaign->DisplayLevelProgress)) {
            _levelText->SetText(name);
        } else {
            // For a map named "Harbour" at level 12 this gives "Harbour | Level 12", with the word
            // for level taken from the localization. Without a game controller the number is -1.
            _levelText->SetText(vb::Localization::FormatText(
                "{0} | {1} {2}", {name, vb::Localization::Get("level"), std::to_string(game ? game->Level() : -1)}));
            if (_developerMode && _developerLevelKeyText)
                if (Level* level = levels->ActiveLevel()) _developerLevelKeyText->SetText(level->UniqueLevelKey());
        }
    }
    if (_displayNameText) {
        auto* profile = Service<ProfileService>::Get();
        ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
        // The name is written only once the profile's read-only data is there; until then the text
        // stays as it was.
        if (info && info->ClientEntityData().ReadOnlyData())
            _displayNameText->SetText(info->ClientEntityData().ReadOnlyData()->DisplayName);
    }
}

void MainMenuViewModel::ShowDailyRewardsButton(bool on) {
    if (_dailyRewardsButton) _dailyRewardsButton->gameObject()->SetActive(on);
}

void MainMenuViewModel::OnPlayPressed() {
    // The vibration follows even when there is no game controller to begin a game.
    if (auto* game = Service<GameController>::Get()) game->BeginGame();
    UISounds::ButtonVibration();
}

void MainMenuViewModel::OnSettingsPressed() {
    auto* ui = Service<UIService>::Get();
    if (!ui || !ui->ViewStack()) return;
    // The stack hands back the screen after moving it to the top, and Show then opens it there.
    if (auto* settings = ui->ViewStack()->GetViewModelAndPushToTop<SettingsViewModel>()) settings->Show();
}

namespace {
void Offline() {
    if (auto* n = Service<NotificationService>::Get()) n->ShowFeedbackNotification("Offline!");
}
bool Connected() {
    auto* network = Service<NetworkService>::Get();
    // A missing network service counts as being offline.
    return network && network->HasConnectivity();
}
}  // namespace

void MainMenuViewModel::OnDailyRewardPressed() {
    // Checked before the service is used, so an offline player gets the notification instead of
    // the rewards.
    if (!Connected()) {
        Offline();
        return;
    }
    if (auto* dailyRewards = Service<DailyRewardsService>::Get())
        dailyRewards->ShowDailyRewards();
    else
        vb::Log::Warning("[MainMenuViewModel] No daily rewards service to show the daily rewards");
}

void MainMenuViewModel::OnDevMessagesPressed() {
    if (Connected()) {
        auto* ui = Service<UIService>::Get();
        // The conditional covers a missing UI service and a missing view stack in one step: either
        // gives null and no mail opens.
        if (MailPopup* mail = ui && ui->ViewStack() ? ui->ViewStack()->GetViewModelAndPushToTop<MailPopup>() : nullptr)
            mail->Show();
    } else {
        Offline();
    }
    // The sound plays on both paths, also after the offline notification.
    UISounds::Play("OpenMail");
}

// Flips the stored flag, not the object's active state, so it works even when no button group is
// assigned.
void MainMenuViewModel::ToggleDeveloperButtons() { SetDeveloperButtonsVisible(!_developerMode); }

void MainMenuViewModel::SetDeveloperButtonsVisible(bool visible) {
    // UpdateLabels reads this flag, so the level key text follows at its next run, not at once.
    _developerMode = visible;
    if (_developerButtons) _developerButtons->SetActive(visible);
}

void MainMenuViewModel::OnDevModeNextLevelPressed() {
    // The controller changes the level and restarts; this menu keeps no level number of its own.
    if (auto* game = Service<GameController>::Get()) game->RestartAtNextLevel();
}

void MainMenuViewModel::OnDevModePreviousLevelPressed() {
    if (auto* game = Service<GameController>::Get()) game->RestartAtPreviousLevel();
}

}  // namespace Pellow
