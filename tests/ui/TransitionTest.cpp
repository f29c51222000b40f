/*
 * Drives the UI's transition cover through TransitionIn and TransitionOut and lets time pass with
 * Seconds, then reads back which clip played, how many played and how much is covered. The tests
 * pin down the order of a transition: a call to TransitionIn starts an in-clip, its callback runs
 * when the cover stands, and a request to go out waits for that moment. They also check what the
 * cover does to the rest of the canvas, namely touches at its centre and drawing order.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/TransitionScreen.h"
#include "ui/currency/CurrencyDisplay.h"
#include "ui/currency/CurrencyUI.h"

namespace Pellow::test {

using TransitionTest = ScreenFixture;

// The second TransitionIn swaps the clip, but neither restarts the wait nor replaces the callback.
// The wait stays that of the screen in-clip begun by the first call.
TEST_F(TransitionTest, OnlyTheFirstCoverRunsItsCallback) {
    TransitionScreen* cover = ui->TransitionScreen();
    ASSERT_NE(cover, nullptr);
    int a = 0, b = 0;
    float screenIn = cover->ScreenTransitionInDuration();
    ui->TransitionIn(TransitionType::Screen, [&] { ++a; });
    EXPECT_TRUE(ui->TransitionScreenActive());
    Seconds(screenIn * 0.5f);
    ui->TransitionIn(TransitionType::FadeToBlack, [&] { ++b; });
    EXPECT_EQ(cover->LastClip(), "FadeToBlackIn");
    // The two halves add up to one screen in-clip, and two frames at 60 per second carry the clock
    // just past its end.
    Seconds(screenIn * 0.5f + 2.0f / 60.0f);
    EXPECT_EQ(a, 1) << "A runs one screen in-clip after the first call";
    // Active means still coming in: it is false again once the callback has run, although nothing
    // has asked the cover to go out.
    EXPECT_FALSE(ui->TransitionScreenActive());
    // Leaves ample time for the second callback, so a count of zero means dropped and not merely
    // late.
    Seconds(2.0f);
    EXPECT_EQ(b, 0) << "the later callback is never run";
    ui->TransitionOut();
    EXPECT_EQ(cover->LastClip(), "FadeToBlackOut");
}

TEST_F(TransitionTest, OutWaitsForTheCoverAndPlaysOnce) {
    TransitionScreen* cover = ui->TransitionScreen();
    ui->TransitionIn(TransitionType::Screen, nullptr);
    // Read after TransitionIn, so the in-clip is already counted and the next clip to add one is
    // the out-clip.
    int before = cover->ClipsPlayed();
    // Two requests during the in-clip are remembered as one, hence before + 1 and not before + 2
    // once the cover has come in.
    ui->TransitionOut();
    ui->TransitionOut();
    EXPECT_EQ(cover->ClipsPlayed(), before) << "nothing while covering";
    Seconds(cover->ScreenTransitionInDuration() + 0.1f);
    EXPECT_EQ(cover->ClipsPlayed(), before + 1);
    EXPECT_EQ(cover->LastClip(), "ScreenOut");
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cover->Cover(), 0.0f);

    // With nothing covering, the out-clip of the last kind plays at once.
    ui->TransitionOut();
    EXPECT_EQ(cover->ClipsPlayed(), before + 2);
}

// A touch stops at a cover while it comes in and stands (nothing under a transition is pressed), and
// reaches the screen below again as soon as the cover goes out: a wormhole's longer fade does not
// swallow the first touch of the level it reveals.
TEST_F(TransitionTest, TouchesStopAtACoverUntilItGoesOut) {
    TransitionScreen* cover = ui->TransitionScreen();
    ASSERT_NE(cover, nullptr);
    const vb::Vector2 centre = Centre(cover);
    // Looks through every hit at the point, since other graphics may lie there too, and counts
    // only those that belong to the cover.
    auto stopsAtCover = [&] {
        for (vb::GameObject* hit : vb::EventSystem::current().RaycastAll(centre))
            if (hit->transform()->IsChildOf(cover->transform())) return true;
        return false;
    };
    EXPECT_FALSE(stopsAtCover()) << "no cover before a transition";
    for (TransitionType kind : {TransitionType::Screen, TransitionType::FadeToBlack}) {
        ui->TransitionIn(kind, nullptr);
        Seconds(2.0f / 60.0f);
        EXPECT_TRUE(stopsAtCover()) << "coming in";
        Seconds(2.0f);
        EXPECT_TRUE(stopsAtCover()) << "standing";
        ui->TransitionOut();
        Seconds(2.0f / 60.0f);
        // Proves the cover is still partly visible, so the next check shows that touches are
        // released at the start of the out-clip and not at its end.
        EXPECT_GT(cover->Cover(), 0.0f) << "still going out";
        EXPECT_FALSE(stopsAtCover()) << "going out";
        // Lets the out-clip finish, so the second kind starts from a clear screen.
        Seconds(2.0f);
        EXPECT_FALSE(stopsAtCover()) << "gone";
    }
}

// Asking for the Scene kind logs an error but still completes: the screen clip plays and the
// caller's callback runs once, after the screen in-clip's length.
TEST_F(TransitionTest, SceneKindIsReplacedByScreen) {
    vb::LogCapture log;
    int covered = 0;
    ui->TransitionIn(TransitionType::Scene, [&] { ++covered; });
    EXPECT_TRUE(log.Contains("Using Scene transition which has not been designed & implemented yet, switching to screen",
                             vb::LogLevel::Error));
    EXPECT_EQ(ui->TransitionScreen()->LastClip(), "ScreenIn");
    Seconds(ui->TransitionScreen()->ScreenTransitionInDuration() + 0.05f);
    EXPECT_EQ(covered, 1);
}

TEST_F(TransitionTest, CountersAndCoinBurstsDrawUnderTheCover) {
    CurrencyDisplay* display = ui->CurrencyDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->SoftCurrencyUI(), nullptr);
    display->SoftCurrencyUI()->gameObject()->SetActive(true);
    display->Show();
    display->SoftCurrencyUI()->EarnCurrency(30, 30, {540, 900, 0});
    ui->TransitionIn(TransitionType::Screen, nullptr);
    // Short enough that coins are still in flight while the cover comes in, which is when both are
    // on the canvas together.
    Seconds(0.2f);
    vb::Transform* cover = ui->TransitionScreen()->transform();
    vb::Transform* counters = display->transform();
    std::vector<vb::Transform*> bursts;
    // Bursts are direct children of the UI, found by name prefix: rfind with position 0 can match
    // only at the start of the name.
    for (int i = 0; i < ui->transform()->childCount(); ++i)
        if (ui->transform()->GetChild(i)->gameObject()->name().rfind("CoinBurst", 0) == 0)
            bursts.push_back(ui->transform()->GetChild(i));
    ASSERT_FALSE(bursts.empty()) << "the award flies coins";

    // In drawing order, the last counter or coin graphic comes before the first graphic of the cover.
    int lastBelow = -1, firstCover = -1, index = 0, coins = 0;
    // Items come in drawing order, so a running index is enough. With the last coin at 7 and the
    // cover's first graphic at 9 the test passes; a coin at 10 would raise lastBelow to 10 and
    // fail it.
    for (const vb::Canvas::Item& item : ui->Canvas()->CollectItems()) {
        vb::Transform* t = item.graphic->transform();
        bool coin = std::any_of(bursts.begin(), bursts.end(), [&](vb::Transform* b) { return t->IsChildOf(b); });
        coins += coin ? 1 : 0;
        if (coin || t->IsChildOf(counters)) lastBelow = index;
        if (t->IsChildOf(cover) && firstCover < 0) firstCover = index;
        ++index;
    }
    // Without these two guards the starting value -1 could decide the comparison: with no coin or
    // counter found, -1 would be less than any cover index.
    ASSERT_GT(coins, 0);
    ASSERT_GE(firstCover, 0) << "the cover is drawn";
    EXPECT_LT(lastBelow, firstCover);
}

}  // namespace Pellow::test
