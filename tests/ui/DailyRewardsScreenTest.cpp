/*
 * Plays the daily-rewards popup and its welcome box through the service, moves time on by hand,
 * and checks the tiles, texts, sounds, wallet and stored records that result. A typical test sets
 * a streak, opens the popup with OpenAndCountUp(), presses a tile and compares the tile's look
 * with Event(), the record behind it. A claim needs Connect() first. Restart() separates what was
 * saved from what was merely in memory, and since it rebuilds the scene, tiles and buttons have to
 * be fetched again after it. UISounds keeps adding up, so tests clear it before the sounds they
 * want to count.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "foundation/services/Service.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "tests/ui/DailyRewardsScreensFixture.h"
#include "ui/dailyrewards/DailyRewardsSlide.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow::test {
namespace {

using DailyRewardsScreenTest = DailyRewardsScreensFixture;

// The holder is the part of a popup that slides: it rests at 0 when in place and at -1500 when off
// the left edge.
float HolderX(Popup* popup) { return DailyRewardsSlide::X(popup->Holder()->transform()); }

// The alphas are compared with a margin because the claimed look fades in; after a press, let some
// time pass before asking. The reward's picture has to be gone as well as the claimed group shown.
bool ShowsClaimed(DailyRewardTile* tile) {
    return !tile->CanClaimReward() && tile->ClaimRewardText()->gameObject()->activeSelf() &&
           tile->ClaimRewardText()->text() == vb::Localization::Get("claimed") &&
           tile->ClaimRewardText()->color().a > 0.99f && tile->RewardClaimedGroup()->alpha() > 0.99f &&
           tile->RewardImage()->color().a < 0.01f;
}

// Not the opposite of ShowsClaimed(): a tile still locked fails both, so a test that expects a
// locked tile has to ask ShowsNeither().
bool ShowsClaimable(DailyRewardTile* tile) {
    return tile->CanClaimReward() && tile->ClaimRewardText()->gameObject()->activeSelf() &&
           tile->ClaimRewardText()->text() == vb::Localization::Get("claim") &&
           tile->ClaimableBackground()->gameObject()->activeSelf() && tile->RewardClaimedGroup()->alpha() < 0.01f;
}

// True for a day the count-up has not reached and for a tile that has no day at all.
bool ShowsNeither(DailyRewardTile* tile) {
    return !tile->CanClaimReward() && !tile->ClaimRewardText()->gameObject()->activeSelf() &&
           !tile->ClaimableBackground()->gameObject()->activeSelf() && tile->RewardClaimedGroup()->alpha() < 0.01f;
}

// Both popups start from the same ShowDailyRewards() call, so the timeline below also checks that
// the welcome box has left before the other popup comes in.
TEST_F(DailyRewardsScreenTest, TheWelcomeBoxGoesByBeforeThePopupSlidesInAndCountsUp) {
    service->SetDayStreak(2);
    service->ShowDailyRewards();
    ASSERT_TRUE(popup->Showing());
    EXPECT_TRUE(service->RewardScreenActive());
    EXPECT_EQ(UISounds::Count("DailyRewardsButton"), 1);
    EXPECT_EQ(popup->DayStreakNumber()->text(), "0");
    EXPECT_FALSE(welcome->Scrim()->gameObject()->activeSelf()) << "the welcome box shows no scrim";
    // Drawn above the popup.
    EXPECT_GT(welcome->transform()->GetSiblingIndex(), popup->transform()->GetSiblingIndex());

    // `at` counts from the opening, not from the moment before. The x values are exact rests, save
    // for -1 and -2, which stand for a slide under way.
    struct Moment {
        float at;
        float welcomeX, popupX;
    };
    const std::vector<Moment> timeline = {
        {0.75f, 0, -1500},    // the box has slid in and holds
        {1.33f, -1, -1500},   // the box is on its way out (-1: between its rests)
        {1.60f, -1500, -2},   // the box is back off the left edge; the popup slides in (-2: on its way)
        {2.05f, -1500, 0},    // the popup is in and the count-up has begun
    };
    float now = 0;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(m.at);
        // Seconds() moves time on by a length, so the part already played is taken off: 0.75, then
        // 0.58, 0.27 and 0.45 seconds.
        Seconds(m.at - now);
        now = m.at;
        // On the way out the exact place depends on the easing, so it is enough that the box is at
        // neither rest.
        if (m.welcomeX == -1) {
            EXPECT_NE(HolderX(welcome), 0.0f);
            EXPECT_NE(HolderX(welcome), -1500.0f);
        } else
            EXPECT_FLOAT_EQ(HolderX(welcome), m.welcomeX);
        if (m.popupX == -2)
            EXPECT_GT(HolderX(popup), -1500.0f);
        else
            EXPECT_FLOAT_EQ(HolderX(popup), m.popupX);
        // Checked at each moment, also mid-slide, where a position that was not rounded would show
        // a fraction.
        EXPECT_FLOAT_EQ(HolderX(popup), std::round(HolderX(popup))) << "slides move in whole units";
    }
    // At 2.05 seconds the first day has just been counted; the second follows within the next 0.4
    // seconds.
    EXPECT_EQ(popup->DayStreakNumber()->text(), "1");
    EXPECT_TRUE(popup->CountingUp());
    Seconds(0.4f);
    EXPECT_EQ(popup->DayStreakNumber()->text(), "2");
}

TEST_F(DailyRewardsScreenTest, TheCountUpUnlocksTheStreaksTilesWithRisingNotesUpToTen) {
    // `claimed` lists the days marked as claimed before the popup opens, while `locked` lists the
    // tiles expected to look claimed afterwards. Tiles in neither `locked` nor `claimable` must
    // show nothing.
    struct Case {
        int streak;
        std::set<size_t> claimed;
        std::set<size_t> locked, claimable;
        const char* number;
        bool comebackNote;
    };
    // The rows cover no streak, a partly claimed one and one above the limit. A streak of 14 still
    // counts to 10, although the event has 12 days, so the limit is the count-up's own and not the
    // number of days.
    const std::vector<Case> cases = {
        {0, {}, {}, {}, "0", true},
        {3, {0, 1}, {0, 1}, {2}, "3", false},
        {14, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        // Starts each row from the stored records. The marks written straight into Event() below
        // are not expected to outlive this: the row after {0, 1} wants those two days claimable
        // again.
        Restart();
        for (size_t day : c.claimed) Event().Days[day].Claimed = true;
        UISounds::Clear();
        OpenAndCountUp(c.streak);
        EXPECT_FALSE(popup->CountingUp());
        EXPECT_EQ(popup->DayStreakNumber()->text(), c.number);
        EXPECT_EQ(popup->ComebackTomorrow()->activeSelf(), c.comebackNote);
        for (size_t i = 0; i < popup->Tiles().size(); ++i) {
            SCOPED_TRACE(i);
            if (c.locked.count(i))
                EXPECT_TRUE(ShowsClaimed(Tile(i)));
            else if (c.claimable.count(i))
                EXPECT_TRUE(ShowsClaimable(Tile(i)));
            else
                EXPECT_TRUE(ShowsNeither(Tile(i)));
            // A tile's path is coloured once its own day is counted, not the next one: with a
            // streak of 3 the paths of tiles 0, 1 and 2 are complete and that of tile 3 is not.
            const bool walked = i < static_cast<size_t>(std::min(c.streak, 10));
            // A tile may have no path leading on from it, hence the null check.
            if (Tile(i)->NextRewardPath()) {
                EXPECT_EQ(Tile(i)->NextRewardPath()->color(),
                          walked ? Tile(i)->CompletePathColour() : Tile(i)->DefaultPathColour());
            }
        }
        // One note for each counted day, in order. The first is at pitch 1 and each later one is
        // 0.0594 higher, added and not multiplied: the third is 1 + 2 * 0.0594 = 1.1188.
        const std::vector<float> pitches = UISounds::Pitches("RewardTile");
        ASSERT_EQ(pitches.size(), static_cast<size_t>(std::min(c.streak, 10)));
        for (size_t n = 0; n < pitches.size(); ++n) EXPECT_NEAR(pitches[n], 1.0f + 0.0594f * n, 1e-5f);
        if (c.streak == 3) {
            EXPECT_NEAR(pitches[1], 1.0594f, 1e-5f);
            EXPECT_NEAR(pitches[2], 1.1188f, 1e-5f);
        }
        // The build-up starts even with a streak of 0, when there is nothing to count, and must
        // have been stopped again by now.
        EXPECT_EQ(UISounds::Count("DailyRewardsBuildUp"), 1);
        EXPECT_FALSE(vb::SoundManager::IsPlaying("DailyRewardsBuildUp"));
        // The closing sound needs at least one counted day, and is played once however many there
        // were.
        EXPECT_EQ(UISounds::Count("RegularDailyReward"), c.streak > 0 ? 1 : 0);
        popup->Hide();
    }
}

TEST_F(DailyRewardsScreenTest, TheBuildUpPlaysWhileTilesCountAndStopsWithTheCountUp) {
    // The build-up is a loop: only the count-up's end stops it.
    service->SetDayStreak(3);
    service->ShowDailyRewards();
    // At 2.2 seconds the slides are over and the three days are still being counted; 1.2 seconds
    // later the count has ended.
    Seconds(2.2f);
    EXPECT_TRUE(popup->CountingUp());
    EXPECT_TRUE(vb::SoundManager::IsPlaying("DailyRewardsBuildUp"));
    Seconds(1.2f);
    EXPECT_FALSE(popup->CountingUp());
    EXPECT_FALSE(vb::SoundManager::IsPlaying("DailyRewardsBuildUp"));
}

TEST_F(DailyRewardsScreenTest, ClaimingAFiftyCoinDayCreditsItSavesItAndItStaysClaimedAfterARestart) {
    // Without a connection the press below would be refused and leave the day claimable.
    Connect();
    const int before = currency->SoftCurrency();
    int credited = 0;
    // Adds up the changes in soft currency alone, so a credit made twice shows even if the balance
    // were later corrected.
    currency->OnCurrencyChanged.Subscribe([&](CurrencyType type, int, int change) {
        if (type == CurrencyType::SC) credited += change;
    });
    OpenAndCountUp(1);
    ASSERT_TRUE(ShowsClaimable(Tile(0)));
    EXPECT_EQ(Tile(0)->RewardValueText()->text(), "50");
    // The picture set up as icon_coin is read back from the image without its prefix.
    EXPECT_EQ(Tile(0)->RewardImage()->icon(), "coin");
    UISounds::Clear();
    // Pressed through the button's own event, which also proves that the tile listens to it; other
    // tests call OnClick() directly.
    Tile(0)->Button()->onClick.Invoke();
    Seconds(0.2f);
    EXPECT_TRUE(ShowsClaimed(Tile(0)));
    EXPECT_EQ(credited, 50);
    EXPECT_EQ(currency->SoftCurrency(), before + 50);
    // The wallet and the player's record hold the amount separately, so both are compared.
    EXPECT_EQ(Info().ClientEntityData().ReadOnlyData()->SoftCurrency, before + 50);
    EXPECT_TRUE(Event().Days[0].Claimed);
    // The haptic is recorded in the same list as the sounds. The list was cleared just before the
    // press, so a count of one means this claim.
    for (const char* played : {"RewardClaimed", "haptic:Medium", "DailyRewardClaimed"}) EXPECT_EQ(UISounds::Count(played), 1);
    // A second press claims nothing more.
    Tile(0)->Button()->onClick.Invoke();
    EXPECT_EQ(credited, 50);

    // Up to here the claim could have lived in memory alone; after the restart it has to come from
    // the stored settings.
    Restart();
    EXPECT_TRUE(Event().Days[0].Claimed) << "the claim was saved";
    EXPECT_EQ(currency->StoredSoftCurrency(), before + 50);
    Connect();
    // With a streak of 2 the saved day stays claimed and the new one is claimable, so a claim is
    // kept for each day and not for the whole streak.
    OpenAndCountUp(2);
    EXPECT_TRUE(ShowsClaimed(Tile(0)));
    EXPECT_TRUE(ShowsClaimable(Tile(1)));
}

TEST_F(DailyRewardsScreenTest, OfflineAClaimChangesNothingAndALockedTileWigglesTheHourglass) {
    // Connect() is left out on purpose: the popup opens without it, but the network's status is
    // not connected when the tile is pressed.
    OpenAndCountUp(1);
    auto* notifications = ServiceLocator::Service<NotificationService>::Get();
    ASSERT_NE(notifications, nullptr);
    const int before = currency->SoftCurrency();
    Tile(0)->OnClick();
    Seconds(0.2f);
    // Exactly one message, so a refused press does not notify twice.
    ASSERT_EQ(notifications->shownTexts().size(), 1u);
    EXPECT_EQ(notifications->shownTexts()[0], vb::Localization::Get("offline"));
    EXPECT_TRUE(ShowsClaimable(Tile(0)));
    EXPECT_FALSE(Event().Days[0].Claimed);
    EXPECT_EQ(currency->SoftCurrency(), before);

    // Day 2 is not unlocked yet: pressing it wiggles the hourglass.
    UISounds::Clear();
    vb::Transform* glass = popup->HourGlass();
    const vb::Vector3 scale = glass->localScale();
    Tile(1)->OnClick();
    EXPECT_EQ(UISounds::Count("HourGlassWiggle"), 1);
    EXPECT_TRUE(vb::Tween::IsTweening(DailyRewardsViewModel::cHourGlassTweenId));
    // The wiggle ends where it began, so looking at the last frame alone would find nothing. The
    // largest change over the frames is kept instead.
    float scaled = 0, turned = 0;
    for (int frame = 0; frame < 130; ++frame) {
        vb::Engine::Step();
        scaled = std::max(scaled, std::fabs(glass->localScale().x - scale.x));
        const float z = glass->localEulerAngles().z;
        // Angles are read as 0 to 360, so a turn of 5 degrees the other way reads 355; the smaller
        // of 355 and 360 - 355 = 5 is the real size of the turn.
        turned = std::max(turned, std::fmin(z, 360.0f - z));
    }
    EXPECT_GT(scaled, 0.01f);
    EXPECT_GT(turned, 1.0f);
    // The wiggle must be over within these frames and leave the scale as it was, or repeated
    // presses would add up.
    EXPECT_FALSE(vb::Tween::IsTweening(DailyRewardsViewModel::cHourGlassTweenId));
    EXPECT_NEAR(glass->localScale().x, scale.x, 1e-4f);
    EXPECT_FALSE(Event().Days[1].Claimed);
}

TEST_F(DailyRewardsScreenTest, TheTutorialGreyOutShowsAtTheFirstCountUpOnlyAndFadesAtTheFirstClaim) {
    Connect();
    vb::CanvasGroup* grey = popup->TutorialGreyOut();
    EXPECT_FALSE(grey->gameObject()->activeInHierarchy());
    OpenAndCountUp(1);
    EXPECT_TRUE(popup->TutorialActive());
    EXPECT_TRUE(grey->gameObject()->activeInHierarchy());
    Seconds(1.0f);
    // The grey-out fades in to 0.9 and not to 1, so the popup stays visible under it.
    EXPECT_NEAR(grey->alpha(), 0.9f, 1e-4f);
    // The tutorial is marked as seen when it shows, before any claim, so closing the popup early
    // still counts.
    EXPECT_TRUE(Info().ClientPlayerData().Data()->TutorialProgress.count("DailyRewardsTutorial"));
    Tile(0)->OnClick();
    Seconds(1.1f);
    EXPECT_NEAR(grey->alpha(), 0.0f, 1e-4f);
    popup->Hide();

    // The mark was saved: the next start shows no tutorial.
    Restart();
    EXPECT_TRUE(Info().ClientPlayerData().Data()->TutorialProgress.count("DailyRewardsTutorial"));
    OpenAndCountUp(2);
    EXPECT_FALSE(popup->TutorialActive());
    EXPECT_FALSE(popup->TutorialGreyOut()->gameObject()->activeInHierarchy());
}

// The tutorial's grey-out lay over the close button and took its taps, even faded out.
TEST_F(DailyRewardsScreenTest, TheCloseButtonTakesItsTapsWithTheTutorialOnAndAfterItFaded) {
    Connect();
    vb::Button* close = nullptr;
    for (vb::Button* b : popup->gameObject()->GetComponentsInChildren<vb::Button>(true))
        if (b->gameObject()->name() == "CloseButton") close = b;
    ASSERT_NE(close, nullptr);
    // The second pass taps after the grey-out has faded to nothing, where its object could still
    // lie over the button without being seen.
    for (bool claimFirst : {false, true}) {
        SCOPED_TRACE(claimFirst ? "after the fade" : "tutorial on");
        if (claimFirst) {
            Restart();
            Connect();
            // The first pass marked the tutorial as seen and Restart() loads that mark again.
            // Without clearing it the grey-out would not appear and the assertion below would
            // fail.
            Info().ClientPlayerData().Data()->TutorialProgress.clear();
            // The button found before belonged to the scene that Restart() threw away.
            close = nullptr;
            for (vb::Button* b : popup->gameObject()->GetComponentsInChildren<vb::Button>(true))
                if (b->gameObject()->name() == "CloseButton") close = b;
            ASSERT_NE(close, nullptr);
        }
        OpenAndCountUp(1);
        ASSERT_TRUE(popup->TutorialGreyOut()->gameObject()->activeInHierarchy());
        Seconds(1.0f);
        if (claimFirst) {
            Tile(0)->OnClick();
            Seconds(1.1f);
            ASSERT_NEAR(popup->TutorialGreyOut()->alpha(), 0.0f, 1e-4f);
        }
        ASSERT_TRUE(popup->Showing());
        // Taps at a place on the screen instead of invoking onClick, which would work even with
        // something lying over the button.
        Tap(Centre(close));
        EXPECT_FALSE(popup->Showing()) << "the tap reached the close button";
    }
}

TEST_F(DailyRewardsScreenTest, TheCountdownShowsTheTimeToTheNextUnlockAsHoursOfTheDay) {
    service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
    service->ShowDailyRewards();
    vb::Engine::Step();
    // The clock stands at 17:00 UTC and the next day unlocks at midnight UTC, seven hours on.
    EXPECT_EQ(popup->TimeRemaining()->text(), "07:00:00");
    TimeService::SetDebugTime(Utc(2024, 3, 10, 23, 58, 30));
    vb::Engine::Step();
    EXPECT_EQ(popup->TimeRemaining()->text(), "00:01:30");
    // Whole days are dropped and so is the sign: 30 hours, 5 minutes and 9 seconds show as
    // 06:05:09, and a span one hour past shows like one an hour ahead.
    struct Case {
        vb::TimeSpan span;
        const char* shown;
    };
    for (const Case& c : {Case{vb::TimeSpan(0, 30, 5, 9), "06:05:09"}, Case{vb::TimeSpan(0, 0, 0, 0), "00:00:00"},
                          Case{-vb::TimeSpan(0, 1, 2, 3), "01:02:03"}})
        EXPECT_EQ(DailyRewardsViewModel::FormatCountdown(c.span.Ticks()), c.shown);
    // Hidden, the popup stops counting down and the service knows it is closed.
    popup->Hide();
    EXPECT_FALSE(service->RewardScreenActive());
    // An hour before midnight would read 01:00:00, so the old text proves that the hidden popup no
    // longer updates.
    TimeService::SetDebugTime(Utc(2024, 3, 10, 23, 0, 0));
    vb::Engine::Step();
    EXPECT_EQ(popup->TimeRemaining()->text(), "00:01:30");
}

TEST_F(DailyRewardsScreenTest, TheMainMenusButtonOpensThePopupAndAPressWhileOpenReplaysTheCountUpHigher) {
    ASSERT_NE(vb::SceneManager::LoadScene("UIMainMenu"), nullptr);
    MainMenuViewModel* menu = nullptr;
    for (vb::GameObject* root : vb::SceneManager::GetSceneByName("UIMainMenu")->GetRootGameObjects())
        if (auto* m = root->GetComponentInChildren<MainMenuViewModel>(true)) menu = m;
    ASSERT_NE(menu, nullptr);
    // The menu goes onto the stack after the popups, so opening them later has to bring them in
    // front of it.
    stack->PushViewModel(menu);
    menu->Show();
    vb::Engine::Step();

    menu->OnDailyRewardPressed();  // offline: nothing opens
    EXPECT_FALSE(popup->Showing());
    Connect();
    service->SetDayStreak(2);
    menu->OnDailyRewardPressed();
    EXPECT_TRUE(popup->Showing());
    // The last child is drawn on top, and that must be the welcome box even with the menu pushed
    // last.
    EXPECT_EQ(stack->transform()->GetChild(stack->transform()->childCount() - 1), welcome->transform());
    // 2 seconds cover both slides and 0.9 the two counted days. The replay below has no slides, so
    // 0.9 is enough for it.
    Seconds(2.0f + 0.9f);
    UISounds::Clear();
    menu->OnDailyRewardPressed();
    EXPECT_EQ(UISounds::Count("DailyRewardsButton"), 0) << "not opened a second time";
    Seconds(0.9f);
    const std::vector<float> pitches = UISounds::Pitches("RewardTile");
    ASSERT_EQ(pitches.size(), 2u);
    // The replay goes on where the first count stopped: two notes were played, so it starts at
    // step 2, 1.1188, and then plays step 3, 1.1782.
    EXPECT_NEAR(pitches[0], 1.0f + 2 * 0.0594f, 1e-5f);
    EXPECT_NEAR(pitches[1], 1.0f + 3 * 0.0594f, 1e-5f);

    // Closed and opened again, the notes start from the bottom.
    popup->Hide();
    EXPECT_FALSE(service->RewardScreenActive());
    Seconds(0.3f);
    UISounds::Clear();
    menu->OnDailyRewardPressed();
    Seconds(2.0f + 0.9f);
    ASSERT_EQ(UISounds::Pitches("RewardTile").size(), 2u);
    EXPECT_NEAR(UISounds::Pitches("RewardTile")[0], 1.0f, 1e-5f);
}

TEST_F(DailyRewardsScreenTest, OpeningWhileADayIsDuePlaysOneUnlockAndOpensThePopupOnce) {
    // Stored before the service hears of the connection, so that it finds an unlock from earlier
    // the same day and leaves the streak at 2.
    store->SetLong(DailyRewardsService::cLastUnlockTimeKey, Utc(2024, 3, 10, 17).ToUnixSeconds());
    service->SetDayStreak(2);
    service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
    ASSERT_EQ(service->DayStreak(), 2);
    int shown = 0, replays = 0;
    // Counts both ways the popup can be told to act. The unlock and the opening happen in the same
    // call, and together they must ask for one opening and no replay.
    service->ShowRequested.Subscribe([&](PlayerDataDailyRewardEvent&) { ++shown; });
    service->CountUpReplayRequested.Subscribe([&] { ++replays; });

    // Past midnight but less than a day after the last unlock: the calendar day decides, not 24
    // hours. The streak becomes 3 and the next unlock is midnight of the 12th.
    TimeService::SetDebugTime(Utc(2024, 3, 11, 9));
    service->ShowDailyRewards();
    Seconds(4.0f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(replays, 0);
    EXPECT_EQ(service->DayStreak(), 3);
    EXPECT_EQ(service->NextUnlockDateTime(), Utc(2024, 3, 12));
    EXPECT_EQ(popup->DayStreakNumber()->text(), "3");
    EXPECT_EQ(UISounds::Count("DailyRewardsButton"), 1);
}

// Days that are not currency are claimed only once granted.
TEST_F(DailyRewardsScreenTest, ADayThatIsNotCurrencyIsClaimedOnlyOnceTheInventoryHasIt) {
    struct Case {
        TitleDataReward reward;
        bool granted;
        const char* logged;
    };
    // A character and a container can be granted. The bundle is in the catalogue but of a kind
    // that is refused, "ghost" is in no catalogue, and the last row has an empty id.
    const std::vector<Case> cases = {
        {Item("runner"), true, "granted item 'runner'"},
        {Item("box"), true, "granted item 'box'"},
        {Item("starter"), false, "item 'starter' (Bundle) cannot be granted here; the day stays claimable"},
        {Item("ghost"), false, "item 'ghost' (Unknown) cannot be granted here; the day stays claimable"},
        {Item(""), false, "cannot be granted here; the day stays claimable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward.CatalogItemID.value_or("(none)"));
        // Empties the stored settings, or the day claimed in the row before would still be
        // claimed. This and SetDays() come before Restart(), which reads both.
        vb::StoredSettings::UseInMemory();
        // The second day keeps the tested one from being the last, whose claim would also complete
        // the event.
        SetDays({c.reward, Coins(10)});
        Restart();
        Connect();
        ClientInventory& inventory = Info().ClientInventory();
        const std::string id = c.reward.CatalogItemID.value_or("");
        ASSERT_FALSE(inventory.OwnsItem(id));
        OpenAndCountUp(1);
        ASSERT_TRUE(Tile(0)->CanClaimReward());
        // Started after the popup has opened, so the message must come from the claim itself.
        vb::LogCapture log;
        Tile(0)->OnClick();
        Seconds(0.2f);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(inventory.OwnsItem(id), c.granted);
        EXPECT_EQ(Event().Days[0].Claimed, c.granted);
        if (c.granted)
            EXPECT_TRUE(ShowsClaimed(Tile(0)));
        else
            EXPECT_TRUE(ShowsClaimable(Tile(0)));
        popup->Hide();
        Restart();
        EXPECT_EQ(Event().Days[0].Claimed, c.granted) << "what was granted was saved";
    }
}

TEST_F(DailyRewardsScreenTest, ClaimingTheLastDayCompletesTheEventAndSavesIt) {
    struct Case {
        const char* name;
        std::vector<TitleDataReward> days;
    };
    const std::vector<Case> cases = {
        {"a one-day event of coins", {Coins(10)}},
        {"a character on the last day", {Coins(10), Item("runner")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDays(c.days);
        vb::StoredSettings::UseInMemory();
        Restart();
        Connect();
        const size_t last = c.days.size() - 1;
        // The earlier days are marked directly, leaving one claim to make. With a single day
        // `last` is 0 and nothing is marked.
        for (size_t i = 0; i < last; ++i) Event().Days[i].Claimed = true;
        OpenAndCountUp(static_cast<int>(c.days.size()));
        EXPECT_FALSE(Event().Completed) << "not before the last day is claimed";
        vb::LogCapture log;
        Tile(last)->OnClick();
        // Completed within the press itself, with no time passing in between.
        EXPECT_TRUE(Event().Completed);
        EXPECT_TRUE(log.Contains("All rewards claimed: week"));
        popup->Hide();
        Restart();
        // The completed event stays in the player's records, where Event() still finds it, but the
        // service no longer offers it.
        EXPECT_TRUE(Event().Completed);
        EXPECT_EQ(service->ActiveDailyRewardEvent(), nullptr);
        EXPECT_FALSE(service->DailyRewardsButtonShown());
    }
}

TEST_F(DailyRewardsScreenTest, ACurrencyTheWalletDoesNotHoldOrAnItemWithoutConfigurationIsLoggedAndLeftClaimable) {
    // Currency code 0 is no currency of the wallet (Unknown).
    auto data = std::make_shared<PellowTitleData>();
    std::string error;
    ASSERT_TRUE(PellowTitleData::CreateFromJson(
        R"({"Features": {"DailyRewardsEnabled": true}, "DailyRewardEvents": [{"ID": "odd", "Days": [
            {"IsCurrency": true, "CurrencyType": 0, "Amount": 40}, {"CatalogItemID": "ghost"}]}]})",
        *data, &error))
        << error;
    TitleDataService::SetPellowTitleData(data);
    vb::StoredSettings::UseInMemory();
    // Listens from before the restart, since the two missing pictures are reported while the
    // screens are built or opened, not at a press.
    vb::LogCapture log;
    Restart();
    Connect();
    OpenAndCountUp(2);
    EXPECT_TRUE(log.Contains("No icon for currency type Unknown"));
    EXPECT_TRUE(log.Contains("Could not find config with ID 'ghost'"));
    // Both days fall back to the gift picture, so a wrong entry still gives a tile that can be
    // seen and pressed.
    EXPECT_EQ(Tile(0)->RewardImage()->icon(), "gift");
    EXPECT_EQ(Tile(1)->RewardImage()->icon(), "gift");
    // Both balances are kept, since an unknown currency must not end up credited as either of
    // them.
    const int soft = currency->SoftCurrency(), hard = currency->HardCurrency();
    Tile(0)->OnClick();
    EXPECT_TRUE(log.Contains("Daily reward of currency 'Unknown' cannot be credited; the day stays claimable"));
    EXPECT_TRUE(ShowsClaimable(Tile(0)));
    EXPECT_FALSE(Event().Days[0].Claimed);
    EXPECT_EQ(currency->SoftCurrency(), soft);
    EXPECT_EQ(currency->HardCurrency(), hard);
    Tile(1)->OnClick();
    EXPECT_TRUE(ShowsClaimable(Tile(1)));
    EXPECT_FALSE(Event().Days[1].Claimed);
}

TEST_F(DailyRewardsScreenTest, TilesBeyondTheEventsDaysAreLeftOut) {
    SetDays({Coins(10), Coins(20), Coins(30)});
    vb::StoredSettings::UseInMemory();
    Restart();
    // A streak of 5 with three days: the count stops at 3, both in the number and in the notes,
    // and the remaining tiles have no reward.
    OpenAndCountUp(5);
    EXPECT_EQ(popup->DayStreakNumber()->text(), "3");
    EXPECT_EQ(UISounds::Pitches("RewardTile").size(), 3u);
    for (size_t i = 3; i < popup->Tiles().size(); ++i) {
        EXPECT_EQ(Tile(i)->Reward(), nullptr);
        EXPECT_TRUE(ShowsNeither(Tile(i)));
    }
}

}  // namespace
}  // namespace Pellow::test
