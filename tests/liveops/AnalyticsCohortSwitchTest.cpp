/*
 * Starts the whole game with developer options on, presses the cohort switches and checks that the
 * game restarts in the chosen cohort. The chosen group and the mark that the switches have been
 * added live in stored settings, while the cohort list belongs to the shared analytics
 * configuration. The fixture therefore replaces that list with two known cohorts and puts the old
 * one back. Each restart is followed by waiting for a new loading controller and then for that
 * controller to finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/developer/SROptions.h"
#include "liveops/AnalyticsConfig.h"
#include "liveops/AnalyticsService.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

// The developer options switch the player's cohort and restart the game in it.
class AnalyticsCohortSwitchTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        vb::Application::Options o;
        o.dataDir = VB_SOURCE_DATA_DIR;
        o.developer = true;
        vb::Application::Configure(o);
        config = ConfigFinder::Instance()->AnalyticsConfig();
        ASSERT_NE(config, nullptr);
        // The configuration is shared by the whole process, so the list and its pool are saved
        // before they are replaced and restored in the tear-down.
        savedCohorts = config->ABTestCohorts();
        savedPool = config->MaximumABPercentagePoolPerCohort();
        config->SetABTestCohorts({"leantojump", "second"}, 10);
    }
    void TearDown() override {
        config->SetABTestCohorts(savedCohorts, savedPool);
        SROptions::Shutdown();
        // Freshly built options, with only the data folder set, replace the developer ones for the
        // tests that follow.
        vb::Application::Options o;
        o.dataDir = VB_SOURCE_DATA_DIR;
        vb::Application::Configure(o);
        StartUpFixture::TearDown();
    }
    AnalyticsConfig* config = nullptr;
    std::vector<std::string> savedCohorts;
    int savedPool = 0;
};

TEST_F(AnalyticsCohortSwitchTest, EachCohortHasASwitchThatRestartsTheGameInIt) {
    // The stored state says that a group has been set but leaves it empty, so the game starts
    // outside the test, and the switch pressed later is what brings the player into a cohort.
    vb::StoredSettings::SetString(AnalyticsService::cHaveSetABGroupKey, "true");
    vb::StoredSettings::SetString(AnalyticsService::cActiveABGroupKey, "");
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_NE(SROptions::Current(), nullptr);
    vb::DeveloperOptions& options = SROptions::Current()->options();
    std::vector<std::string> switches;
    for (const auto& option : options.options())
        if (option.category == "Default") switches.push_back(option.name);
    // One switch per configured cohort, in the order of the list, with the control group last: two
    // cohorts give three switches.
    EXPECT_EQ(switches, (std::vector<std::string>{"Switch AB Cohort to: leantojump", "Switch AB Cohort to: second",
                                                  "Switch AB Cohort to: Control Group"}));
    EXPECT_EQ(vb::StoredSettings::GetString(AnalyticsService::cSetABOptionsKey), "true");
    EXPECT_FALSE(AnalyticsService::IsParticipatingInABTest());

    vb::Ref<LoadingController> first = Controller();
    ASSERT_TRUE(options.Press("Switch AB Cohort to: second"));
    // Waits, for at most 600 frames, until the controller is no longer the first one. Without
    // this, the call below could accept the game that is already loaded instead of the restarted
    // one.
    for (int i = 0; i < 600 && Controller() == first.get(); ++i) vb::Engine::Step();
    LoadingController* restarted = RunUntilLoaded(1200);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->ReloadReason(), ReloadGameReason::SwitchABTest);
    ASSERT_TRUE(AnalyticsService::ActiveABTestCohort.has_value());
    EXPECT_EQ(*AnalyticsService::ActiveABTestCohort, "second");
    EXPECT_TRUE(AnalyticsService::IsParticipatingInABTest());
    // The switches are not added a second time.
    int count = 0;
    for (const auto& option : SROptions::Current()->options().options()) count += option.category == "Default";
    // Adding them again would have given 6.
    EXPECT_EQ(count, 3);

    vb::Ref<LoadingController> second = Controller();
    ASSERT_TRUE(SROptions::Current()->options().Press("Switch AB Cohort to: Control Group"));
    for (int i = 0; i < 600 && Controller() == second.get(); ++i) vb::Engine::Step();
    ASSERT_NE(RunUntilLoaded(1200), nullptr);
    // The control group is stored under a name of its own, which differs from having no cohort at
    // all.
    EXPECT_EQ(AnalyticsService::ActiveABTestCohort.value_or(""), "control-group");
}

TEST_F(AnalyticsCohortSwitchTest, SwitchesLeftByARunThatDidNotQuitAreNotAddedAgainAndAQuitClearsTheMark) {
    // The last run ended without quitting: its mark is still stored.
    vb::StoredSettings::SetString(AnalyticsService::cSetABOptionsKey, "true");
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_NE(SROptions::Current(), nullptr);
    int count = 0;
    for (const auto& option : SROptions::Current()->options().options()) count += option.category == "Default";
    // The stored mark alone keeps the switches out, even though this run has added none itself.
    EXPECT_EQ(count, 0);
    vb::Engine::SendApplicationQuit();
    EXPECT_EQ(vb::StoredSettings::GetString(AnalyticsService::cSetABOptionsKey), "false");
}

}  // namespace
}  // namespace Pellow::test
