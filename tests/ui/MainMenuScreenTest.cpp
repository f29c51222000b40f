/*
 * Loads the main menu from its scene and checks what it shows: which buttons follow the title
 * data, how the level label is put together, and how presses are answered while offline. Title
 * data is reached through static calls and so is shared between tests; the fixture copies it at
 * set-up and puts the copy back at tear-down. A test that needs other title data sets it before
 * Load, because Load already shows the menu and runs a frame.
 */
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/config/MapConfig.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "foundation/services/Service.h"
#include "online/backend/NetworkService.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/menu/OfflineOverlay.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow::test {

// The main menu from the interface scene, moved into the stack as the start-up does.
class MainMenuScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        _saved = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        network = vb::GameObject::Create("Network")->AddComponent<NetworkService>();
    }
    void TearDown() override {
        TitleDataService::SetPellowTitleData(_saved);
        ScreenFixture::TearDown();
    }
    // Returns null when no root holds a menu, so callers assert on the result first; if several
    // did, the last root would win. The menu is switched off before it goes on the stack, so that
    // it becomes visible through Show, and one frame runs before a test looks at it.
    MainMenuViewModel* Load() {
        vb::Scene* scene = vb::SceneManager::LoadScene("UIMainMenu");
        MainMenuViewModel* found = nullptr;
        for (vb::GameObject* root : scene->GetRootGameObjects())
            if (auto* m = root->GetComponentInChildren<MainMenuViewModel>(true)) found = m;
        if (!found) return nullptr;
        found->gameObject()->SetActive(false);
        stack->PushViewModel(found);
        found->Show();
        vb::Engine::Step();
        return found;
    }
    NetworkService* network = nullptr;

private:
    std::shared_ptr<PellowTitleData> _saved;
};

TEST_F(MainMenuScreenTest, ButtonsFollowTheFeatureStates) {
    using State = TDFeatureState::FeatureState;
    struct Case {
        State store;
        bool settingsInBar;
        bool storeShown, settingsShown;
    };
    // A live store with settings in the tab bar shows the store button and drops the menu's own
    // settings button; a coming-soon store with settings out of the bar gives the reverse.
    for (const Case& c : {Case{State::Live, true, true, false}, Case{State::ComingSoon, false, false, true}}) {
        SCOPED_TRACE(vb::EnumToString(c.store));
        // Rebuilds the scene for each case. The framework's own set-up and tear-down surround the
        // loop, so the calls stay paired.
        TearDown();
        SetUp();
        auto data = std::make_shared<PellowTitleData>();
        data->Features.MajorFeatures.Store.State = c.store;
        data->Features.MajorFeatures.Settings.ShowInTabMenu = c.settingsInBar;
        TitleDataService::SetPellowTitleData(data);
        MainMenuViewModel* menu = Load();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->StoreButton()->gameObject()->activeSelf(), c.storeShown);
        EXPECT_EQ(menu->SettingsButton()->gameObject()->activeSelf(), c.settingsShown);
        EXPECT_FALSE(menu->DailyRewardsButton()->gameObject()->activeSelf());
        EXPECT_FALSE(menu->DeveloperMessagesButton()->gameObject()->activeSelf());
        EXPECT_FALSE(menu->DeveloperButtons()->activeSelf()) << "the developer's buttons start hidden";
        menu->SetDeveloperButtonsVisible(true);
        EXPECT_TRUE(menu->DeveloperButtons()->activeSelf());
        menu->ToggleDeveloperButtons();
        EXPECT_FALSE(menu->DeveloperButtons()->activeSelf());
    }
}

TEST_F(MainMenuScreenTest, TheLevelLabelNamesTheMapAndTheLevel) {
    MakeLevel(1, 2, 3, LevelAward::Bronze);
    MapConfig config;
    config.Name = "play";
    // The map is handed the address of a local, which is why the config is set back to null before
    // the test ends.
    levels->ActiveMap()->SetMapConfig(&config);
    auto* game = vb::GameObject::Create("Game")->AddComponent<GameController>();
    MainMenuViewModel* menu = Load();
    ASSERT_NE(menu, nullptr);
    menu->UpdateLabels();
    // Built from the same lookups as the label, so the check holds in whatever language is
    // current.
    EXPECT_EQ(menu->LevelText()->text(),
              vb::Localization::Get("play") + " | " + vb::Localization::Get("level") + " " + std::to_string(game->Level()));
    levels->ActiveMap()->SetMapConfig(nullptr);
}

TEST_F(MainMenuScreenTest, OfflinePressesSayOfflineAndTheOverlayShowsConnectingForASecond) {
    MainMenuViewModel* menu = Load();
    ASSERT_NE(menu, nullptr);
    auto* notifications = ServiceLocator::Service<NotificationService>::Get();
    menu->OnDailyRewardPressed();
    Seconds(2.5f);
    // Cleared after the first press, so the OpenMail count covers the messages press alone.
    UISounds::Clear();
    menu->OnDevMessagesPressed();
    ASSERT_EQ(notifications->shownTexts().size(), 2u);
    EXPECT_EQ(notifications->shownTexts()[0], "Offline!");
    EXPECT_EQ(notifications->shownTexts()[1], "Offline!");
    EXPECT_EQ(UISounds::Count("OpenMail"), 1);
    auto* overlay = menu->GetComponentInChildren<OfflineOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    vb::Engine::Step();
    EXPECT_TRUE(overlay->OfflineContainer()->activeSelf());
    overlay->OnReconnectPressed();
    // At 0.5 s the connecting panel is still up; 0.7 s more makes 1.2 s, past the one second, and
    // the offline panel is back.
    Seconds(0.5f);
    EXPECT_TRUE(overlay->ConnectingContainer()->activeSelf());
    EXPECT_FALSE(overlay->OfflineContainer()->activeSelf());
    Seconds(0.7f);
    EXPECT_TRUE(overlay->OfflineContainer()->activeSelf());
}

}  // namespace Pellow::test
