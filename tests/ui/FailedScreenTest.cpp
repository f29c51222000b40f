/*
 * Checks which buttons the failed screen offers and where they lead. The choice depends on the
 * best result stored, the award required, whether an advert can be shown and which campaign is
 * active, so all of these are set before Show(). Presses are judged by the requests recorded in
 * the screen flow.
 */
#include "engine/ui/Button.h"
#include "foundation/config/CampaignsConfig.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/FailedViewModel.h"

namespace Pellow::test {

using FailedScreenTest = ScreenFixture;

namespace {
struct Shown {
    bool retry, skip, cont;
    bool operator==(const Shown&) const = default;
};
Shown ButtonsOf(FailedViewModel* s) {
    return {s->RetryButton()->gameObject()->activeSelf(), s->SkipButton()->gameObject()->activeSelf(),
            s->ContinueButton()->gameObject()->activeSelf()};
}
}  // namespace

TEST_F(FailedScreenTest, ChoicesFollowThePassState) {
    struct Case {
        const char* what;
        LevelAward required;
        int stored;
        bool adReady;
        bool bonusCampaign;
        Shown shown;
    };
    // The level is made with 1, 2, 3 and mostly requires silver, so a stored 1 falls short while a
    // stored 2 counts as passed and turns skip into continue.
    const Case cases[] = {
        {"never passed, advert ready: retry and skip", LevelAward::Silver, 1, true, false, {true, true, false}},
        {"never passed, no advert: retry alone", LevelAward::Silver, 1, false, false, {true, false, false}},
        {"passed before: retry and continue", LevelAward::Silver, 2, true, false, {true, false, true}},
        {"nothing required, nothing stored: retry alone", LevelAward::None, 0, true, false, {true, false, false}},
        {"nothing required, nothing stored, no advert: retry alone", LevelAward::None, 0, false, false, {true, false, false}},
        {"bonus campaign: the way back alone", LevelAward::Silver, 0, true, true, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh engine, or the best result and campaign of the one before would
        // decide its buttons. The fixture is therefore set up again by hand.
        vb::Engine::Reset();
        SetUp();
        SetAdsOn(!c.adReady);  // adverts off answer at once; on, nothing is loaded
        MakeLevel(1, 2, 3, c.required);
        // Zero means that no result is stored at all, not that a result of zero is.
        if (c.stored > 0) StoreBest(c.stored);
        CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
        levels->SetActiveCampaign(c.bonusCampaign ? campaigns->BonusCampaign : campaigns->MainCampaign);
        auto* screen = LoadScreen<FailedViewModel>("FailedScreen");
        screen->Show();
        EXPECT_EQ(ButtonsOf(screen), c.shown);
    }
}

TEST_F(FailedScreenTest, SkipContinuesOnlyWithTheReward) {
    MakeLevel(1, 2, 3, LevelAward::Silver);
    auto* screen = LoadScreen<FailedViewModel>("FailedScreen");
    screen->Show();
    ASSERT_TRUE(screen->SkipButton()->gameObject()->activeSelf());
    Tap(Centre(screen->SkipButton()));
    Seconds(0.5f);
    EXPECT_EQ(ScreenFlow::Requests(), (std::vector<std::string>{"ContinueNextLevel(false)"}));
    EXPECT_FALSE(screen->gameObject()->activeSelf());

    // With adverts on and one loaded, the network cannot show it: back to the screen.
    ScreenFlow::ClearRequests();
    SetAdsOn(true);
    monetization->SetRewardedAdLoaded(true);
    screen->Show();
    // Without the reward no request may be made, and the screen has to return in a usable state,
    // which the retry below confirms.
    screen->OnSkipLevelPressed();
    Seconds(1.0f);
    EXPECT_TRUE(ScreenFlow::Requests().empty());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(ui->TransitionScreen()->LastClip(), "ScreenOut");
    screen->OnRetryPressed();
    Seconds(0.5f);
    EXPECT_EQ(ScreenFlow::Requests(), (std::vector<std::string>{"RestartGame(false)"}));
    EXPECT_EQ(monetization->requestedPlacements().back(), "Failed Screen");
}

}  // namespace Pellow::test
