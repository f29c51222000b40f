/*
 * Touches the in-level screen and checks when PlayerHoldingDown() turns on and off, with adverts,
 * the tutorial and hiding each changing the answer, and then checks the restart request. A touch
 * is followed by an engine step before the flag is read, while direct calls such as Hide() are
 * checked at once. The advert settings and last gesture time are static, so the advert test sets
 * them anew for each case.
 */
#include "kit/core/BLRemoteConfig.h"
#include "liveops/InGameAdsHelper.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/TapArea.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow::test {

// The in-level screen from its prefab, shown over a level, with touches sent through the event system.
class InGameHoldTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeLevel(1, 2, 3, LevelAward::Bronze);
        screen = LoadScreen<InGameViewModel>("InGameScreen");
        ASSERT_NE(screen, nullptr);
        screen->Show();
        vb::Engine::Step();
    }
    void Press() { Touch(vb::InputEvent::Type::PointerDown, {540, 700}); }
    void Release() { Touch(vb::InputEvent::Type::PointerUp, {540, 700}); }

    InGameViewModel* screen = nullptr;
};

TEST_F(InGameHoldTest, TouchSetsAndClearsTheHoldInTheSameFrame) {
    Press();
    vb::Engine::Step();
    EXPECT_TRUE(screen->PlayerHoldingDown());
    vb::Engine::StepFrames(10);
    EXPECT_TRUE(screen->PlayerHoldingDown());
    Release();
    vb::Engine::Step();
    EXPECT_FALSE(screen->PlayerHoldingDown());

    // A button over the tap area takes the touch.
    ASSERT_NE(screen->RestartButton(), nullptr);
    Touch(vb::InputEvent::Type::PointerDown, Centre(screen->RestartButton()));
    vb::Engine::Step();
    EXPECT_FALSE(screen->PlayerHoldingDown());
    Touch(vb::InputEvent::Type::PointerUp, Centre(screen->RestartButton()));
    vb::Engine::Step();
}

TEST_F(InGameHoldTest, HidingWhileHeldReleasesAtOnce) {
    Press();
    vb::Engine::Step();
    ASSERT_TRUE(screen->PlayerHoldingDown());
    screen->Hide();
    // No step comes between Hide() and this check. The late release that follows belongs to a
    // touch begun before hiding and must not bring the hold back.
    EXPECT_FALSE(screen->PlayerHoldingDown());
    Release();
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(screen->PlayerHoldingDown());
}

TEST_F(InGameHoldTest, InGameAdvertsDelayTouchesAndGuardAdvertPresses) {
    struct Case {
        const char* what;
        bool adsLive;
        bool inAir;
        float gestureAge;  // seconds since an in-game advert was pressed (< 0: never)
        bool heldAtOnce;
        bool heldAfterDelay;
    };
    // On the ground, an advert touched 0.5 s ago swallows the press, but at 1.5 s only the usual
    // delay is left. In the air even 0.1 s does not block it.
    const Case cases[] = {
        {"no adverts: at once", false, false, -1, true, true},
        {"adverts, no advert touched: 0.2 s late", true, false, -1, false, true},
        {"adverts, advert touched 0.5 s ago on the ground", true, false, 0.5f, false, false},
        {"adverts, advert touched 1.5 s ago on the ground", true, false, 1.5f, false, true},
        {"adverts, advert touched 0.1 s ago in the air", true, true, 0.1f, false, true},
    };
    Brightloop::BLRemoteConfig::AddDefaultValue(InGameAdsHelper::RemoteKey, Brightloop::BLRemoteValue(std::string()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Brightloop::BLRemoteConfig::OverrideDefaultValue(InGameAdsHelper::RemoteKey,
                                                         Brightloop::BLRemoteValue(std::string(c.adsLive ? "1" : "")));
        // A negative age stores the lowest float, which puts the last gesture endlessly far back;
        // 0.5 stores the present time less half a second.
        InGameAdsHelper::LastAdGestureTime =
            c.gestureAge < 0 ? std::numeric_limits<float>::lowest() : vb::Time::time() - c.gestureAge;
        jumped = c.inAir;
        Press();
        vb::Engine::Step();
        EXPECT_EQ(screen->PlayerHoldingDown(), c.heldAtOnce);
        // 0.3 s outlasts the 0.2 s delay, yet the gesture of 0.5 s ago is then only about 0.8 s
        // old.
        Seconds(0.3f);
        EXPECT_EQ(screen->PlayerHoldingDown(), c.heldAfterDelay);
        Release();
        Seconds(0.3f);
        Brightloop::BLRemoteConfig::OverrideDefaultValue(InGameAdsHelper::RemoteKey, Brightloop::BLRemoteValue(std::string()));
        // Called directly so that the next case starts without a hold; one left over would spoil
        // its heldAtOnce check.
        screen->OnTapAreaReleased();
        ASSERT_FALSE(screen->PlayerHoldingDown());
    }
}

TEST_F(InGameHoldTest, TutorialLevelIgnoresTouchesAfterTheJump) {
    ScreenFlow::ActiveLevel()->gameObject()->AddComponent<TutorialLevel>();
    jumped = true;
    Press();
    vb::Engine::Step();
    EXPECT_FALSE(screen->PlayerHoldingDown());
    // The override comes before the release, so the hold that survives shows that lifting the
    // finger no longer clears it.
    screen->OverideHoldingDownForTutorial(true);
    Release();
    vb::Engine::Step();
    EXPECT_TRUE(screen->PlayerHoldingDown()) << "only the tutorial drives the hold now";
}

TEST_F(InGameHoldTest, RestartWaitsForTheCoverAndIgnoresPressesDuringIt) {
    screen->OnResetGame();
    // The second call arrives while the first still waits for the cover. One restart and one
    // placement in the end show that it added neither.
    screen->OnResetGame();
    EXPECT_EQ(ScreenFlow::CountRequests("RestartGame(false)"), 0);
    Seconds(0.5f);
    EXPECT_EQ(ScreenFlow::CountRequests("RestartGame(false)"), 1);
    EXPECT_EQ(monetization->requestedPlacements(), (std::vector<std::string>{"Restart Shortcut"}));
}

}  // namespace Pellow::test
