/*
 * Drives the level-complete screen over a won attempt and checks which coins it pays, where its
 * bar stops and which requests reach ScreenFlow. A test sets the level, the stored best and the
 * prices through Open, lets the bar run out with RunFill, then presses buttons and moves time on
 * with Seconds. Requests and sounds are recorded as they happen, so tests that care about one
 * press clear the requests left by the fill first.
 */
#include "economy/wallet/CurrencyService.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/objectives/Objective.h"
#include "ui/screens/LevelCompleteViewModel.h"
#include "ui/screens/ReviewPopupViewModel.h"

namespace Pellow::test {

// The level-complete screen from its prefab (medals at 260, 520 and 780 along a 780-wide bar) over a
// won attempt; the bar's fill runs to its end.
class LevelCompleteTest : public ScreenFixture {
protected:
    // Medal thresholds are flip counts, and a threshold of 0 means that the level has no such
    // medal. Everything is put in place before the screen is loaded and shown, so that its first
    // look at the level finds the final values.
    LevelCompleteViewModel* Open(int bronze, int silver, int gold, LevelAward required, int storedBest, int attemptFlips,
                                 const std::string& prices = "50+100+150") {
        MakeLevel(bronze, silver, gold, required);
        // 0 stands for a level without a stored best, so nothing is written for it.
        if (storedBest > 0) StoreBest(storedBest);
        flips = attemptFlips;
        // One price per medal, bronze first, joined by plus signs.
        maker.record().Reward_Prices = prices;
        screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
        screen->Show();
        return screen;
    }
    // Two seconds outlast the fill; the payout table below checks FillEnded after this same wait.
    void RunFill() { Seconds(2.0f); }

    LevelCompleteViewModel* screen = nullptr;
};

TEST_F(LevelCompleteTest, PaysEachNewMedalAsTheBarPassesIt) {
    struct Case {
        const char* what;
        int bronze, silver, gold, stored, flips;
        std::string prices;
        std::vector<int> paid;
        // Where the fill stops, in the units of the 780-wide bar.
        float barEnd;
    };
    // In the 2/4/6 case, 3 flips fill 3/8 of 780, which is 292.5: past bronze at 260 and short of
    // silver at 520, so 50 is the one payment. The 7, 11 and 13 are the map's own awards, which
    // step in entry by entry: "80" prices bronze and leaves 11 and 13 for the rest, and "lots" and
    // "-4" are both turned down as prices.
    const std::vector<Case> cases = {
        {"2 of 1/2/3: stops at silver", 1, 2, 3, 0, 2, "50+100+150", {50, 100}, 520},
        {"5 of 1/2/3: stops at gold, all pay", 1, 2, 3, 0, 5, "50+100+150", {50, 100, 150}, 780},
        {"silver stored before: only gold is new", 1, 2, 3, 2, 3, "50+100+150", {150}, 780},
        {"3 of 2/4/6: 3/(2+6) of the bar", 2, 4, 6, 0, 3, "50+100+150", {50}, 292.5f},
        {"empty list: the map's awards", 1, 2, 3, 0, 3, "", {7, 11, 13}, 780},
        {"short list: the map's award where it ends", 1, 2, 3, 0, 3, "80", {80, 11, 13}, 780},
        {"malformed entry: the map's award for it", 1, 2, 3, 0, 3, "50+lots+-4", {50, 11, 13}, 780},
        {"no silver medal: nothing for it", 1, 0, 3, 0, 3, "50+100+150", {50, 150}, 780},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has run SetUp once already, but each row needs a fresh engine: the whole
        // list of awards is compared, so payments or a stored best from the row before would spoil
        // it.
        vb::Engine::Reset();
        SetUp();
        Open(c.bronze, c.silver, c.gold, LevelAward::Bronze, c.stored, c.flips, c.prices);
        RunFill();
        EXPECT_EQ(Awards(), c.paid);
        EXPECT_NEAR(screen->FillWidth(), c.barEnd, 0.01f);
        EXPECT_TRUE(screen->FillEnded());
        // Asked for once per fill, also when a lower best was stored before, as in the third row.
        EXPECT_EQ(ScreenFlow::CountRequests("CheckIfNewHighScore"), 1);
    }
}

TEST_F(LevelCompleteTest, TripleCoinsPaysThreeTimesTheListedPricesOfEarnedMedals) {
    struct Case {
        std::string prices;
        int paid;
    };
    // Two flips earn bronze and silver. With "50+100+150" that is 50 + 100 = 150, paid three times
    // over as 450; gold's 150 stays out because it was not earned.
    for (const Case& c : std::vector<Case>{{"50+100+150", 3 * 150}, {"", 0}, {"20+30", 3 * (20 + 30)}}) {
        SCOPED_TRACE(c.prices);
        vb::Engine::Reset();
        SetUp();
        // Set after SetUp and before the screen opens, because the clip checked after the fill
        // depends on it.
        AnalyticsService::ABTestShowTripleCoins = 1;
        Open(1, 2, 3, LevelAward::Bronze, 0, 2, c.prices);
        RunFill();
        EXPECT_EQ(screen->Clip(), LevelCompleteViewModel::cClipTripleCoins);
        EXPECT_TRUE(screen->TripleCoinsButton()->gameObject()->activeSelf());
        // The best of this attempt is stored at the end of the fill.
        StoreBest(2);
        // Drops what the fill requested, so the checks below see the effects of the press alone.
        ScreenFlow::ClearRequests();
        screen->OnTripleCoinsPressed();
        Seconds(0.5f);
        EXPECT_EQ(Awards(), std::vector<int>{c.paid});
        EXPECT_EQ(ScreenFlow::CountRequests("ContinueNextLevel(false)"), 0);
        // The coins are paid within the first half second and the move to the next level comes
        // later, at most 1.6 seconds after the press. Leaving earlier would break the zero count
        // above.
        Seconds(1.1f);
        EXPECT_EQ(ScreenFlow::CountRequests("ContinueNextLevel(false)"), 1);
        EXPECT_EQ(monetization->requestedPlacements().back(), "rewarded:Level Complete TripleCoins");
    }
}

TEST_F(LevelCompleteTest, ARefusedAdvertReturnsToTheScreenAndPaysNothing) {
    SetAdsOn(true);
    monetization->SetRewardedAdLoaded(true);
    Open(1, 2, 3, LevelAward::Silver, 0, 1);
    RunFill();
    ASSERT_EQ(screen->Clip(), LevelCompleteViewModel::cClipWithSkip) << "not passed, an advert ready";
    ScreenFlow::ClearRequests();
    screen->OnSkipPressed();
    Seconds(1.0f);
    // An empty list covers both halves of the test's name: no award was requested and neither was
    // the next level.
    EXPECT_TRUE(ScreenFlow::Requests().empty());
    EXPECT_EQ(ui->TransitionScreen()->LastClip(), "ScreenOut");
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    // The screen still answers: retry leaves.
    screen->OnRetryPressed();
    // Retry getting through also shows that the transition has ended, since presses made during
    // one are ignored, as the next test checks.
    Seconds(0.5f);
    EXPECT_EQ(ScreenFlow::CountRequests("RestartGame(false)"), 1);
}

TEST_F(LevelCompleteTest, PressesDuringATransitionAreIgnored) {
    // Adverts are not switched on here, unlike in the test above, and the skip goes through.
    Open(1, 2, 3, LevelAward::Silver, 0, 1);
    RunFill();
    ScreenFlow::ClearRequests();
    screen->OnSkipPressed();
    // While the cover runs: retry, continue and triple coins must change nothing.
    screen->OnRetryPressed();
    screen->OnContinuePressed();
    screen->OnTripleCoinsPressed();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    Seconds(0.5f);
    // The whole list is compared, so a stray restart from the retry press would show up as a
    // second entry.
    EXPECT_EQ(ScreenFlow::Requests(), (std::vector<std::string>{"ContinueNextLevel(false)"}));
    EXPECT_EQ(monetization->requestedPlacements(), (std::vector<std::string>{"rewarded:Level Complete Skip"}));
    // One flip misses the required silver, so a continue press that was handled would have played
    // this sound.
    EXPECT_EQ(UISounds::Count("HourGlassWiggle"), 0);
}

TEST_F(LevelCompleteTest, RequiredMedalLocksContinueUntilReached) {
    SetAdsOn(true);  // no advert loaded: no skip
    // One flip reaches bronze at 1 and misses silver at 2, the medal that opens the way on.
    Open(1, 2, 3, LevelAward::Silver, 0, 1);
    RunFill();
    EXPECT_TRUE(screen->AlmostPanel()->gameObject()->activeSelf());
    EXPECT_FALSE(screen->CompletePanel()->gameObject()->activeSelf());
    EXPECT_FALSE(screen->RequiredLevelReached());
    EXPECT_EQ(screen->Clip(), LevelCompleteViewModel::cClipPlain);
    EXPECT_FALSE(screen->SkipButton()->gameObject()->activeSelf());
    ScreenFlow::ClearRequests();
    screen->OnContinuePressed();
    Seconds(0.5f);
    EXPECT_EQ(UISounds::Count("HourGlassWiggle"), 1);
    EXPECT_TRUE(ScreenFlow::Requests().empty());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
}

TEST_F(LevelCompleteTest, PassedBeforeShowsCompleteWithContinueOpen) {
    // This attempt has no flips at all; the stored best of 3 is what meets the required silver.
    Open(1, 2, 3, LevelAward::Silver, 3, 0);
    RunFill();
    EXPECT_TRUE(screen->CompletePanel()->gameObject()->activeSelf());
    EXPECT_TRUE(screen->RequiredLevelReached());
    EXPECT_FALSE(screen->ContinueLock()->gameObject()->activeSelf());
    EXPECT_TRUE(Awards().empty()) << "every medal was earned before";
    screen->OnContinuePressed();
    Seconds(0.5f);
    EXPECT_EQ(ScreenFlow::CountRequests("ContinueNextLevel(false)"), 1);
    EXPECT_EQ(monetization->requestedPlacements().back(), "Level Complete Screen");
}

// Declining the rating prompt over a locked level goes back to the screen, whose lock still holds;
// a yes pays the promised coins once.
TEST_F(LevelCompleteTest, RatingPromptAnswers) {
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    // The prompt opens together with the screen for levels in this list, so the current level must
    // be in it before Open.
    config->LevelsToShowRatingPopup = {ScreenFlow::CurrentLevel()};
    // Both switches sit on the config that ConfigFinder hands out, so their old values are kept
    // and put back on the last lines.
    bool enjoyingWas = config->ShowEnjoyingGamePopupBeforeRating;
    bool rewardWas = config->RewardPlayerForRating;
    config->ShowEnjoyingGamePopupBeforeRating = true;
    config->RewardPlayerForRating = true;
    Open(1, 2, 3, LevelAward::Silver, 0, 1);
    ReviewPopupViewModel* review = screen->ReviewPopup();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->gameObject()->activeSelf());
    EXPECT_TRUE(review->RewardLine()->activeSelf());
    RunFill();
    ScreenFlow::ClearRequests();
    review->DontShowNativeReviewPopup();
    Seconds(0.5f);
    EXPECT_FALSE(review->gameObject()->activeSelf());
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(ScreenFlow::Requests().empty()) << "no continue past the locked level";
    EXPECT_TRUE(vb::StoredSettings::HasKey(ReviewPopupViewModel::cAnswerKey));
    screen->OnContinuePressed();
    // A count of one means that declining the prompt did not itself press against the locked
    // continue.
    EXPECT_EQ(UISounds::Count("HourGlassWiggle"), 1);

    // Yes: the review flow and the reward, once; afterwards the line is gone.
    vb::StoredSettings::DeleteKey(ReviewPopupViewModel::cAnswerKey);
    review->Show();
    review->ShowNativeReviewPopupAndContinueToLevel();
    EXPECT_EQ(Awards(), std::vector<int>{config->SoftCurrencyRewardForAppStoreRating});
    review->Show();
    EXPECT_FALSE(review->RewardLine()->activeSelf());
    review->ShowNativeReviewPopupAndContinueToLevel();
    EXPECT_EQ(Awards().size(), 1u);
    // The reward is limited to one payment but the review flow is not: both yes answers started
    // it.
    EXPECT_EQ(review->ReviewFlowsStarted(), 2);
    config->ShowEnjoyingGamePopupBeforeRating = enjoyingWas;
    config->RewardPlayerForRating = rewardWas;
}

}  // namespace Pellow::test

namespace Pellow::test {

TEST_F(LevelCompleteTest, CoinsLandInTheWallet) {
    auto* wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
    // Gives the new component a frame before its balance is read.
    vb::Engine::Step();
    int before = wallet->SoftCurrency();
    Open(1, 2, 3, LevelAward::Bronze, 0, 3);
    RunFill();
    // Three flips earn all three medals, 300 coins in total. The difference is compared, so the
    // wallet may start with any balance.
    EXPECT_EQ(wallet->SoftCurrency() - before, 50 + 100 + 150);
}

}  // namespace Pellow::test
