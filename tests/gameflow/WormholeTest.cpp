/*
 * Runs the map end inside the started game and checks its timing, the level progress, the
 * tutorial's hand-over, a repeated entry and the loading screen. The tests share one helper that
 * enters the wormhole, steps the engine frame by frame and notes in a Timeline when each effect
 * was first seen; the tests then check that record or the state of the services. StartGame has to
 * come first, because the helper takes the controllers and views from the running game.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "gameflow/Wormhole.h"
#include "rendering/GraphicsController.h"
#include "tests/foundation/loading/StartUpFixture.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/ZoneCompleteViewModel.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

class WormholeTest : public StartUpFixture {
protected:
    // When (seconds after the entry) each step of the map end was first seen, frame by frame.
    struct Timeline {
        // A time stays empty when its step was never seen, so a test asserts that it is set before
        // reading it.
        std::optional<float> zoneCompleteShown, progressAdvanced, fadeStarted, fadeFull, restarted;
        int resets = 0;
        int levelSwitches = 0;
        bool zoneCompleteHiddenAfterRestart = false;
        bool loadingScreenShown = false;
        int mapLoads = 0;
    };

    // Enters the wormhole and runs `seconds`; a second entry follows `secondEntryAfter` seconds later
    // when that is given.
    Timeline EnterAndRun(float seconds, std::optional<float> secondEntryAfter = std::nullopt) {
        GameController* game = Service<GameController>::Get();
        Wormhole* wormhole = game->Wormhole();
        EXPECT_NE(wormhole, nullptr);
        Timeline line;
        // The helper returns a value, so it cannot use the ASSERT macros, which need a void
        // function; it leaves with an empty timeline instead of going on with a null pointer.
        if (!wormhole) return line;
        ZoneCompleteViewModel* zone = Service<UIService>::Get()->ViewStack()->GetViewModel<ZoneCompleteViewModel>();
        GraphicsController* graphics = Service<GraphicsController>::Get();
        CampaignService* campaigns = Service<CampaignService>::Get();
        const int startLevel = game->Level();
        // Capturing starts before the entry, so the counts taken at the end cover the whole run.
        // They depend on the exact wording of the two log messages.
        vb::LogCapture log;
        float now = 0;
        // The handler holds references to locals of this call, so it must be unsubscribed before
        // returning. When the reset fires inside Step, now still has the previous frame's time, so
        // the restart is noted one frame early.
        const int subscription = game->OnResetGame.Subscribe([&] {
            ++line.resets;
            if (!line.restarted) line.restarted = now;
        });
        wormhole->CharacterEntererdWormhole(Service<PlayerController>::Get()->Character());
        EXPECT_TRUE(wormhole->WormholeActive());
        const float start = vb::Time::time();
        LoadingScreenViewModel* loading = Controller() ? Controller()->LoadingScreenViewModel() : nullptr;
        EXPECT_NE(loading, nullptr);
        bool enteredAgain = false;
        // Each pass steps first and samples afterwards, so a time is that of the first frame in
        // which the effect was visible, up to one frame after it happened.
        while (now < seconds) {
            vb::Engine::Step();
            now = vb::Time::time() - start;
            if (secondEntryAfter && !enteredAgain && now >= *secondEntryAfter) {
                enteredAgain = true;
                wormhole->CharacterEntererdWormhole(Service<PlayerController>::Get()->Character());
            }
            if (loading && loading->gameObject()->activeSelf()) line.loadingScreenShown = true;
            if (!line.zoneCompleteShown && zone && zone->gameObject()->activeSelf()) line.zoneCompleteShown = now;
            // Compared with the level read before the entry: starting at 1, the first frame that
            // reports 2 sets the time.
            if (!line.progressAdvanced && campaigns->GetActiveCampaignProgress() != startLevel)
                line.progressAdvanced = now;
            float fade = graphics ? graphics->FogBlackFade() : 0.0f;
            if (!line.fadeStarted && fade > 0) line.fadeStarted = now;
            if (!line.fadeFull && fade >= 1.0f) line.fadeFull = now;
        }
        game->OnResetGame.Unsubscribe(subscription);
        line.levelSwitches = log.Count("Setting new level to");
        line.mapLoads = log.Count("Successfully loaded map");
        // A missing view model gives false here, so it fails the test rather than passing as
        // hidden.
        line.zoneCompleteHiddenAfterRestart = zone && !zone->gameObject()->activeSelf();
        return line;
    }
};

TEST_F(WormholeTest, MapEndFollowsItsTimelineAndSwitchesLevelOnce) {
    ASSERT_NE(StartGame(), nullptr);
    GameController* game = Service<GameController>::Get();
    ASSERT_EQ(game->Level(), 1);
    // One frame at 60 per second plus a little slack for float rounding; two of them allow about
    // 0.0335 s.
    const float frame = 1.0f / 60.0f + 1e-4f;
    Timeline line = EnterAndRun(16.0f);

    ASSERT_TRUE(line.zoneCompleteShown);
    EXPECT_NEAR(*line.zoneCompleteShown, 2.0f, 2 * frame);
    ASSERT_TRUE(line.progressAdvanced);
    EXPECT_NEAR(*line.progressAdvanced, 7.0f, 2 * frame);
    EXPECT_EQ(game->Level(), 2);
    ASSERT_TRUE(line.fadeStarted && line.fadeFull);
    // Only the length of the fade is checked, as the difference of two sampled times. Both ends
    // can be late by part of a frame, hence the wider tolerance.
    EXPECT_NEAR(*line.fadeFull - *line.fadeStarted, 5.0f, 3 * frame);
    ASSERT_TRUE(line.restarted);
    // Since the restart is noted with the previous frame's time, a reset in the frame straight
    // after full black would give equal times and fail; at least one whole frame at full black has
    // to lie between.
    EXPECT_GT(*line.restarted, *line.fadeFull);
    // One restart, one level switch: the wormhole leaves the switch to the restart.
    EXPECT_EQ(line.resets, 1);
    EXPECT_EQ(line.levelSwitches, 1);
    EXPECT_TRUE(line.zoneCompleteHiddenAfterRestart);
    EXPECT_FALSE(game->Wormhole()->WormholeActive());
}

TEST_F(WormholeTest, TutorialHandsOverOnlyOnceComplete) {
    ASSERT_NE(StartGame(), nullptr);
    CampaignsConfig* config = ConfigFinder::Instance()->CampaignsConfig();
    LevelController* levels = Service<LevelController>::Get();
    CampaignService* campaigns = Service<CampaignService>::Get();
    ASSERT_EQ(levels->ActiveCampaign(), config->TutorialCampaign);

    // Leaving the tutorial's first and second levels: the tutorial goes on.
    for (int next : {2, 3}) {
        // Eight seconds reach past the progress step at 7 s but need not cover the restart. The
        // 600 frames below let the map end finish, because an entry made while it still runs is
        // ignored.
        EnterAndRun(8.0f);
        EXPECT_EQ(campaigns->GetCampaignProgress(config->TutorialCampaign).CurrentLevel, next);
        EXPECT_FALSE(campaigns->GetCampaignProgress(config->TutorialCampaign).Completed);
        EXPECT_EQ(levels->ActiveCampaign(), config->TutorialCampaign);
        vb::Engine::StepFrames(600);
    }

    // Leaving its last level completes it and the main campaign takes over before the next switch.
    EnterAndRun(8.0f);
    EXPECT_TRUE(campaigns->GetCampaignProgress(config->TutorialCampaign).Completed);
    EXPECT_EQ(levels->ActiveCampaign(), config->MainCampaign);
}

TEST_F(WormholeTest, SecondEntryWhileTheMapEndRunsIsIgnored) {
    ASSERT_NE(StartGame(), nullptr);
    GameController* game = Service<GameController>::Get();
    ASSERT_EQ(game->Level(), 1);
    // Half a second is well before the progress step at 7 s, so the first map end is still running
    // when the second entry comes.
    Timeline line = EnterAndRun(16.0f, 0.5f);
    EXPECT_EQ(game->Level(), 2) << "the second entry advanced the campaign again";
    EXPECT_EQ(line.resets, 1);
    EXPECT_EQ(line.levelSwitches, 1);
}

TEST_F(WormholeTest, MapChangeInsideTheWormholeShowsNoLoadingScreen) {
    ASSERT_NE(StartGame(), nullptr);
    // The tutorial's first levels lead on within its map; its last leads into the main campaign's
    // first map.
    for (int i = 0; i < 2; ++i) {
        // The two passes lead from level 1 to 2 and from 2 to 3, so the measured run below starts
        // on the tutorial's last level.
        EnterAndRun(8.0f);
        vb::Engine::StepFrames(600);
    }
    Timeline line = EnterAndRun(16.0f);
    // Without a map load the loading screen would have no cause to appear, and the check after
    // this one would prove nothing.
    ASSERT_EQ(line.mapLoads, 1) << "no map change to look at";
    EXPECT_FALSE(line.loadingScreenShown);
    // A map load outside the wormhole still shows it.
    Service<LevelController>::Get()->OnLoadStart.Invoke();
    // Shows that the view can become active at all, which gives the negative result above its
    // meaning.
    EXPECT_TRUE(Controller()->LoadingScreenViewModel()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Pellow::test
