/*
 * Starts the game, restarts it through the restart scene and checks what survives, with the
 * helpers of StartUpFixture. The ReloadGameReason ties the tests together: it is handed to the
 * running game, read back from the new LoadingController, and decides about popups, the wipe of
 * stored settings and the developer panel. Two tests loop over several reasons and call SetUp
 * themselves, so that a case starts from a new game. Settings, options and the panel are reached
 * through static calls, so setup, restart and checks have to keep their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/restart/RestartSceneService.h"
#include "gameflow/GameController.h"
#include "tests/foundation/loading/StartUpFixture.h"
#include "ui/UIService.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

class RestartSceneServiceTest : public StartUpFixture {};

// Names come in the order SceneManager holds the scenes. Tests compare the whole vector, so a
// scene that is missing, left over or in another place fails them.
std::vector<std::string> LoadedSceneNames() {
    std::vector<std::string> names;
    for (vb::Scene* s : vb::SceneManager::loadedScenes()) names.push_back(s->name());
    return names;
}

TEST_F(RestartSceneServiceTest, EachReasonReachesTheNewStartUpWithItsMessage) {
    struct Case {
        ReloadGameReason reason;
        const char* name;
        std::vector<UIService::ConfirmationPopup> popups;
    };
    const std::vector<Case> cases = {
        {ReloadGameReason::None, "None", {}},
        {ReloadGameReason::RecoveredAccount, "RecoveredAccount", {{"success", "account-recovered"}}},
        {ReloadGameReason::NewUpdate, "NewUpdate", {}},
        {ReloadGameReason::DeletedAccount, "DeletedAccount", {{"success", "new-account-created"}}},
        {ReloadGameReason::SwitchABTest, "SwitchABTest", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest has run SetUp once already and runs TearDown once more after the body, so
        // both have to bear being repeated.
        SetUp();
        ASSERT_NE(StartGame(), nullptr);
        // Capturing begins after the first start, so the count of one below belongs to the restart
        // alone.
        vb::LogCapture log;
        LoadingController* second = RestartAndRun(c.reason);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->ReloadReason(), c.reason);
        EXPECT_EQ(log.Count(std::string("Game restart reason: ") + c.name), 1);

        auto* ui = Service<UIService>::Get();
        ASSERT_NE(ui, nullptr);
        const auto& shown = ui->shownConfirmationPopups();
        ASSERT_EQ(shown.size(), c.popups.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, c.popups[i].title);
            EXPECT_EQ(shown[i].body, c.popups[i].body);
        }
        // The restart scene is gone and the game runs as after a cold start (the equipment tab's page
        // loaded its preview scene while the menu was up).
        EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"LoadingScreen", "MainScene", "AudioScene", "WormholeScene",
                                                                "EquipmentRTScene", "Map_Tutorial"}));
        EXPECT_TRUE(Service<GameController>::Get()->playing());
        TearDown();
    }
}

TEST_F(RestartSceneServiceTest, SwitchingTheABCohortWipesEverythingButTheCohort) {
    ASSERT_NE(StartGame(), nullptr);
    vb::StoredSettings::SetString(AnalyticsService::cActiveABGroupKey, "leantojump");
    vb::StoredSettings::SetInt("level_progress", 12);
    ASSERT_TRUE(vb::StoredSettings::HasKey("entitydata"));

    vb::Ref<LoadingController> old = Controller();
    old->UnloadAllScenesAndRestart(ReloadGameReason::SwitchABTest);
    // Right after the wipe: the restart scene alone, its service reloading.
    for (int i = 0; i < 600; ++i) {
        // Stops at the first step where the service reports reloading, because the state between
        // wipe and reload does not last. The service can still be null in earlier steps, hence the
        // check before the call.
        vb::Engine::Step();
        auto* service = Service<RestartSceneService>::Get();
        if (service && service->reloading()) break;
    }
    ASSERT_EQ(LoadedSceneNames(), std::vector<std::string>{"RestartScene"});
    EXPECT_EQ(vb::StoredSettings::Keys(),
              (std::vector<std::string>{"ActiveABGroup", "HaveSetABGroup", "SetABOptions"}));
    EXPECT_EQ(vb::StoredSettings::GetString("ActiveABGroup"), "leantojump");
    EXPECT_EQ(vb::StoredSettings::GetString("HaveSetABGroup"), "true");
    EXPECT_EQ(vb::StoredSettings::GetString("SetABOptions"), "true");

    ASSERT_NE(RunUntilLoaded(1200), nullptr);
    EXPECT_FALSE(vb::StoredSettings::HasKey("level_progress"));
    // The stored cohort carries through to the new run: leantojump in the settings, then in
    // ActiveABTestCohort, then GameConfigLeanToJump as the chosen config.
    ASSERT_TRUE(AnalyticsService::ActiveABTestCohort.has_value());
    EXPECT_EQ(*AnalyticsService::ActiveABTestCohort, "leantojump");
    ASSERT_NE(ConfigFinder::Instance()->GameConfig(), nullptr);
    EXPECT_EQ(ConfigFinder::Instance()->GameConfig()->name(), "GameConfigLeanToJump");
}

// The cohort switch is offered by the developer options panel, which closes with the game it belongs to;
// any other restart leaves it as it was.
TEST_F(RestartSceneServiceTest, ACohortSwitchRestartHidesTheDeveloperPanel) {
    // Configured ahead of the SetUp in the loop, so both games start with the developer flag on;
    // the end of the test turns it off again.
    vb::Application::Options o;
    o.dataDir = VB_SOURCE_DATA_DIR;
    o.developer = true;
    vb::Application::Configure(o);
    struct Case {
        ReloadGameReason reason;
        bool shownAfter;
    };
    // The None case shows that the panel can outlast a restart, so in the first case it is the
    // reason that hides it, not the restart itself.
    for (const Case& c : {Case{ReloadGameReason::SwitchABTest, false}, Case{ReloadGameReason::None, true}}) {
        SCOPED_TRACE(vb::EnumToString(c.reason));
        SetUp();
        ASSERT_NE(StartGame(), nullptr);
        vb::DeveloperPanel* panel = vb::DeveloperPanel::Install();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->Show());
        ASSERT_NE(RestartAndRun(c.reason), nullptr);
        EXPECT_EQ(panel->visible(), c.shownAfter);
        panel->Hide();  // the panel outlives engine resets; an open one would take later tests' taps
    }
    o.developer = false;
    vb::Application::Configure(o);
}

TEST_F(RestartSceneServiceTest, RestartWithTimeStoppedStillReloads) {
    ASSERT_NE(StartGame(), nullptr);
    // At scale zero scaled time stands still, so a restart that waited on it would never finish.
    vb::Time::SetTimeScale(0.0f);
    EXPECT_NE(RestartAndRun(ReloadGameReason::None, 600), nullptr);
}

}  // namespace
}  // namespace Pellow::test
