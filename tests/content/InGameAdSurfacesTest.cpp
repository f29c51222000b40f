/*
 * Plays the level GYM_01 through stepped engine frames and checks which advertising board its
 * hoarding shows for a given configuration string. Each test overrides InGameAdsConfig, opens the
 * gym, lets an autoplay bot drive the frames, and then reads the state of the hoarding's
 * placements. The shared fixture starts the game at the size given by the test parameter, so both
 * tests exist once per size. Pictures are a side product, kept when VB_SHOTS_DIR is set.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/MapConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/ingameads/BLGoogleImmersiveAd3DPlacement.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "tests/support/ShippedGameFixture.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;

// The shipped gym's courtside hoarding with the house in-game networks, the remote configuration
// giving "312": the screen-measured board shows, fills and counts its impression while the bot plays
// the level to a win. With VB_SHOTS_DIR the run is drawn offscreen at both portrait sizes and a frame
// with the hoarding in view is kept.
class InGameAdSurfacesTest : public ShippedGameFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        ShippedGameFixture::SetUp();
        auto [w, h] = GetParam();
        const char* shots = std::getenv("VB_SHOTS_DIR");
        // An empty variable counts as unset. The skip on the next line returns from SetUp at once,
        // so a skipped size never reaches StartShipped.
        if (shots && *shots) shotsDir = shots;
        else if (w != 540) GTEST_SKIP() << "the second size only draws pictures (VB_SHOTS_DIR)";
        StartShipped("adsurfaces-" + std::to_string(w), [&](Velbrook::CommandLine& options) {
            options.houseAds = true;
            options.width = w;
            options.height = h;
            if (!shotsDir.empty()) options.screenshot = shotsDir + "/unused.png";  // draws every frame offscreen
        });
    }
    // Starts GYM_01 from the main campaign and answers its one courtside hoarding.
    Brightloop::BLIGAdPlacementWithRemoteConfig* OpenGym() {
        LevelController* levels = Service<LevelController>::Get();
        GameController* game = Service<GameController>::Get();
        levels->SetActiveCampaign(ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
        game->SetLevelAndRestart(LevelNumber("GYM_01"));
        auto gymReady = [&] {
            return levels->ActiveLevel() && levels->ActiveLevel()->UniqueLevelKey() == "GYM_01" && !levels->IsLoading();
        };
        // Loading spans several frames, so the engine is stepped until the level is ready, for at
        // most 600 steps. A level that never loads then fails the check below and does not hang
        // the run.
        for (int i = 0; i < 600 && !gymReady(); ++i) vb::Engine::Step();
        // EXPECT and not ASSERT, because a gtest ASSERT needs a function returning void. Failure
        // is passed on as a null pointer, which the calling test must assert on before using the
        // hoarding.
        EXPECT_TRUE(gymReady());
        if (!gymReady()) return nullptr;
        auto hoardings =
            levels->ActiveLevel()->gameObject()->GetComponentsInChildren<Brightloop::BLIGAdPlacementWithRemoteConfig>(true);
        EXPECT_EQ(hoardings.size(), 1u) << "the gym's courtside hoarding";
        return hoardings.size() == 1 ? hoardings.front() : nullptr;
    }
    // With VB_SHOTS_DIR set, saves the frame as NAME-WxH.png there.
    void Shot(const std::string& name) {
        if (shotsDir.empty()) return;
        auto [w, h] = GetParam();
        std::string path = shotsDir + "/" + name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        EXPECT_TRUE(vb::Renderer::CaptureToPng(path));
        std::printf("screenshot %s\n", path.c_str());
    }
    // Empty means no pictures are wanted: SetUp then leaves the screenshot option alone and Shot
    // returns without capturing.
    std::string shotsDir;
};

TEST_P(InGameAdSurfacesTest, TheGymsHoardingShowsTheConfiguredNetworkWhileTheBotPlays) {
    Brightloop::BLRemoteConfig::OverrideDefaultValue("InGameAdsConfig", Brightloop::BLRemoteValue(std::string("312")));
    // Created before the level opens, so that messages logged during loading are covered by the
    // last check too.
    vb::LogCapture log;
    auto* manager = Brightloop::BLIGAdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The callback holds its own share of the counter. The subscription is not removed here, so a
    // plain local captured by reference could dangle once the test body returns.
    auto impressions = std::make_shared<int>(0);
    manager->Callbacks().OnAdImpressionValidated.Subscribe([impressions] { ++*impressions; });
    GameController* game = Service<GameController>::Get();
    Brightloop::BLIGAdPlacementWithRemoteConfig* hoarding = OpenGym();
    ASSERT_NE(hoarding, nullptr);
    for (vb::GameObject* p : {hoarding->advertyPlacement.get(), hoarding->anzuPlacement.get(),
                              hoarding->gadsmePlacement.get(), hoarding->googleNativePlacement.get()})
        EXPECT_NE(p, nullptr) << "a placement for each network";

    Velbrook::Autoplay bot("gold", 1);
    int frame = 0;
    // Stops at the win or after 60 * 90 = 5400 frames, whichever comes first; the assertion after
    // the loop tells the two apart.
    for (; frame < 60 * 90 && !game->IsLevelComplete(); ++frame) {
        // The bot acts before the step, so its input is in place for the frame about to run.
        bot.BeforeFrame();
        vb::Engine::Step();
        if (frame == 150) Shot("gym-hoarding");  // early in the leap, with the hoarding beside the hoop
    }
    ASSERT_TRUE(game->IsLevelComplete()) << "the bot did not win GYM_01 in " << frame << " frames";
    // Read after the win. With "312" the gadsme board must hold the hoarding, while adverty and
    // anzu, standing for the two remaining digits, stay inactive.
    vb::GameObject* shown = hoarding->ActivePlacement();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, hoarding->gadsmePlacement.get()) << "digit 3 first";
    EXPECT_TRUE(shown->activeInHierarchy());
    for (vb::GameObject* p : {hoarding->advertyPlacement.get(), hoarding->anzuPlacement.get()})
        EXPECT_FALSE(p->activeSelf()) << p->name() << " waits as backfill";
    // The immersive network is not configured: its placement never woke, so no advertisement of it stands in the gym.
    auto* immersive = hoarding->googleNativePlacement->GetComponent<Brightloop::BLGoogleImmersiveAd3DPlacement>();
    ASSERT_NE(immersive, nullptr);
    EXPECT_EQ(immersive->InGameAd(), nullptr);
    EXPECT_FALSE(hoarding->googleNativePlacement->activeSelf());
    // The count comes first because at() throws for a missing key; an id that was never recorded
    // thus fails the expectation cleanly.
    EXPECT_TRUE(manager->AdsReady.count(shown->GetInstanceID()) && manager->AdsReady.at(shown->GetInstanceID()));
    EXPECT_GE(*impressions, 1) << "viewed in play";
    EXPECT_FALSE(log.Contains("Null placement for config value")) << "every configured network has its board";
}

// With "4" the immersive network's board shows in the hoarding, wearing the material the scene gives it.
TEST_P(InGameAdSurfacesTest, TheImmersiveBoardShowsInTheHoardingWithItsMaterial) {
    Brightloop::BLRemoteConfig::OverrideDefaultValue("InGameAdsConfig", Brightloop::BLRemoteValue(std::string("4")));
    Brightloop::BLIGAdPlacementWithRemoteConfig* hoarding = OpenGym();
    ASSERT_NE(hoarding, nullptr);
    Velbrook::Autoplay bot("gold", 1);
    // A fixed 150 frames, with no win required: this test only needs the board filled and in view.
    for (int frame = 0; frame < 150; ++frame) {
        bot.BeforeFrame();
        vb::Engine::Step();
    }
    Shot("gym-hoarding-immersive");
    EXPECT_EQ(hoarding->ActivePlacement(), hoarding->googleNativePlacement.get());
    auto* immersive = hoarding->googleNativePlacement->GetComponent<Brightloop::BLGoogleImmersiveAd3DPlacement>();
    ASSERT_NE(immersive, nullptr);
    ASSERT_NE(immersive->Material, nullptr) << "the scene gives the board a material";
    vb::GameObject* ad = immersive->InGameAd();
    ASSERT_NE(ad, nullptr) << "the house network filled the board";
    EXPECT_TRUE(ad->activeInHierarchy());
    // The advertisement is a sibling of its placement, not a child, so it is looked up through
    // InGameAd and not under the placement.
    EXPECT_EQ(ad->transform()->parent(), hoarding->transform()) << "beside its placement, in the hoarding";
    bool worn = false;
    // Compares pointers, so an equal copy of the material would not count. One matching renderer
    // is enough, and an advertisement without renderers leaves worn false.
    for (vb::MeshRenderer* r : ad->GetComponentsInChildren<vb::MeshRenderer>(true)) worn = worn || r->material() == immersive->Material.get();
    EXPECT_TRUE(worn) << "the board's face wears the scene's material";
    for (vb::GameObject* p : {hoarding->advertyPlacement.get(), hoarding->anzuPlacement.get(), hoarding->gadsmePlacement.get()})
        EXPECT_FALSE(p->activeSelf()) << p->name() << " is not configured";
}

// The generator names each run by its size, such as 540x960. A further size needs its own pair
// here and, having a width other than 540, runs only with VB_SHOTS_DIR set.
INSTANTIATE_TEST_SUITE_P(Shipped, InGameAdSurfacesTest, ::testing::Values(std::pair{540, 960}, std::pair{720, 1280}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace Pellow::test
