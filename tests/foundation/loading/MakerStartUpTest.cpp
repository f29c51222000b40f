/*
 * Runs the start-up against the shipped remote configuration and dependency services instead of
 * the fixture's fakes. One test lets the fetch fail and restarts, checking that the run ends once
 * and that both start-ups finish; the other puts the scripted fake back and checks that fetched
 * values are stored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC.h"
#include "liveops/Murrow_RC_Vars.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

// The shipped start-up with the maker's remote configuration on the shipped hosted services: the
// dependency check starts after consent, the fetch fails, and the game goes on.
class MakerStartUpTest : public StartUpFixture {
protected:
    // The base SetUp installs the fakes, so they can only be taken out after it. The remote
    // configuration fake stays alive in the fixture, ready for a test to install again.
    void SetUp() override {
        StartUpFixture::SetUp();
        vb::hosted::MakerRemoteConfig::SetInstance(nullptr);
        vb::hosted::HostedDependencies::SetInstance(nullptr);
    }
};

TEST_F(MakerStartUpTest, ShippedServicesEndTheRunAsFailedOnceAndAnABSwitchRestartEndsToo) {
    std::vector<bool> ended;
    vb::LogCapture log;
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    vb::Engine::Step();
    Murrow_RC::InitCompleted.Subscribe([&](bool ok) { ended.push_back(ok); });
    LoadingController* first = RunUntilLoaded(120);
    ASSERT_NE(first, nullptr) << "the start-up ends within two seconds";
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    ASSERT_NE(MP_MurrowObject::instance(), nullptr);
    EXPECT_FALSE(MP_MurrowObject::instance()->inter_lastseen_date().empty()) << "the hub's Init ran";
    EXPECT_FALSE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey)) << "a failed run saves nothing";
    EXPECT_EQ(MP_MurrowObject::instance()->levelInfos().size(), 36u);

    LoadingController* second = RestartAndRun(ReloadGameReason::SwitchABTest, 240);
    ASSERT_NE(second, nullptr);
    // The subscription is still active during the restart, so a second run would have added
    // another entry.
    EXPECT_EQ(ended, std::vector<bool>{false}) << "no second run, no second end";
    EXPECT_EQ(log.Count("[LoadingController] Loading ended"), 2);
    // A failed fetch is an expected outcome: its message is logged, but below error level.
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);
}

TEST_F(MakerStartUpTest, ASuccessfulFetchStoresTheRecordAndStartsThePlay) {
    vb::hosted::MakerRemoteConfig::SetInstance(remoteConfig.get());
    remoteConfig->ScriptSuccess({{"IS_reward_coins", "12"}, {"reward_prices", "20+40+60"}});
    ASSERT_NE(StartGame(240), nullptr);
    EXPECT_TRUE(Murrow_RC::IsInitCompleted());
    // A new record filled from the stored settings shows that the values were saved, not just held
    // in memory. The price text is split at each plus sign into three strings.
    Murrow_RC_Vars stored;
    stored.LoadFromStoredSettings();
    EXPECT_EQ(stored.IS_reward_coins, 12);
    EXPECT_EQ(stored.Reward_Prices_Tab, (std::vector<std::string>{"20", "40", "60"}));
}

}  // namespace
}  // namespace Pellow::test
