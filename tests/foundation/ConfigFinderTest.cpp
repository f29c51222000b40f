/*
 * Checks how the shared finder hands out configuration assets: the game config depends on the
 * active test cohort at the moment of the call, while the other references are checked for being
 * set. The cohort is static state that the tests write directly, so it is cleared after each one.
 */
#include <gtest/gtest.h>

#include "foundation/config/ConfigFinder.h"
#include "liveops/AnalyticsService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class ConfigFinderTest : public vb::test::EngineFixture {
protected:
    void TearDown() override {
        // A cohort left set would change the game config that later tests in the same process
        // receive.
        AnalyticsService::ActiveABTestCohort.reset();
        EngineFixture::TearDown();
    }
};

TEST_F(ConfigFinderTest, LeanToJumpCohortGetsItsOwnGameConfig) {
    ConfigFinder* finder = ConfigFinder::Instance();
    ASSERT_NE(finder, nullptr);
    AnalyticsService::ActiveABTestCohort = "leantojump";
    GameConfig* lean = finder->GameConfig();
    ASSERT_NE(lean, nullptr);
    EXPECT_EQ(lean->name(), "GameConfigLeanToJump");
    struct Case {
        std::optional<std::string> cohort;
    };
    // The match is exact: other capitals, a trailing space, an empty name, no cohort at all and an
    // unknown name all fall back to the default config.
    for (Case c : {Case{"LeanToJump"}, Case{"leantojump "}, Case{""}, Case{std::nullopt}, Case{"control"}}) {
        AnalyticsService::ActiveABTestCohort = c.cohort;
        ASSERT_NE(finder->GameConfig(), nullptr);
        EXPECT_EQ(finder->GameConfig()->name(), "GameConfig") << c.cohort.value_or("(none)");
    }
    // Chosen again on every read.
    AnalyticsService::ActiveABTestCohort = "leantojump";
    EXPECT_EQ(finder->GameConfig(), lean);
}

TEST_F(ConfigFinderTest, EveryReferenceIsSetAndStable) {
    ConfigFinder* f = ConfigFinder::Instance();
    ASSERT_NE(f, nullptr);
    std::vector<vb::DataAsset*> all = {
        f->SettingsConfig(), f->AnalyticsConfig(), f->DefaultGraphicsConfig(), f->CameraConfig(), f->PlayerConfig(),
        f->LevelsConfig(), f->LevelsTestConfig(), f->StoreConfig(), f->PrefabsConfig(), f->UIColorConfig(),
        f->SoundConfig(), f->FlagsConfig(), f->ClanConfig(), f->ClanBadgesConfig(), f->PinatasConfig(),
        f->EconomyConfig(), f->LocalPellowTitleData(), f->LevelMechanicFinder(), f->PortalsConfig(),
        f->TrajectoryTracerConfig(), f->TrajectoryPredictorConfig(), f->MonetizationConfig(),
        f->RenderTexturesConfig(), f->TutorialLevelConfig(), f->AudioConfig(), f->HoopConfig(), f->DebugConfig(),
        f->CannonConfig(), f->CampaignsConfig()};
    // The index in the message is the position in the list above, counted from 0, so "reference 2"
    // is DefaultGraphicsConfig.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_NE(all[i], nullptr) << "reference " << i;
    EXPECT_EQ(f->CameraConfig(), f->CameraConfig());
    // The two level configs have to be separate assets; one wired into both places would pass the
    // null check.
    EXPECT_NE(f->LevelsConfig(), f->LevelsTestConfig());
    EXPECT_EQ(ConfigFinder::Instance(), f);
}

}  // namespace
}  // namespace Pellow::test
