/*
 * Renders two in-game boards, each filled by a built-in house network, and checks that both loaded
 * and that the picture is not empty. For each screen size the test rebuilds the world, opens an
 * offscreen stage, installs both house SDKs, creates the manager with its two network modules and
 * places two surfaces. Remote configuration and consent are then signalled by hand, frames are
 * stepped until the boards have loaded, and the stage is captured. The SDK instances are global,
 * so they must be cleared before the objects they point to go out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "hosted/HouseAdvertySdk.h"
#include "hosted/HouseImmersiveAdsSdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLAdverty.h"
#include "kit/ingameads/BLAdvertyPlacement.h"
#include "kit/ingameads/BLGoogleImmersiveAd3DPlacement.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizer3D.h"
#include "kit/ingameads/BLGoogleImmersiveAds.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"
#include "tests/mechanics/OffscreenStage.h"

namespace Brightloop::test {
namespace {

// House in-game boards in a lit scene at both portrait sizes; VB_SHOTS_DIR keeps the images: a wide
// immersive board (16:5) on the left and a camera-measured board on the right, each chosen by its
// surface's configuration.
class HouseInGameAdsScreenshotTest : public KitFixture {
protected:
    // The test also calls this by hand at the start of each pass, so on the first pass it runs
    // before a stage was opened or an SDK installed.
    void TearDown() override {
        vb::hosted::ImmersiveAdsSdk::SetInstance(nullptr);
        vb::hosted::AdvertySdk::SetInstance(nullptr);
        stage.Close();
        vb::Screen::Reset();
        KitFixture::TearDown();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // A surface at a place, showing the placement of one digit.
    BLIGAdPlacementWithRemoteConfig* Surface(const vb::Vector3& at, bool immersive) {
        vb::GameObject* go = vb::GameObject::Create(immersive ? "ImmersiveSurface" : "AdvertySurface");
        go->transform()->SetPosition(at);
        // The surface stays inactive while it is assembled, so that when it is activated the
        // chooser already has its placement assigned and the placement its ratio and unit id.
        go->SetActive(false);
        auto* chooser = go->AddComponent<BLIGAdPlacementWithRemoteConfig>();
        vb::GameObject* p = Under(go, "Placement");
        p->transform()->SetLocalScale(vb::Vector3(1.2f, 1.2f, 1.2f));
        if (immersive) {
            p->AddComponent<BLGoogleImmersiveAdSizer3D>()->AdAspectRatio = BLGoogleAdAspectRatio::Type::Ratio_16x5;
            p->AddComponent<BLGoogleImmersiveAd3DPlacement>()->androidAdUnitId = "house-immersive";
            chooser->googleNativePlacement = p;
        } else {
            p->AddComponent<BLAdvertyPlacement>();
            chooser->advertyPlacement = p;
        }
        go->SetActive(true);
        return chooser;
    }
    Pellow::test::OffscreenStage stage;
};

TEST_F(HouseInGameAdsScreenshotTest, BoardsOfBothHouseNetworks) {
    // Both sizes have the same 9:16 shape, so the framing stays the same and only the resolution
    // changes.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TearDown();
        SetUp();
        vb::Screen::SetSize(w, h);
        // Skipping returns from the test body at once. It happens before the local SDKs are
        // installed, so no global pointer is left behind.
        if (!stage.Open(w, h, true)) GTEST_SKIP() << "no offscreen OpenGL here";
        AddSettings<BLIGAdsSettings>("BLIGAdsSettings", "bl_ingameads", "InGameAds", "1.0.0");
        AddSettings<BLGoogleImmersiveAdsSettings>("BLGoogleImmersiveAdsSettings", "bl_immersive", "GoogleImmersiveAds", "1.0.0");
        AddSettings<BLAdvertySettings>("BLAdvertySettings", "bl_adverty", "Adverty", "1.0.0");
        vb::hosted::HouseImmersiveAdsSdk immersive;
        vb::hosted::HouseAdvertySdk adverty;
        immersive.Install();
        adverty.Install();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* manager = Under(root, "InGameAds");
        auto* igManager = manager->AddComponent<BLIGAdsManager>();
        // Digit 4 names the Google native placement and digit 1 the Adverty one. The left surface
        // has the first and shows it; the right surface has no placement for 4, so its chooser
        // passes on to 1. One value thus fills both boards with different networks.
        BLRemoteConfig::OverrideDefaultValue("InGameAdsConfig", BLRemoteValue(std::string("41")));
        Under(manager, "GoogleImmersiveAds")->AddComponent<BLGoogleImmersiveAds>();
        vb::GameObject* advertyObject = Under(manager, "Adverty");
        advertyObject->AddComponent<BLAdvertyLoader>();
        advertyObject->AddComponent<BLAdverty>();
        stage.Look({0, 2.0f, -10}, {0, 1.6f, 0});
        BLIGAdPlacementWithRemoteConfig* left = Surface({-0.6f, 2.6f, 0}, true);
        BLIGAdPlacementWithRemoteConfig* right = Surface({1.4f, 0.9f, 0}, false);
        vb::Engine::Step();
        // Invoked after both surfaces exist and have had a step, so their choosers are there to
        // hear it and pick a placement.
        BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
        BLUserConsent::Complete();
        // At 60 frames per second this is 1.5 s for the modules to start and the boards to load
        // before they are checked.
        vb::Engine::StepFrames(90);
        // These two stop the test on null, because the next lines call through the returned
        // pointers.
        ASSERT_NE(left->ActivePlacement(), nullptr);
        ASSERT_NE(right->ActivePlacement(), nullptr);
        EXPECT_TRUE(igManager->AdsReady.at(left->ActivePlacement()->GetInstanceID()));
        EXPECT_TRUE(igManager->AdsReady.at(right->ActivePlacement()->GetInstanceID()));
        // The size is part of the image name, so the second pass does not overwrite the first
        // picture.
        float covered = stage.Capture("house-ingame-" + std::to_string(w) + "x" + std::to_string(h));
        EXPECT_GT(covered, 0.05f) << "the boards and the ground are drawn";
        // Both SDKs are locals of this pass and are destroyed at its closing brace, before the
        // next TearDown, so the global pointers are dropped first.
        vb::hosted::ImmersiveAdsSdk::SetInstance(nullptr);
        vb::hosted::AdvertySdk::SetInstance(nullptr);
    }
}

}  // namespace
}  // namespace Brightloop::test
