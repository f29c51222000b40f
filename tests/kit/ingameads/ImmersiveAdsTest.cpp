/*
 * Checks the aspect ratio table and then the immersive ads module, from a placement's request to
 * the ad object that appears beside it. The fixture installs two fakes, one for immersive ads and
 * one for the consent form SDK, whose log also shows the shared advertising SDK starting.
 * Placements made before StartModule wait for the module, while later ones load straight away.
 * Tests read the fake's call log for what was requested, then compare the ad's transform, material
 * and reports with the placement. Three tests swap the fake for the house network or for no
 * instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/FieldIO.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hosted/FakeImmersiveAdsSdk.h"
#include "hosted/HouseImmersiveAdsSdk.h"
#include "hosted/FakeConsentFormSdk.h"
#include "kit/consent/BLGoogleMobileAdsSDK.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/ingameads/BLGoogleAdAspectRatio.h"
#include "kit/ingameads/BLGoogleImmersiveAd3DPlacement.h"
#include "kit/ingameads/BLGoogleImmersiveAdCanvasPlacement.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizerCanvas.h"
#include "kit/ingameads/BLGoogleImmersiveAdSizer3D.h"
#include "kit/ingameads/BLGoogleImmersiveAds.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

using Ratio = BLGoogleAdAspectRatio::Type;

TEST(ImmersiveAspectRatioTest, EveryTypeGivesItsRatioAndAnUnknownOneGivesNothing) {
    struct Case {
        int type, width, height;
    };
    // The table covers the ten types from 0 to 9 and one value beyond each end, 10 and -1, which
    // must give a ratio of 0 by 0.
    for (Case c : {Case{0, 6, 5}, Case{1, 1, 2}, Case{2, 1, 1}, Case{3, 32, 5}, Case{4, 16, 5}, Case{5, 364, 45},
                   Case{6, 4, 5}, Case{7, 97, 25}, Case{8, 19, 10}, Case{9, 39, 5}, Case{10, 0, 0}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(c.type);
        BLGoogleAdAspectRatio r(static_cast<Ratio>(c.type));
        EXPECT_EQ(r.widthRatio, c.width);
        EXPECT_EQ(r.heightRatio, c.height);
    }
    BLGoogleAdAspectRatio wide(Ratio::Ratio_19x10);
    // At 19 to 10, a height of 100 gives 100 * 19 / 10 = 190, and the next line goes back the
    // other way.
    EXPECT_FLOAT_EQ(wide.GetWidthFromHeight(100), 190);
    EXPECT_FLOAT_EQ(wide.GetHeightFromWidth(190), 100);
    EXPECT_FLOAT_EQ(BLGoogleAdAspectRatio(static_cast<Ratio>(12)).GetHeightFromWidth(5), 0) << "no division by zero";
}

class ImmersiveAdsTest : public KitFixture {
protected:
    // The consent fake is needed as well because the module starts the shared advertising SDK
    // through it. That wrapper is a singleton that outlives a fixture, so it is reset here and
    // again in TearDown; otherwise a start made by one test would carry over into the next.
    void SetUp() override {
        KitFixture::SetUp();
        sdk.Reset();
        sdk.Install();
        form.Reset();
        form.Install();
        BLGoogleMobileAdsSDK::Instance().Reset();
        AddSettings<BLIGAdsSettings>("BLIGAdsSettings", "bl_ingameads", "InGameAds", "1.0.0");
        AddSettings<BLGoogleImmersiveAdsSettings>("BLGoogleImmersiveAdsSettings", "bl_google_immersive_ads",
                                                  "GoogleImmersiveAds", "1.0.0");
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* managerObject = Under(root, "InGameAds");
        manager = managerObject->AddComponent<BLIGAdsManager>();
        module = Under(managerObject, "GoogleImmersiveAds")->AddComponent<BLGoogleImmersiveAds>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
        analytics.Listen();
    }
    void TearDown() override {
        // Clears the device model that a test may have set, so later tests don't run as an Amazon
        // device.
        CurrentPlatform::SetDeviceModel(std::nullopt);
        vb::hosted::ImmersiveAdsSdk::SetInstance(nullptr);
        vb::hosted::ConsentFormSdk::SetInstance(nullptr);
        BLGoogleMobileAdsSDK::Instance().Reset();
        KitFixture::TearDown();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // A board under a stand, sized by the designer, with a 3D placement of the given ratio.
    BLGoogleImmersiveAd3DPlacement* Board(Ratio ratio) {
        vb::GameObject* stand = vb::GameObject::Create("Stand");
        vb::GameObject* go = Under(stand, "Board");
        go->SetActive(false);
        go->transform()->SetLocalPosition(vb::Vector3(1, 2, 3));
        go->transform()->SetLocalScale(vb::Vector3(4, 2, 0.5f));
        go->AddComponent<BLGoogleImmersiveAdSizer3D>()->AdAspectRatio = ratio;
        auto* p = go->AddComponent<BLGoogleImmersiveAd3DPlacement>();
        p->androidAdUnitId = "immersive-android";
        p->amazonAdUnitId = "immersive-amazon";
        p->iOSAdUnitId = "immersive-ios";
        go->SetActive(true);
        return p;
    }
    // Until this is called, placements hold their requests back; the five frames after consent
    // cover the module's start and the loads that were waiting for it.
    void StartModule() {
        vb::Engine::Step();
        BLUserConsent::Complete();
        vb::Engine::StepFrames(5);
    }

    vb::hosted::FakeImmersiveAdsSdk sdk;
    vb::hosted::FakeConsentFormSdk form;
    BLIGAdsManager* manager = nullptr;
    BLGoogleImmersiveAds* module = nullptr;
};

TEST_F(ImmersiveAdsTest, APlacementWaitsForTheModuleThenRequestsItsRatioAndShowsWhatLoads) {
    BLGoogleImmersiveAd3DPlacement* early = Board(Ratio::Ratio_19x10);
    vb::Engine::StepFrames(3);
    EXPECT_EQ(sdk.CountCalls("Build"), 0) << "a placement made before the module started waits";
    StartModule();
    ASSERT_EQ(form.CountCalls("InitializeAds"), 1) << "the shared advertising SDK starts first";
    EXPECT_TRUE(module->IsInitialized());
    EXPECT_EQ(sdk.CountCalls("Build immersive-android 3D 19:10 clicks on badge on"), 1);
    vb::GameObject* ad = early->InGameAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->activeSelf());
    // The ad is a sibling of the placement, not its child, so the placement can shrink to nothing
    // below without taking the ad with it.
    EXPECT_EQ(ad->transform()->parent(), early->transform()->parent()) << "beside the placement";
    EXPECT_FLOAT_EQ(ad->transform()->localPosition().y, 2);
    // The placement is scaled 4, 2, 0.5. Reading 4 on the y axis shows that x is used for the
    // whole ad, which keeps its aspect undistorted.
    EXPECT_FLOAT_EQ(ad->transform()->localScale().y, 4) << "one scale, the placement's x";
    EXPECT_TRUE(manager->AdsReady.at(early->gameObject()->GetInstanceID()));
    // The designer's stand-in collapses to a line.
    vb::Engine::Step();
    vb::Vector3 s = early->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, 4);
    EXPECT_FLOAT_EQ(s.y, 0);
    EXPECT_FLOAT_EQ(s.z, 0);
    // One made after the module started loads at once.
    CurrentPlatform::SetDeviceModel("Amazon KFTRWI");
    Board(Ratio::Ratio_1x2);
    EXPECT_EQ(sdk.CountCalls("Build immersive-amazon 3D 1:2"), 1) << "a Fire OS device takes the Amazon unit";
    sdk.loaders().front()->OnImpression.Invoke();
    sdk.loaders().front()->OnClicked.Invoke();
    std::vector<std::string> events;
    // Keeps the events whose name starts with InGameAd and joins each to its first field, the
    // network name, so other analytics events don't affect the comparison.
    for (const auto& e : analytics.designs)
        if (e.name.rfind("InGameAd", 0) == 0) events.push_back(e.name + " " + e.fields.at(0).second);
    EXPECT_EQ(events, (std::vector<std::string>{"InGameAdImpression GoogleImmersiveAds", "InGameAdClicked GoogleImmersiveAds"}));
}

// Support and loading are set to fail separately: the first makes the module complete without
// being initialized, the second answers the request that the placement still sends. The placement
// must then report its failure once and hold no ad object.
TEST_F(ImmersiveAdsTest, AnUnsupportedDeviceFailsTheModuleAndPlacementsStillAskAndFail) {
    sdk.supported = false;
    sdk.loadAnswer = vb::hosted::FakeImmersiveAdsSdk::LoadAnswer::Failed;
    BLGoogleImmersiveAd3DPlacement* p = Board(Ratio::Ratio_6x5);
    std::vector<int64_t> failed;
    manager->Callbacks().OnAdRequestFailed.Subscribe([&](int64_t id) { failed.push_back(id); });
    StartModule();
    EXPECT_EQ(module->GetInitializationStatus(), InitializationStatus::COMPLETED);
    EXPECT_FALSE(module->IsInitialized());
    EXPECT_EQ(failed, (std::vector<int64_t>{p->gameObject()->GetInstanceID()}));
    EXPECT_EQ(p->InGameAd(), nullptr);
}

TEST_F(ImmersiveAdsTest, ACanvasPlacementAsksForACanvasAdAndPutsItInItsOwnRectangle) {
    vb::GameObject* canvas = vb::GameObject::Create("Canvas");
    canvas->AddComponent<vb::Canvas>();
    vb::GameObject* panel = Under(canvas, "Panel");
    panel->AddComponent<vb::RectTransform>();
    vb::GameObject* go = Under(panel, "Banner");
    go->SetActive(false);
    auto* rect = go->AddComponent<vb::RectTransform>();
    // The anchors, pivot, rotation and scale all differ from one another and from plain defaults,
    // so each check on the ad below shows that its value was copied from this rectangle.
    rect->SetAnchors(vb::Vector2(0.5f, 0.0f), vb::Vector2(0.5f, 0.25f));
    rect->SetPivot(vb::Vector2(0.5f, 0.0f));
    rect->SetAnchoredPosition(vb::Vector2(12, 40));
    go->transform()->SetLocalRotation(vb::Quaternion::Euler(0, 0, 15));
    go->transform()->SetLocalScale(vb::Vector3(1.5f, 1.0f, 1.0f));
    // Of this position only the depth matters to the checks: the ad must end up at -2 in z while
    // its anchored position is still 12, 40.
    go->transform()->SetLocalPosition(vb::Vector3(0, 0, -2));
    go->AddComponent<BLGoogleImmersiveAdSizerCanvas>()->AdAspectRatio = Ratio::Ratio_32x5;
    auto* p = go->AddComponent<BLGoogleImmersiveAdCanvasPlacement>();
    p->androidAdUnitId = "banner-android";
    go->SetActive(true);
    StartModule();
    EXPECT_EQ(sdk.CountCalls("Build banner-android Canvas 32:5"), 1) << "a canvas kind of the sizer's ratio";
    vb::GameObject* ad = p->InGameAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->activeSelf());
    EXPECT_EQ(ad->transform()->parent(), panel->transform()) << "beside the placement, on its canvas";
    auto* adRect = ad->GetComponent<vb::RectTransform>();
    ASSERT_NE(adRect, nullptr);
    EXPECT_EQ(adRect->anchorMin(), vb::Vector2(0.5f, 0.0f));
    EXPECT_EQ(adRect->anchorMax(), vb::Vector2(0.5f, 0.25f));
    EXPECT_EQ(adRect->pivot(), vb::Vector2(0.5f, 0.0f));
    EXPECT_EQ(adRect->anchoredPosition(), vb::Vector2(12, 40));
    EXPECT_NEAR(ad->transform()->localRotation().eulerAngles().z, 15, 1e-3f);
    EXPECT_FLOAT_EQ(ad->transform()->localPosition().z, -2) << "the anchored position's depth";
    // The placement's y scale is 1, so 1.5 here can only have come from its x.
    EXPECT_FLOAT_EQ(ad->transform()->localScale().y, 1.5f) << "one scale, the placement's x";
    EXPECT_TRUE(manager->AdsReady.at(go->GetInstanceID()));
    // A placement at the root of the scene keeps its world rotation.
    vb::GameObject* loose = vb::GameObject::Create("LooseBanner");
    loose->AddComponent<vb::RectTransform>();
    loose->transform()->SetRotation(vb::Quaternion::Euler(0, 0, -30));
    loose->AddComponent<BLGoogleImmersiveAdCanvasPlacement>();
    vb::Engine::StepFrames(2);
    ASSERT_NE(loose->GetComponent<BLGoogleImmersiveAdCanvasPlacement>()->InGameAd(), nullptr);
    EXPECT_NEAR(loose->GetComponent<BLGoogleImmersiveAdCanvasPlacement>()->InGameAd()->transform()->localRotation().eulerAngles().z,
                330, 1e-3f);
}

TEST_F(ImmersiveAdsTest, APlacementsMaterialReadFromItsSceneGoesToTheLoadedAd) {
    // A placement as a scene file gives it, and one without a material.
    nlohmann::ordered_json with = {{"androidAdUnitId", "painted"},
                                   {"Material", {{"shader", "Unlit/Color"}, {"color", {0.9, 0.1, 0.2, 1.0}}}}};
    BLGoogleImmersiveAd3DPlacement* painted = Board(Ratio::Ratio_1x1);
    // The fields are read before the module starts, while the placement's request is still
    // waiting, so the loaded ad can receive the material.
    vb::FieldIO reader = vb::FieldIO::Reader(with, "Board.json");
    painted->Serialize(reader);
    ASSERT_TRUE(reader.ok()) << reader.errors().front();
    ASSERT_NE(painted->Material, nullptr);
    EXPECT_FLOAT_EQ(painted->Material->color().r, 0.9f);
    BLGoogleImmersiveAd3DPlacement* plain = Board(Ratio::Ratio_1x1);
    StartModule();
    EXPECT_EQ(sdk.CountCalls("SetMaterial painted Unlit/Color"), 1);
    // The shorter text matches a call for either board, so a total of 1 shows that the plain board
    // made none.
    EXPECT_EQ(sdk.CountCalls("SetMaterial"), 1) << "no material, no call";
    ASSERT_EQ(sdk.loaders().size(), 2u);
    // Compares the pointers: the painted board's loader must hold the very material object of its
    // placement, and the other loader must hold null.
    for (const auto& loader : sdk.loaders())
        EXPECT_EQ(loader->material(), loader->request.adUnitId == "painted" ? painted->Material : nullptr);
    (void)plain;
    // Written back, the material is described; a placement without one writes none.
    nlohmann::ordered_json out;
    vb::FieldIO writer = vb::FieldIO::Writer(out);
    painted->Serialize(writer);
    EXPECT_EQ(out.at("Material").at("shader"), "Unlit/Color");

    // The house network paints its board's face with it.
    vb::hosted::HouseImmersiveAdsSdk house;
    house.Install();
    BLGoogleImmersiveAd3DPlacement* again = Board(Ratio::Ratio_1x1);
    // Shares the painted board's material object. It is assigned before the next frames run, after
    // which the loaded ad is expected to wear it.
    again->Material = painted->Material;
    vb::Engine::StepFrames(2);
    ASSERT_NE(again->InGameAd(), nullptr);
    // One renderer with the material is enough, since the house board may be built from several
    // meshes.
    bool faced = false;
    for (vb::MeshRenderer* r : again->InGameAd()->GetComponentsInChildren<vb::MeshRenderer>(true))
        faced = faced || r->material() == painted->Material.get();
    EXPECT_TRUE(faced) << "the house board's face wears the placement's material";
    // Puts the fixture's fake back, because the house SDK is a local and the global instance must
    // not point to it after the test returns.
    vb::hosted::ImmersiveAdsSdk::SetInstance(&sdk);
}

TEST_F(ImmersiveAdsTest, TheShippedSdkStartsAndEveryLoadFails) {
    // With no instance installed the shipped SDK answers: the module still starts, but the load
    // fails and leaves no ad object.
    vb::hosted::ImmersiveAdsSdk::SetInstance(nullptr);
    BLGoogleImmersiveAd3DPlacement* p = Board(Ratio::Ratio_4x5);
    std::vector<int64_t> failed;
    manager->Callbacks().OnAdRequestFailed.Subscribe([&](int64_t id) { failed.push_back(id); });
    StartModule();
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(module->IsInitialized());
    EXPECT_EQ(failed, (std::vector<int64_t>{p->gameObject()->GetInstanceID()}));
    EXPECT_EQ(p->InGameAd(), nullptr);
}

TEST_F(ImmersiveAdsTest, TheHouseNetworkDrawsABoardOfTheRequestedAspectAndReportsEveryEvent) {
    vb::hosted::HouseImmersiveAdsSdk house;
    house.Install();
    int displayed = 0;
    // Subscribed before the board loads, so the count of 1 below covers the whole life of the ad.
    manager->Callbacks().OnAdDisplayed.Subscribe([&] { ++displayed; });
    BLGoogleImmersiveAd3DPlacement* board = Board(Ratio::Ratio_16x5);
    StartModule();
    vb::GameObject* ad = board->InGameAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(manager->AdsReady.at(board->gameObject()->GetInstanceID())) << "loaded";
    EXPECT_EQ(displayed, 1);
    ASSERT_GT(ad->transform()->childCount(), 0);
    // The first child is the quad that carries the picture. Its width divided by its height must
    // be 16 / 5 = 3.2, whatever its actual size.
    vb::Vector3 quad = ad->transform()->GetChild(0)->localScale();
    EXPECT_FLOAT_EQ(quad.x / quad.y, 16.0f / 5.0f) << "a quad of the requested aspect";
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 0);
    // The impression is still at 0 after the frames in StartModule; 70 more, just over a second at
    // 60 steps to a second, bring it to exactly 1.
    vb::Engine::StepFrames(70);
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 1) << "seen for a second";
    ASSERT_NE(board->loader(), nullptr);
    // The house network is given the loader to click, so the placement must still hold it after
    // the ad has loaded; the check above stops the test if it doesn't.
    house.Click(*board->loader());
    EXPECT_EQ(analytics.Count("InGameAdClicked"), 1) << "a tap on the board";
    vb::hosted::ImmersiveAdsSdk::SetInstance(&sdk);
}

}  // namespace
}  // namespace Brightloop::test
