/*
 * Passes out-of-range integers through ToJson and FromJson of two record types and checks that
 * they come back limited to the range. For the first type the log is captured around the round
 * trip, so a warning from the read would show that the value was stored unlimited.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "foundation/records/ProfileEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"

namespace Pellow {
namespace {

// Records are written within the range they are read with: what is stored reads back as written,
// with no clamping warning at the next start.
TEST(RecordWriteRangeTest, CoinsAndLevelsAreWrittenWithinTheirReadRange) {
    // Coins start at 0 and levels at 1, so {-5, 0} reads back as {0, 1}, while a value inside the
    // range such as {250, 3} must pass unchanged.
    struct Case {
        int coins, level, readCoins, readLevel;
    } cases[] = {{250, 3, 250, 3},
                 {-5, 0, 0, 1},
                 {INT_MAX, INT_MAX, ReadOnlyEntityData::cMaxSoftCurrency, ReadOnlyEntityData::cMaxPlayerLevel}};
    for (const Case& c : cases) {
        ReadOnlyEntityData record;
        record.SoftCurrency = c.coins;
        record.PlayerLevel = c.level;
        vb::LogCapture log;
        ReadOnlyEntityData back;
        std::string error;
        ASSERT_TRUE(ReadOnlyEntityData::FromJson(record.ToJson(), back, &error)) << error;
        EXPECT_EQ(back.SoftCurrency, c.readCoins) << c.coins;
        EXPECT_EQ(back.PlayerLevel, c.readLevel) << c.level;
        EXPECT_EQ(log.Count("outside", vb::LogLevel::Warning), 0) << "nothing to clamp at reading";
    }
    ProfileEntityData profile;
    // The limit applies to each entry separately: INT_MAX becomes cMaxLevel and -3 becomes 1.
    profile.CampaignProgress.resize(2);
    profile.CampaignProgress[0].CurrentLevel = INT_MAX;
    profile.CampaignProgress[1].CurrentLevel = -3;
    ProfileEntityData back;
    std::string error;
    ASSERT_TRUE(ProfileEntityData::FromJson(profile.ToJson(), back, &error)) << error;
    EXPECT_EQ(back.CampaignProgress[0].CurrentLevel, CampaignProgress::cMaxLevel);
    EXPECT_EQ(back.CampaignProgress[1].CurrentLevel, 1);
}

}  // namespace
}  // namespace Pellow
