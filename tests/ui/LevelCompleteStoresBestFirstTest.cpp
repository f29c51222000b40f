#include <algorithm>

#include "tests/ui/ScreenFixture.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Pellow::test {

class LevelCompleteStoresBestFirstTest : public ScreenFixture {};

// A game killed after a medal paid must not pay it again when the level is played again: the best
// flips that make the medal count as earned are stored before the first coin is.
TEST_F(LevelCompleteStoresBestFirstTest, TheBestIsStoredBeforeAnyMedalPays) {
    struct Case {
        int flips;
        int awards;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.flips);
        vb::Engine::Reset();
        SetUp();
        MakeLevel(1, 2, 3, LevelAward::Bronze);
        flips = c.flips;
        maker.record().Reward_Prices = "50+100+150";
        auto* screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
        ASSERT_NE(screen, nullptr);
        screen->Show();
        Seconds(2.0f);
        const std::vector<std::string>& requests = ScreenFlow::Requests();
        auto stored = std::find(requests.begin(), requests.end(), "CheckIfNewHighScore");
        auto paid = std::find_if(requests.begin(), requests.end(), [](const std::string& r) { return r.rfind("Award(", 0) == 0; });
        ASSERT_NE(stored, requests.end());
        EXPECT_LT(stored, paid);
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "CheckIfNewHighScore"), 1);
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.rfind("Award(", 0) == 0; }),
                  c.awards);
    }
}

}  // namespace Pellow::test
