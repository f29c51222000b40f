/*
 * Starts the game in developer mode, calls the developer options and checks what they do to the
 * running level, the stored settings, the clock and the main menu. An option is often a field to
 * fill in and a method to call, so a test sets Level, Zone or Days and then runs the action. A
 * level option changes the level number within the call, but the level itself arrives over the
 * following frames, so Settle comes before a look at the active level. The application options and
 * the SROptions instance are global and have to be put back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character/Character.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/MapConfig.h"
#include "foundation/config/MonetizationConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/time/TimeService.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/developer/SROptions.h"
#include "liveops/MonetizationService.h"
#include "tests/foundation/loading/StartUpFixture.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/menu/MainMenuViewModel.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// Starts from a fresh Options object, so the data folder and headless mode are set again each time
// the developer flag changes.
void Configure(bool developer) {
    vb::Application::Options o;
    o.dataDir = VB_SOURCE_DATA_DIR;
    o.headless = true;
    o.developer = developer;
    vb::Application::Configure(o);
}

// The shipped game started as under --developer: the options exist and act on the running game.
class DeveloperOptionsTest : public StartUpFixture {
protected:
    // An instance left from earlier is shut down and developer mode is switched on before the game
    // starts, because the options are expected to exist by the time StartGame returns. The
    // assertions stop the test here, before it could use a null pointer.
    void SetUp() override {
        StartUpFixture::SetUp();
        SROptions::Shutdown();
        Configure(true);
        ASSERT_NE(StartGame(), nullptr);
        options = SROptions::Current();
        ASSERT_NE(options, nullptr);
        game = Service<GameController>::Get();
        levels = Service<LevelController>::Get();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(levels, nullptr);
    }
    // The options are shut down before the game they act on, and developer mode is switched off so
    // that later tests in this process do not inherit it.
    void TearDown() override {
        SROptions::Shutdown();
        Configure(false);
        StartUpFixture::TearDown();
    }
    // Runs frames until the level switch the last option asked for has settled.
    void Settle(int frames = 240) {
        // A fixed allowance of frames: nothing here checks that the switch has finished, so a
        // slower level change would show up in the test that reads the active level afterwards.
        for (int i = 0; i < frames; ++i) vb::Engine::Step();
    }
    // The tutorial done, as the game hands it over: the main campaign is the active one, at its start.
    void EnterMainCampaign() {
        CampaignService* campaigns = Service<CampaignService>::Get();
        ASSERT_NE(campaigns, nullptr);
        // A campaign that does not loop, such as the tutorial, is moved one past its last level,
        // which is what the update needs to mark it completed. A loopable one is left as it is.
        if (CampaignLevelsConfig* active = levels->ActiveCampaign(); active && !active->IsLoopable) {
            campaigns->SetActiveCampaignProgress(levels->TotalLevelsInActiveCampaign() + 1);
            campaigns->UpdateCampaignCompleteStatus();
        }
        // The campaign is switched before the restart, because the level number counts within the
        // active campaign.
        levels->SetActiveCampaign(ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
        game->SetLevelAndRestart(1);
        Settle();
    }
    // Gives empty text when no level is active, so a comparison fails instead of following a null
    // pointer.
    std::string ActiveKey() const { return levels->ActiveLevel() ? levels->ActiveLevel()->UniqueLevelKey() : ""; }

    SROptions* options = nullptr;
    GameController* game = nullptr;
    LevelController* levels = nullptr;
};

// The order of the categories is part of the comparison. Another start-up must return the same
// instance, because the categories and listeners already registered hang on it.
TEST_F(DeveloperOptionsTest, ThePanelListsTheFiveCategoriesOnce) {
    EXPECT_EQ(options->options().categories(),
              (std::vector<std::string>{"Utilities", "Zone", "Levels", "Level String", "Time", "Default"}))
        << "the analytics service adds its cohort switches under Default";
    EXPECT_EQ(options->Level, 1);
    // A second start-up keeps the one instance.
    SROptions::OnStartup();
    EXPECT_EQ(SROptions::Current(), options);
}

// A key is turned into a level number: its 1-based position in its map plus the number of levels
// in the maps before. For the second key of the second map, with five levels in the first, that is
// 2 + 5 = 7.
TEST_F(DeveloperOptionsTest, UniqueLevelStringFindsTheKeyInAnyCaseAndRestartsThere) {
    EnterMainCampaign();
    const int before = game->Level();
    options->UniqueLevelString = "";
    options->GoToUniqueLevelString();
    // No switch is expected here; the frames are run so that one starting late would still be
    // noticed.
    Settle(30);
    EXPECT_EQ(game->Level(), before) << "empty text does nothing";

    // A key of the second main map: its position in the map, 1-based, after the first map's levels.
    CampaignLevelsConfig* config = ConfigFinder::Instance()->LevelsConfig();
    ASSERT_GE(config->Maps.size(), 2u);
    MapConfig* second = config->Maps[1];
    ASSERT_GE(second->LevelKeys.size(), 2u);
    std::string key = second->LevelKeys[1];
    std::string lower = key;
    // The parameter is unsigned because tolower is undefined for negative character values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A key that is already lower case would make the search in another case prove nothing.
    ASSERT_NE(lower, key);
    options->UniqueLevelString = lower;
    options->GoToUniqueLevelString();
    EXPECT_EQ(game->Level(), 2 + levels->MapFirstLevelIndex(second));
    Settle();
    EXPECT_EQ(ActiveKey(), key);
}

// Zone is a 0-based index into the main campaign's maps, so 1 is the second map. The refused
// values lie just outside the range on either side, -1 and the number of maps; each logs a warning
// and keeps the level.
TEST_F(DeveloperOptionsTest, GoToMainCampaignZoneRestartsAtTheZonesFirstLevelAndRefusesOtherZones) {
    EnterMainCampaign();
    CampaignLevelsConfig* main = ConfigFinder::Instance()->CampaignsConfig()->MainCampaign;
    ASSERT_GE(main->Maps.size(), 2u);
    options->Zone = 1;
    options->GoToMainCampaignZone();
    EXPECT_EQ(game->Level(), levels->GetFirstLevelForZone(main->Maps[1]));
    Settle();
    EXPECT_EQ(ActiveKey(), main->Maps[1]->LevelKeys.front());

    for (int zone : {-1, static_cast<int>(main->Maps.size())}) {
        const int level = game->Level();
        options->Zone = zone;
        vb::LogCapture log;
        options->GoToMainCampaignZone();
        EXPECT_TRUE(log.Contains("is not in the main campaign", vb::LogLevel::Warning)) << zone;
        EXPECT_EQ(game->Level(), level) << zone;
    }
}

// The game is moved to level 4 first so that the return to level 1 can be seen. The two extra keys
// show that the reset erases more than campaign progress. The profile is read after Settle, since
// it is the level change that writes it again.
TEST_F(DeveloperOptionsTest, ResetProgressErasesEverythingAndTheLevelChangeSavesTheProfileAtLevelOne) {
    options->Level = 4;
    options->GoToLevel();
    Settle();
    ASSERT_EQ(game->Level(), 4);
    vb::StoredSettings::SetInt("GYM_01_level_medal", 3);
    vb::StoredSettings::SetString("readOnlyData", "{\"coins\":5}");
    vb::LogCapture log;
    options->ResetProgress();
    EXPECT_TRUE(log.Contains("Restting progress"));
    EXPECT_FALSE(vb::StoredSettings::HasKey("GYM_01_level_medal"));
    EXPECT_FALSE(vb::StoredSettings::HasKey("readOnlyData"));
    EXPECT_EQ(game->Level(), 1);
    Settle();
    // The in-memory profile record is written again, the active campaign at its first level.
    const std::string profile = vb::StoredSettings::GetString(ClientEntityData::cEntityDataKey);
    EXPECT_NE(profile.find("\"CurrentLevel\": 1"), std::string::npos) << profile;
}

// Follows the restart from one loading controller to the next. The settings are erased and the
// panel is closed within the call, before a frame runs; the new controller appears later and must
// report no reload reason.
TEST_F(DeveloperOptionsTest, RestartGameErasesTheSettingsAndRestartsWithoutAReason) {
    vb::StoredSettings::SetInt("some_developer_key", 7);
    vb::DeveloperPanel* panel = vb::DeveloperPanel::Get();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    // Held as a Ref because the loop below tests whether the object still exists, which a raw
    // pointer could not tell.
    vb::Ref<LoadingController> first = Controller();
    vb::LogCapture log;
    options->RestartGame();
    EXPECT_TRUE(log.Contains("Restarting the game..."));
    EXPECT_FALSE(vb::StoredSettings::HasKey("some_developer_key"));
    EXPECT_FALSE(panel->visible());
    // Waits for the old controller to be destroyed before looking for the new one. The limit keeps
    // a restart that does not happen from hanging the test.
    for (int i = 0; i < 1200 && first; ++i) vb::Engine::Step();
    LoadingController* second = RunUntilLoaded(1200);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ReloadReason(), ReloadGameReason::None);
    EXPECT_EQ(log.Count("Game restart reason: None"), 1);
}

// Both switches change config objects that come from the shared finder, so the test returns each
// value to what it was: the jump type by a second toggle, the advert flag from the saved copy.
TEST_F(DeveloperOptionsTest, JumpTypeAndAdvertSwitchesActInMemoryOnly) {
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    const bool tap = config->UseTapToJump;
    // The whole key list is compared afterwards, so a jump type saved under a new key of whatever
    // name would be noticed.
    const std::vector<std::string> keys = vb::StoredSettings::Keys();
    vb::LogCapture log;
    options->ToggleJumpType();
    EXPECT_EQ(config->UseTapToJump, !tap);
    EXPECT_TRUE(log.Contains(std::string("Tap to jump: ") + (tap ? "False" : "True")));
    EXPECT_EQ(vb::StoredSettings::Keys(), keys) << "the jump type is not stored";
    options->ToggleJumpType();
    EXPECT_EQ(config->UseTapToJump, tap);

    MonetizationConfig* ads = ConfigFinder::Instance()->MonetizationConfig();
    MonetizationService* monetization = Service<MonetizationService>::Get();
    ASSERT_NE(monetization, nullptr);
    const bool shown = ads->ShowAds;
    // Forced on whatever the loaded value is, so that the first toggle is known to turn adverts
    // off and there is a banner to hide.
    ads->ShowAds = true;
    monetization->ShowBannerAd("test");
    options->ToggleAdverts();
    EXPECT_FALSE(ads->ShowAds);
    EXPECT_TRUE(log.Contains("Showing adverts: False"));
    EXPECT_FALSE(monetization->BannerAdDisplayed()) << "adverts now off hide the banner";
    options->ToggleAdverts();
    EXPECT_TRUE(ads->ShowAds);
    ads->ShowAds = shown;
}

// The two skips add up: 3 days and 5 hours make 3 * 24 + 5 = 77 hours. The tolerance of 0.1 hour,
// six minutes, covers the real time that passes during the test.
TEST_F(DeveloperOptionsTest, TimeSkipsLogMoveTheClockAndRaiseTheDebugTimeEvent) {
    int raised = 0;
    int sub = TimeService::UsingTimeServiceDebugTime.Subscribe([&] { ++raised; });
    const vb::DateTime before = TimeService::TimeNow();
    vb::LogCapture log;
    options->Days = 3;
    options->SkipDays();
    EXPECT_TRUE(log.Contains("Skipping time by 3days"));
    options->Hours = 5;
    options->SkipHours();
    EXPECT_TRUE(log.Contains("Skipping time by 5hours"));
    EXPECT_EQ(raised, 2);
    const double hours = (TimeService::TimeNow() - before).TotalHours();
    EXPECT_NEAR(hours, 3 * 24 + 5, 0.1);
    // The handler refers to a local variable and the event outlives the test, so the subscription
    // has to be removed. The clock is global too and goes back to real time.
    TimeService::UsingTimeServiceDebugTime.Unsubscribe(sub);
    TimeService::UseRealTime();
}

// A toggle is announced twice over, by the event that carries the sender and by the listeners of
// the option list. Both must receive the same name once for each toggle, whether it turns the flag
// on or off.
TEST_F(DeveloperOptionsTest, DeveloperButtonsFlagIsAnnouncedAndTheirRestartsMoveOneLevel) {
    std::vector<std::string> raised, notified;
    options->PropertyChanged.Subscribe([&](SROptions* sender, const std::string& name) {
        EXPECT_EQ(sender, options);
        raised.push_back(name);
    });
    options->options().AddPropertyChangedListener([&](const std::string& name) { notified.push_back(name); });
    EXPECT_FALSE(options->DeveloperButtonsVisible());
    MainMenuViewModel* menu = ServiceLocator::Service<UIService>::Get()->ViewStack()->GetViewModel<MainMenuViewModel>();
    ASSERT_NE(menu, nullptr);
    options->ToggleDeveloperButtons();
    EXPECT_TRUE(options->DeveloperButtonsVisible());
    EXPECT_TRUE(menu->DeveloperButtons()->activeSelf()) << "the main menu follows the flag";
    options->ToggleDeveloperButtons();
    EXPECT_FALSE(options->DeveloperButtonsVisible());
    EXPECT_FALSE(menu->DeveloperButtons()->activeSelf());
    EXPECT_EQ(raised, (std::vector<std::string>{"DeveloperButtons", "DeveloperButtons"}));
    EXPECT_EQ(notified, raised);

    // What the main menu's next and previous buttons call.
    options->Level = 3;
    options->GoToLevel();
    Settle();
    menu->OnDevModeNextLevelPressed();
    // The number moves within the call; the wait that follows lets the level switch finish before
    // the next button is pressed.
    EXPECT_EQ(game->Level(), 4);
    Settle();
    menu->OnDevModePreviousLevelPressed();
    EXPECT_EQ(game->Level(), 3);
    Settle();
    options->Level = 1;
    options->GoToLevel();
    Settle();
    game->RestartAtPreviousLevel();
    EXPECT_EQ(game->Level(), 1) << "never below the first level";
}

// A release build run without --developer: no options, no panel to list them in.
TEST(DeveloperOptionsReleaseTest, AReleaseBuildHasNoOptions) {
    // No game is started here. OnStartup is called directly with developer mode off and a release
    // build simulated, and the simulation is ended afterwards because it is global.
    SROptions::Shutdown();
    Configure(false);
    vb::DeveloperTools::SimulateReleaseBuild(true);
    SROptions::OnStartup();
    EXPECT_EQ(SROptions::Current(), nullptr);
    vb::DeveloperTools::SimulateReleaseBuild(false);
}

}  // namespace
}  // namespace Pellow::test
