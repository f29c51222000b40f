/*
 * Runs the maker's remote configuration against a scripted server and follows its A/B switches
 * from the fetched values to their effects. Each case scripts the server, sets the local flags,
 * brings the analytics service to life and only then starts the run and waits for its end. The
 * flags are checked first, then the super property of the next event, then the level counts of a
 * LevelController created after the run. The switches are static, so each case begins from a
 * rebuilt fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "gameflow/LevelController.h"
#include "liveops/AnalyticsService.h"
#include "tests/liveops/MakerRemoteConfigFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace Pellow::test {
namespace {

using Outcome = vb::hosted::FakeMakerRemoteConfig::Outcome;

// The three A/B switches as the maker's run leaves them: the analytics service lives before the run
// ends, as in the loading scene, and reads the switches when it does.
class AnalyticsSwitchesTest : public MakerRemoteConfigFixture {
protected:
    void SetUp() override {
        MakerRemoteConfigFixture::SetUp();
        AnalyticsService::ResetForTests();
    }
    void TearDown() override {
        MakerRemoteConfigFixture::TearDown();
        AnalyticsService::ResetForTests();
    }
};

TEST_F(AnalyticsSwitchesTest, TheSwitchesFollowTheServersValuesAndKeepTheirsWithoutOne) {
    struct Case {
        const char* what;
        // A failed fetch and a successful one without keys are different cases. Both leave the
        // flags alone, but only the second counts as a completed initialisation.
        std::optional<vb::hosted::MakerRemoteConfig::Defaults> server;  // nothing: the fetch fails
        bool wormholeBefore, noDeathBefore;
        bool wormhole, noDeath;
        int tripleCoins;
    };
    const Case cases[] = {
        {"unreachable, as shipped", std::nullopt, true, false, true, false, 0},
        {"a server without the keys", vb::hosted::MakerRemoteConfig::Defaults{}, true, false, true, false, 0},
        {"a remote false", vb::hosted::MakerRemoteConfig::Defaults{{"showWormhole", "false"}}, true, false, false,
         false, 0},
        {"a remote true", vb::hosted::MakerRemoteConfig::Defaults{{"showWormhole", "true"}}, false, false, true, false,
         0},
        {"no deaths and triple coins",
         vb::hosted::MakerRemoteConfig::Defaults{{"noDeathByTrampoline", "true"}, {"showTripleCoins", "2"}}, true,
         false, true, true, 2},
        {"deaths again", vb::hosted::MakerRemoteConfig::Defaults{{"noDeathByTrampoline", "false"}}, true, true, true,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once for the whole test, so each case closes the current
        // fixture and opens a new one. Tearing down first keeps the calls paired, and the
        // framework's own TearDown closes the last case.
        TearDown();
        SetUp();
        if (c.server)
            service.ScriptSuccess(*c.server);
        else
            service.ScriptOutcome(Outcome::Failure);
        // The starting flags are set after SetUp, which resets them, and before the run, which may
        // replace them. Starting the "remote true" case from false is what makes its change
        // visible.
        AnalyticsService::ABTestShowWormhole = c.wormholeBefore;
        AnalyticsService::ABTestNoDeathByTrampoline = c.noDeathBefore;
        RecordingAnalyticsPlatform recorder;
        RecordingAnalyticsPlatform::EnsureService();
        StartRun();
        RunUntilEnded();
        ASSERT_TRUE(Murrow_RC::HasRunEnded());
        EXPECT_EQ(Murrow_RC::IsInitCompleted(), c.server.has_value());
        EXPECT_EQ(AnalyticsService::ABTestShowWormhole, c.wormhole);
        EXPECT_EQ(AnalyticsService::ABTestNoDeathByTrampoline, c.noDeath);
        EXPECT_EQ(AnalyticsService::ABTestShowTripleCoins, c.tripleCoins);

        // The next event tells the back ends the trampoline switch.
        AnalyticsService::TrackLevelBegin();
        ASSERT_NE(recorder.Last("Level Begin"), nullptr);
        // The switch travels as text, so it is compared with the words true and false.
        EXPECT_EQ(recorder.Last("Level Begin")->SuperText("AB NoDeathByTrampoline"), c.noDeath ? "true" : "false");

        // The level numbering made after the run keeps every map's last (wormhole) slot exactly when the
        // switch is on.
        auto* levels = vb::GameObject::Create("Levels")->AddComponent<LevelController>();
        CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
        ASSERT_TRUE(campaigns && campaigns->MainCampaign && !campaigns->MainCampaign->Maps.empty());
        // For a map with LevelCount 6 the controller reports 6 levels with the wormhole on and 6 -
        // 1 = 5 with it off.
        for (MapConfig* map : campaigns->MainCampaign->Maps) {
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(levels->LevelsInMap(map), map->LevelCount - (c.wormhole ? 0 : 1)) << map->Name;
        }
        // The configured count stays 6 in both cases: the controller leaves the slot out of its
        // own numbering and does not edit the shared map.
        EXPECT_EQ(campaigns->MainCampaign->Maps.front()->LevelCount, 6);
    }
}

}  // namespace
}  // namespace Pellow::test
