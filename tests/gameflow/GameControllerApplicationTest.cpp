#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameflow/GameController.h"
#include "online/backend/NetworkService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

// What the game controller asks of the program: 60 frames a second, a screen that never sleeps, and
// the network service taken offline while the program is paused.
class GameControllerApplicationTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::Application::SetTargetFrameRate(-1);
        vb::Application::SetNeverSleep(false);
        vb::Application::SetPaused(false);
    }
    void TearDown() override {
        vb::Application::SetPaused(false);
        vb::Application::SetTargetFrameRate(-1);
        vb::Application::SetNeverSleep(false);
        EngineFixture::TearDown();
    }
};

TEST_F(GameControllerApplicationTest, TheGameAsksForSixtyFramesASecondAndAScreenThatNeverSleeps) {
    vb::GameObject::Create("GameController")->AddComponent<GameController>();
    EXPECT_EQ(vb::Application::targetFrameRate(), 60);
    EXPECT_TRUE(vb::Application::neverSleep());
    // A frame that took 4 ms waits out the rest of its sixtieth; a long one does not wait.
    EXPECT_NEAR(vb::Application::FrameWait(0.004), 1.0 / 60.0 - 0.004, 1e-9);
    EXPECT_EQ(vb::Application::FrameWait(0.05), 0.0);
    vb::Application::SetTargetFrameRate(-1);
    EXPECT_EQ(vb::Application::FrameWait(0.004), 0.0) << "no target, no cap";
}

TEST_F(GameControllerApplicationTest, PauseTakesTheNetworkOfflineAndResumeAsksForOnlineMode) {
    auto* services = vb::GameObject::Create("Services");
    services->AddComponent<NetworkService>();
    services->AddComponent<GameController>();
    vb::LogCapture log;
    vb::Application::SetPaused(true);
    vb::Application::SetPaused(true);  // no change, no second call
    EXPECT_EQ(log.Count("[GameController] Paused: the network service is offline"), 1);
    vb::Application::SetPaused(false);
    EXPECT_EQ(log.Count("[GameController] Resumed: the network service tries online mode"), 1);

    // Without a network service there is nothing to do; without a game controller nobody listens.
    vb::DestroyImmediate(services->GetComponent<NetworkService>());
    vb::Application::SetPaused(true);
    vb::Application::SetPaused(false);
    EXPECT_EQ(log.Count("[GameController] Paused: the network service is offline"), 1);
    vb::DestroyImmediate(services);
    vb::Application::SetPaused(true);
    EXPECT_TRUE(vb::Application::isPaused());
}

}  // namespace
}  // namespace Pellow::test
