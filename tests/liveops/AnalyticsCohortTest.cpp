/*
 * Checks how a player is assigned to a test cohort and how that choice is kept. The first test
 * feeds fixed numbers to the draw, which needs no game object. The others start the analytics
 * service on in-memory settings and look at both the active cohort and the stored keys, because
 * the stored mark decides whether a later start draws again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "liveops/AnalyticsService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using Draw = AnalyticsService::CohortDraw;

TEST(AnalyticsCohortTest, EachCohortAndTheControlGroupGetTheirShare) {
    struct Row {
        int r, n, pool;
        Draw::Kind kind;
        int index;
    };
    // Each cohort takes a band as wide as the pool, and the control group takes the next one. With
    // 3 cohorts of 10, 25 lies in the band 20-29 and gives index 2; 30 is the first control number
    // and 40 the first outside. With one cohort of 50, control reaches to 99. Index -1 only fills
    // the column.
    const Row rows[] = {
        // Three cohorts of ten points: 0-9, 10-19, 20-29, then control 30-39, the rest outside.
        {5, 3, 10, Draw::Kind::Cohort, 0},   {10, 3, 10, Draw::Kind::Cohort, 1}, {25, 3, 10, Draw::Kind::Cohort, 2},
        {29, 3, 10, Draw::Kind::Cohort, 2},  {30, 3, 10, Draw::Kind::Control, -1}, {39, 3, 10, Draw::Kind::Control, -1},
        {40, 3, 10, Draw::Kind::Outside, -1}, {50, 3, 10, Draw::Kind::Outside, -1}, {0, 3, 10, Draw::Kind::Cohort, 0},
        // One cohort of half the players: the other half is the control group.
        {1, 1, 50, Draw::Kind::Cohort, 0},   {49, 1, 50, Draw::Kind::Cohort, 0}, {50, 1, 50, Draw::Kind::Control, -1},
        {99, 1, 50, Draw::Kind::Control, -1},
        // No cohorts, or no pool: nobody takes part.
        {5, 0, 10, Draw::Kind::Outside, -1}, {5, 3, 0, Draw::Kind::Outside, -1},
    };
    for (const Row& row : rows) {
        const Draw d = AnalyticsService::DetermineABTestGroup(row.r, row.n, row.pool);
        EXPECT_EQ(d.kind, row.kind) << "r " << row.r << " n " << row.n << " P " << row.pool;
        // The index has a meaning only for a cohort, so it is not compared for the other kinds.
        if (row.kind == Draw::Kind::Cohort) {
            EXPECT_EQ(d.index, row.index) << "r " << row.r;
        }
    }
}

class AnalyticsCohortStartTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        // The active cohort is static and outlives the service, so it is cleared before and after
        // each test.
        AnalyticsService::ActiveABTestCohort.reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        AnalyticsService::ActiveABTestCohort.reset();
    }
    AnalyticsService* Service() { return vb::GameObject::Create("Analytics")->AddComponent<AnalyticsService>(); }
};

TEST_F(AnalyticsCohortStartTest, APlayerOutsideEveryCohortIsStoredSoNobodyDrawsAgain) {
    // The shipped settings run no test: the player is outside, and says so in storage.
    AnalyticsService* service = Service();
    service->TrackLoadStart();
    EXPECT_FALSE(service->participatingInABTest());
    EXPECT_FALSE(AnalyticsService::ActiveABTestCohort.has_value());
    EXPECT_EQ(vb::StoredSettings::GetString(AnalyticsService::cHaveSetABGroupKey), "true");
    EXPECT_TRUE(vb::StoredSettings::HasKey(AnalyticsService::cActiveABGroupKey));
    // The fallback "unset" tells a key stored with empty text from a key that is absent.
    EXPECT_EQ(vb::StoredSettings::GetString(AnalyticsService::cActiveABGroupKey, "unset"), "");
}

TEST_F(AnalyticsCohortStartTest, AStoredCohortIsKept) {
    // With the mark set, the start takes the stored name instead of drawing, and the player takes
    // part although the shipped settings run no test.
    vb::StoredSettings::SetString(AnalyticsService::cHaveSetABGroupKey, "true");
    vb::StoredSettings::SetString(AnalyticsService::cActiveABGroupKey, "leantojump");
    AnalyticsService* service = Service();
    service->TrackLoadStart();
    EXPECT_TRUE(service->participatingInABTest());
    ASSERT_TRUE(AnalyticsService::ActiveABTestCohort.has_value());
    EXPECT_EQ(*AnalyticsService::ActiveABTestCohort, "leantojump");
}

}  // namespace
}  // namespace Pellow::test
