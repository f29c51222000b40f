/*
 * Checks how play time and revenue totals are counted and kept as text in the stored settings. The
 * tests move the fixture's clock by hand, with engine frames where the periodic write matters and
 * without them where only pause or focus does. Both measurements continue from what is stored, so
 * the tests also cover a stored value that cannot be read.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/BLLTVMeasurement.h"
#include "kit/core/BLPlaytimeMeasurement.h"
#include "kit/core/tools/InvariantNumber.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

class MeasurementTest : public KitFixture {
protected:
    // Game time and the clock move together.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
            // The clock moves before the frame, so code running in that frame already sees the new
            // time. Fifteen seconds become 150 such steps.
            now = now.AddSeconds(0.1);
            vb::Engine::Step(0.1f);
        }
    }
    double Stored() {
        double v = -1;
        InvariantNumber::TryParse(vb::StoredSettings::GetString("bl_total_playtime"), v);
        return v;
    }
};

TEST_F(MeasurementTest, PlayTimeIsWrittenEveryTenSecondsAndAtAPause) {
    BLPlaytimeMeasurement* play = BLPlaytimeMeasurement::Instance();
    EXPECT_EQ(Stored(), 0.0) << "written at creation";
    Run(15.0f);
    EXPECT_NEAR(Stored(), 10.0, 0.15) << "and at 10 s";
    Run(10.0f);
    // At 25 seconds the last periodic write was at about 20, so five seconds are not stored yet.
    // The pause that follows writes them. The tolerance of 0.15 covers a write that lands one
    // frame late.
    EXPECT_NEAR(Stored(), 20.0, 0.15);
    vb::Engine::SendApplicationPause(true);
    EXPECT_NEAR(Stored(), 25.0, 0.15);
    // An hour in the background is not play.
    now = now.AddHours(1);
    vb::Engine::SendApplicationPause(false);
    now = now.AddSeconds(2);
    // The total is the 25 seconds before the pause and the 2 after it. The hour between them is
    // left out because counting restarts on resume.
    EXPECT_NEAR(play->GetTotalPlaytime(), 27, 0);
    int again = play->GetTotalPlaytime();
    EXPECT_EQ(again, 27) << "reading the total twice gives the same";
}

TEST_F(MeasurementTest, FocusLossStopsTheCountUntilFocusReturns) {
    BLPlaytimeMeasurement* play = BLPlaytimeMeasurement::Instance();
    now = now.AddSeconds(4);
    vb::Engine::SendApplicationFocus(false);
    EXPECT_NEAR(Stored(), 4.0, 1e-6);
    now = now.AddSeconds(100);
    vb::Engine::SendApplicationFocus(true);
    now = now.AddSeconds(3);
    // Four seconds before the loss of focus and three after its return make 7, while the 100
    // seconds between do not count. No frame is stepped, so the total depends on the clock alone.
    EXPECT_EQ(play->StoreTime(), 7);
}

TEST_F(MeasurementTest, AStoredTotalThatIsNotANumberIsNeitherCountedNorOverwritten) {
    vb::StoredSettings::SetString("bl_total_playtime", "12,5 s");
    vb::StoredSettings::SetString("bl_ltv", "lots");
    vb::LogCapture log;
    BLPlaytimeMeasurement* play = BLPlaytimeMeasurement::Instance();
    // The result of -1 tells the caller that nothing was stored. Keeping the unreadable text
    // avoids replacing a player's total with a count that starts from zero.
    EXPECT_EQ(play->StoreTime(), -1);
    EXPECT_EQ(vb::StoredSettings::GetString("bl_total_playtime"), "12,5 s");
    EXPECT_FALSE(BLLTVMeasurement::AddRevenue(0.5));
    EXPECT_EQ(vb::StoredSettings::GetString("bl_ltv"), "lots");
    EXPECT_GE(log.CountLevel(vb::LogLevel::Error), 2);
}

TEST_F(MeasurementTest, RevenueAddsUpAsInvariantTextAndEachAmountIsAnnounced) {
    std::vector<double> announced;
    // The listener refers to a local vector, while the event outlives the test. It is cleared at
    // the end so that later revenue does not reach a vector that is gone.
    BLLTVMeasurement::OnNewRevenueTracked().Subscribe([&](double r) { announced.push_back(r); });
    vb::LogCapture log;
    EXPECT_TRUE(BLLTVMeasurement::AddRevenue(0.0015));
    EXPECT_TRUE(BLLTVMeasurement::AddRevenue(0.0015));
    // The second call reads back the stored 0.0015, adds the same amount and writes 0.003, with a
    // point as decimal sign and no trailing digits. Listeners get each single amount, not the
    // running total.
    EXPECT_EQ(BLLTVMeasurement::GetLtv(), "0.003");
    EXPECT_EQ(announced, (std::vector<double>{0.0015, 0.0015}));
    EXPECT_TRUE(log.Contains("LTV Stored: - Last Stored LTV: 0.0015- Current Revenue tracked: 0.0015- New LTV stored: 0.003"));
    BLLTVMeasurement::OnNewRevenueTracked().Clear();
}

}  // namespace
}  // namespace Brightloop::test
