#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeTracker.h"
#include "gameflow/CampaignService.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

// Runs of the game on one device: the stored settings outlive each run's objects.
class TimeTrackerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
    }
    // A new run: a fresh engine with a tracker, played for `seconds` in 1/60 s frames.
    TimeTracker* Run(float seconds) {
        vb::test::EngineFixture::TearDown();
        vb::test::EngineFixture::SetUp();
        auto* tracker = vb::GameObject::Create("Services")->AddComponent<TimeTracker>();
        // One frame more than the whole seconds, so that the sum of the frame times is not a hair short.
        vb::Engine::StepFrames(static_cast<int>(seconds * 60.0f + 0.5f) + 1, 1.0f / 60.0f);
        return tracker;
    }
};

TEST_F(TimeTrackerTest, PlayTimeAddsUpOverRuns) {
    EXPECT_EQ(Run(10)->GetTotalSecondsPlayed(), 10);
    // A run that never asks for the total still keeps its time when it ends.
    Run(25);
    vb::test::EngineFixture::TearDown();
    EXPECT_EQ(vb::StoredSettings::GetLong(TimeTracker::cTotalSecondsPlayedKey, -1), 35);
    TimeTracker* third = Run(5);
    EXPECT_EQ(third->GetTotalSecondsPlayed(), 40);
    EXPECT_EQ(vb::StoredSettings::GetLong(TimeTracker::cTotalSecondsPlayedKey, -1), 40);
}

TEST_F(TimeTrackerTest, TotalsBeyondThirtyTwoBitsAreKept) {
    const int64_t years = int64_t{5000000000};  // about 158 years of play
    vb::StoredSettings::SetLong(TimeTracker::cTotalSecondsPlayedKey, years);
    EXPECT_EQ(Run(2)->GetTotalSecondsPlayed(), years + 2);
}

// The bonus offer counts play time over runs: an offer shown after 1,000 s of play is 250 s old after
// a new run of 250 s, and the next one waits for the configured time of further play.
TEST_F(TimeTrackerTest, BonusOfferTimingCountsEveryRun) {
    Run(1000);
    vb::test::EngineFixture::TearDown();
    vb::test::EngineFixture::SetUp();
    auto* go = vb::GameObject::Create("Services");
    go->AddComponent<TimeTracker>();
    auto* campaigns = go->AddComponent<CampaignService>();
    EXPECT_EQ(campaigns->TotalSecondsPlayed(), 1000);
    campaigns->TrackBonusCampaignShown(nullptr);

    Run(250);
    go = vb::GameObject::Create("Services");
    campaigns = go->AddComponent<CampaignService>();
    EXPECT_EQ(campaigns->TotalSecondsPlayed(), 1250);
    EXPECT_FLOAT_EQ(campaigns->TimeSinceLastBonus(), 250.0f);
    EXPECT_TRUE(campaigns->IsBonusOfferReady()) << "250 s of play since the offer, 120 s needed";
}

}  // namespace
}  // namespace Pellow::test
