#include <gtest/gtest.h>

#include <string>

#include "app/src/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/ui/EventSystem.h"
#include "hosted/HouseAdView.h"
#include "hosted/HouseMediationSdk.h"
#include "tests/support/EngineFixture.h"

namespace Velbrook {
namespace {

// The bot in front of a house advert: it taps the close button, after the countdown of a rewarded one.
class AutoplayHouseAdTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::Engine::Module<vb::EventSystem>();
    }
    // Seconds until the bot closed the advert; -1 when it did not within 10 s.
    float SecondsToClose(vb::hosted::AdFormat format) {
        vb::hosted::HouseMediationSdk house;
        house.Install();
        house.LoadAd(format, "ad");
        vb::Engine::Step();
        house.ShowAd(format, "ad", "level_end");
        vb::Engine::Step();
        EXPECT_NE(house.OpenAd(), nullptr);
        Autoplay bot("gold", 1);
        float start = vb::Time::unscaledTime();
        for (int i = 0; i < 600 && house.OpenAd(); ++i) {
            bot.BeforeFrame();
            vb::Engine::Step();
        }
        bool closed = !house.OpenAd();
        EXPECT_EQ(house.CountCalls(std::string("Closed ") + vb::hosted::AdFormatName(format) + " ad watched"), closed ? 1 : 0);
        return closed ? vb::Time::unscaledTime() - start : -1.0f;
    }
};

TEST_F(AutoplayHouseAdTest, TheBotClosesAnInterstitialAtOnceAndARewardedAdvertAfterItsCountdown) {
    float interstitial = SecondsToClose(vb::hosted::AdFormat::Interstitial);
    EXPECT_GE(interstitial, 0.0f);
    EXPECT_LT(interstitial, 0.2f);
    float rewarded = SecondsToClose(vb::hosted::AdFormat::Rewarded);
    EXPECT_GE(rewarded, 5.0f) << "not before the reward is earned";
    EXPECT_LT(rewarded, 5.3f);
}

}  // namespace
}  // namespace Velbrook
