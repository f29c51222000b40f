/*
 * Runs the game's real start-up against two advertisement set-ups and checks what callers asking
 * for an advert are told. One test installs the house network before StartGame, waits for a
 * rewarded advert and closes it late, then early. The other installs none, gathers the retry
 * messages from the log and then asks for both kinds of advert. Waits are written as engine
 * frames, sixty to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "gameflow/GameController.h"
#include "hosted/HouseAdView.h"
#include "hosted/HouseMediationSdk.h"
#include "kit/monetisation/BLMediation.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

using Brightloop::BLMediation;

// The game's own start-up (the kit from its prefab, the shipped data) with a chosen advertisement network.
class MediationStartUpTest : public StartUpFixture {
protected:
    // The condition is tested before each step and once more after the last, so success on the
    // final frame still counts. With frames at 0 it is tested once and nothing is stepped.
    static bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            vb::Engine::Step();
        }
        return done();
    }
};

TEST_F(MediationStartUpTest, WithTheHouseNetworkARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        // The framework has already called SetUp, so each pass tears that state down first. The
        // count of one impression in both passes needs this fresh start.
        TearDown();
        SetUp();
        vb::hosted::HouseMediationSdk house;
        house.Install();
        ASSERT_NE(StartGame(), nullptr);
        ASSERT_TRUE(RunUntil([] { return BLMediation::IsRewardedReady(); }, 120));
        std::vector<bool> answers;
        BLMediation::ShowRewarded([&](bool r) { answers.push_back(r); }, "bonus");
        vb::Engine::Step();
        vb::hosted::HouseAdView* ad = house.OpenAd();
        ASSERT_NE(ad, nullptr) << "the house advert is on screen";
        EXPECT_TRUE(ad->rewarded);
        // Watched means 305 frames, just over five seconds; closed early means 60 frames, one
        // second.
        vb::Engine::StepFrames(watch ? 5 * 60 + 5 : 60);
        EXPECT_TRUE(answers.empty()) << "nothing is told while it shows";
        ad->closeButton->Press();
        vb::Engine::StepFrames(3);
        EXPECT_EQ(answers, (std::vector<bool>{watch}));
        EXPECT_EQ(vb::StoredSettings::GetInt("count_RV"), 1) << "the impression counts either way";
        // One more second gives a late second answer the chance to appear.
        vb::Engine::StepFrames(60);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(MediationStartUpTest, WithTheShippedSdkLoadsBackOffTwoFourEightSecondsNothingShowsAndPlayGoesOn) {
    std::vector<std::pair<std::string, float>> delays;
    int listener = vb::Log::AddListener([&](const vb::LogEntry& e) {
        // rfind from position 0 is a prefix test.
        if (e.text.rfind("Retry delay :", 0) == 0) delays.emplace_back(e.text, vb::Time::time());
    });
    LoadingController* controller = StartGame();
    ASSERT_NE(controller, nullptr);
    // The waits add up to 2 + 4 + 8 = 14 seconds, so 16 leave two for the loads themselves.
    vb::Engine::StepFrames(16 * 60);
    vb::Log::RemoveListener(listener);
    // Five waterfalls of one unit each: every pass waits twice as long as the one before.
    std::vector<std::string> rewardedLike;
    int twos = 0, fours = 0, eights = 0;
    for (auto& [text, when] : delays) {
        twos += text == "Retry delay :2";
        fours += text == "Retry delay :4";
        eights += text == "Retry delay :8";
    }
    EXPECT_GE(twos, 4);
    EXPECT_GE(fours, 4);
    EXPECT_GE(eights, 4);
    std::vector<bool> answers;
    BLMediation::ShowRewarded([&](bool r) { answers.push_back(r); }, "bonus");
    BLMediation::ShowInterstitial("level_end", [&](bool r) { answers.push_back(r); });
    vb::Engine::StepFrames(5);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(vb::hosted::HouseMediationSdk::Current());
    EXPECT_TRUE(ServiceLocator::Service<GameController>::Get()->playing());
}

}  // namespace
}  // namespace Pellow::test
