#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "gameflow/Wormhole.h"
#include "liveops/AnalyticsService.h"
#include "rendering/portals/Portal.h"
#include "rendering/cameras/MainCameraController.h"
#include "tests/support/ShippedGameFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

std::string Describe(const vb::Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buf;
}

// The shipped game with the wormhole shown, started at the last slot of the main campaign's first map.
// VB_SHOTS_DIR names a folder for offscreen pictures of the flight through the tunnel (VB_SHOTS_SIZE,
// e.g. 720x1280, their size; 540x960 by default); without it nothing is drawn.
class WormholeMapEndTest : public ShippedGameFixture {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        AnalyticsService::ABTestShowWormhole = true;
        StartShipped("wormhole-map-end", [&](Velbrook::CommandLine& options) {
            if (const char* dir = std::getenv("VB_SHOTS_DIR"); dir && *dir) {
                shots = dir;
                std::filesystem::create_directories(shots);
                if (const char* size = std::getenv("VB_SHOTS_SIZE"))
                    std::sscanf(size, "%dx%d", &options.width, &options.height);
                else
                    options.width = 540, options.height = 960;
                options.screenshot = shots + "/unused.png";  // asks for the offscreen renderer
                sizeName = std::to_string(options.width) + "x" + std::to_string(options.height);
            }
        });
        if (HasFatalFailure()) return;
        levels = Service<LevelController>::Get();
        game = Service<GameController>::Get();
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(levels->ShowWormhole());
    }
    void TearDown() override {
        AnalyticsService::ABTestShowWormhole = false;
        ShippedGameFixture::TearDown();
    }
    std::string ActiveKey() const { return levels->ActiveLevel() ? levels->ActiveLevel()->UniqueLevelKey() : ""; }
    void Shot(const std::string& name) {
        if (shots.empty()) return;
        std::string path = shots + "/wormhole-" + name + "-" + sizeName + ".png";
        EXPECT_TRUE(vb::Renderer::CaptureToPng(path)) << path;
        std::printf("screenshot %s\n", path.c_str());
    }

    LevelController* levels = nullptr;
    GameController* game = nullptr;
    std::string shots, sizeName;
};

// The bot leaps at the map's last level: the figure flies into the portal standing in its flight, the
// map end begins, the figure is pulled along the tunnel with the camera behind it, and the next map's
// first level starts.
TEST_F(WormholeMapEndTest, TheLastLevelsLeapFliesThroughTheTunnelIntoTheNextMap) {
    CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
    ASSERT_TRUE(campaigns && campaigns->MainCampaign);
    CampaignLevelsConfig* main = campaigns->MainCampaign;
    ASSERT_GE(main->Maps.size(), 2u);
    const MapConfig* first = main->Maps[0];
    const MapConfig* second = main->Maps[1];
    ASSERT_GE(static_cast<int>(first->LevelKeys.size()), first->LevelCount);
    const std::string lastKey = first->LevelKeys[first->LevelCount - 1];
    const std::string nextKey = second->LevelKeys[0];

    levels->SetActiveCampaign(main);
    game->SetLevelAndRestart(first->LevelCount);
    for (int i = 0; i < 600 && !(ActiveKey() == lastKey && !levels->IsLoading()); ++i) vb::Engine::Step();
    ASSERT_EQ(ActiveKey(), lastKey);
    vb::GameObject* entranceObject = vb::GameObject::Find("WormholeEntrance");
    ASSERT_NE(entranceObject, nullptr) << "the map's last level has no portal into the wormhole";
    ASSERT_TRUE(entranceObject->activeInHierarchy());

    Wormhole* wormhole = vb::GameObject::FindObjectOfType<Wormhole>(true);
    ASSERT_NE(wormhole, nullptr);
    vb::Transform* mouth = wormhole->transform();  // the tunnel runs along its +z from here
    Character* figure = Service<PlayerController>::Get()->Character();
    ASSERT_NE(figure, nullptr);
    auto pelvis = [&] { return figure->Rig()->RagdollPelvis()->position(); };
    // Where the figure is in the tunnel: along its axis and off it.
    auto along = [&] { return mouth->InverseTransformPoint(pelvis()).z; };
    auto offAxis = [&](const vb::Vector3& at) {
        vb::Vector3 local = mouth->InverseTransformPoint(at);
        return std::sqrt(local.x * local.x + local.y * local.y);
    };

    Velbrook::Autoplay bot("bronze", -1);
    int frame = 0;
    auto step = [&] {
        bot.BeforeFrame();
        vb::Engine::Step();
        ++frame;
    };
    for (; frame < 60 * 30 && !wormhole->WormholeActive() && ActiveKey() == lastKey;) step();
    ASSERT_TRUE(wormhole->WormholeActive()) << "the figure never crossed into the wormhole; it is at "
                                            << Describe(pelvis()) << ", the level " << ActiveKey() << ", jumped "
                                            << figure->Jumped();
    EXPECT_TRUE(figure->IsInWormhole());
    EXPECT_EQ(figure->EntryPortalBeingTraveledThrough(),
              static_cast<IPortalPassage*>(entranceObject->GetComponent<Portal>()));
    EXPECT_EQ(ActiveKey(), lastKey);

    // Through the tunnel: the figure stays inside it and moves down it, the camera close behind with the
    // figure in view from inside the tunnel, until the campaign moves on (7 s after the entry).
    vb::Camera* camera = game->CameraController() ? game->CameraController()->Camera() : nullptr;
    ASSERT_NE(camera, nullptr);
    const float enteredAt = along();
    float furthest = enteredAt, worstOffAxis = 0, worstCameraDistance = 0, worstCameraOffAxis = 0;
    int outOfView = 0, checked = 0;
    const int entryFrame = frame;
    for (; frame - entryFrame < 60 * 7; step()) {
        const float z = along();
        furthest = std::max(furthest, z);
        worstOffAxis = std::max(worstOffAxis, offAxis(pelvis()));
        if (frame - entryFrame < 90) continue;  // the camera comes through the portal after the figure, on its curve
        ++checked;
        const vb::Vector3 p = pelvis();
        const vb::Vector3 v = camera->WorldToViewportPoint(p);
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) ++outOfView;
        worstCameraDistance = std::max(worstCameraDistance, (camera->transform()->position() - p).magnitude());
        worstCameraOffAxis = std::max(worstCameraOffAxis, offAxis(camera->transform()->position()));
        if (frame - entryFrame == 120) Shot("tunnel-2s");
        if (frame - entryFrame == 240) Shot("tunnel-4s");
    }
    EXPECT_LT(worstOffAxis, 6.0f) << "the figure left the tunnel's walls";
    EXPECT_GT(furthest - enteredAt, 20.0f) << "the figure was not pulled down the tunnel";
    EXPECT_EQ(outOfView, 0) << "of " << checked << " frames in the tunnel, the figure was out of the camera's view";
    EXPECT_LT(worstCameraDistance, 20.0f) << "the camera stayed behind";
    EXPECT_LT(worstCameraOffAxis, 7.0f) << "the camera left the tunnel";

    // The next map's first level starts, and the map end is over.
    for (; frame - entryFrame < 60 * 20 && ActiveKey() != nextKey; step()) {
    }
    ASSERT_EQ(ActiveKey(), nextKey);
    for (int i = 0; i < 120 && wormhole->WormholeActive(); ++i) step();
    EXPECT_FALSE(wormhole->WormholeActive());
    EXPECT_EQ(levels->ActiveCampaign(), main);
    EXPECT_EQ(game->Level(), first->LevelCount + 1);
}

// The wormhole's colliders stand in the physics world only on a map's last level, whose entrance shows
// its tunnel: a map that has just loaded calls it up (its last level's entrance does), and a level
// played with it standing would meet its contacts in another order than when reached without.
TEST_F(WormholeMapEndTest, ALevelsFirstAttemptHasTheWormholeStandingOnlyOnAMapsLastLevel) {
    CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
    ASSERT_TRUE(campaigns && campaigns->MainCampaign);
    CampaignLevelsConfig* main = campaigns->MainCampaign;
    ASSERT_GE(main->Maps.size(), 2u);
    const MapConfig* first = main->Maps[0];
    const MapConfig* second = main->Maps[1];
    Wormhole* wormhole = vb::GameObject::FindObjectOfType<Wormhole>(true);
    ASSERT_NE(wormhole, nullptr);
    levels->SetActiveCampaign(main);
    struct Case {
        int level;
        std::string key;
        bool standing;
    };
    const Case cases[] = {
        {first->LevelCount, first->LevelKeys[first->LevelCount - 1], true},  // the first map's last level
        {first->LevelCount + 1, second->LevelKeys[0], false},                  // the second map, just loaded
        {first->LevelCount + 2, second->LevelKeys[1], false},                  // a level of the same map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int begun = game->AttemptsBegun();
        game->SetLevelAndRestart(c.level);
        for (int i = 0; i < 600 && game->AttemptsBegun() == begun; ++i) vb::Engine::Step();
        ASSERT_EQ(ActiveKey(), c.key);
        ASSERT_TRUE(game->LastAttemptStartedLevel());
        vb::Engine::Step();
        EXPECT_EQ(wormhole->gameObject()->activeSelf(), c.standing);
    }
}

}  // namespace
}  // namespace Pellow::test
