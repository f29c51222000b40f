/*
 * Runs the kit's in-game advertising module against a fake SDK that records its calls, and once
 * against the SDK that ships. SetUp builds the object tree the module needs, with the core at the
 * root, the ads manager under it and the Adverty module under the manager. Nothing starts until
 * StartModule gives consent, so tests can place boards before the start and watch what changes.
 * Results are read from the manager's callbacks and its AdsReady map, from the recorded calls, and
 * from the log and analytics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameflow/LevelController.h"
#include "hosted/FakeAdvertySdk.h"
#include "hosted/HouseAdvertySdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLAdverty.h"
#include "kit/ingameads/BLAdvertyPlacement.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

class AdvertyTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        sdk.Reset();
        // The fake is installed before any component exists, so the module cannot start on another
        // SDK.
        sdk.Install();
        AddSettings<BLIGAdsSettings>("BLIGAdsSettings", "bl_ingameads", "InGameAds", "1.0.0");
        settings = AddSettings<BLAdvertySettings>("BLAdvertySettings", "bl_adverty", "Adverty", "1.0.0");
        settings->androidApiKey = "SECRET-ADVERTY-KEY";
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* managerObject = Under(root, "InGameAds");
        manager = managerObject->AddComponent<BLIGAdsManager>();
        adverty = Under(managerObject, "Adverty")->AddComponent<BLAdverty>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
        analytics.Listen();
    }
    void TearDown() override {
        // The fake is a member of this fixture, so the static pointer to it is cleared before it
        // is destroyed.
        vb::hosted::AdvertySdk::SetInstance(nullptr);
        KitFixture::TearDown();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // Full consent is set before Complete announces it, because listeners read the consent when
    // the announcement reaches them. The frames after it let the module start and placements
    // register.
    void StartModule() {
        vb::Engine::Step();
        BLUserConsent::SetFullConsent(true);
        BLUserConsent::Complete();
        vb::Engine::StepFrames(3);
    }

    vb::hosted::FakeAdvertySdk sdk;
    BLAdvertySettings* settings = nullptr;
    BLIGAdsManager* manager = nullptr;
    BLAdverty* adverty = nullptr;
};

TEST_F(AdvertyTest, TheSdkStartsWithConsentAndTheKeyIsNeverLogged) {
    vb::LogCapture log;
    StartModule();
    EXPECT_EQ(sdk.CountCalls("Start key set sandbox off consent true string "), 1);
    EXPECT_TRUE(adverty->IsInitialized()) << "without waiting for the SDK";
    // The payment event is raised by hand; it must lead to one analytics event and one log line
    // with the amount.
    sdk.OnAdPaid.Invoke(0.002);
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 1);
    EXPECT_TRUE(log.Contains("OnPaidCallback: AD paid 0.002"));
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("SECRET-ADVERTY-KEY"), std::string::npos);
}

TEST_F(AdvertyTest, APlacementThatNeverActivatesFailsAtEachValidation) {
    // Set before the placement is made, so that it never becomes active until the test says so.
    sdk.activate = false;
    vb::GameObject* board = vb::GameObject::Create("Board");
    auto* placement = board->AddComponent<BLAdvertyPlacement>();
    std::vector<float> failures;
    manager->Callbacks().OnAdRequestFailed.Subscribe([&](int64_t id) {
        EXPECT_EQ(id, board->GetInstanceID());
        failures.push_back(vb::Time::time());
    });
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(placement->placement()->enabled) << "disabled until the module has started";
    StartModule();
    EXPECT_TRUE(placement->placement()->enabled && placement->placement()->videoAllowed);
    // Thirteen seconds at 60 frames each hold the validations at about 4, 8 and 12 seconds after
    // the start, hence three failures.
    vb::Engine::StepFrames(13 * 60);
    ASSERT_EQ(failures.size(), 3u) << "every 4 s";
    EXPECT_NEAR(failures[1] - failures[0], 4.0f, 0.05f);
    sdk.SetPlacementActive(*placement->placement(), true);
    // Five more seconds are longer than the 4 s interval, so at least one further validation runs
    // and must not fail.
    vb::Engine::StepFrames(5 * 60);
    EXPECT_EQ(failures.size(), 3u) << "an active placement passes";
}

TEST_F(AdvertyTest, AnActivatedPlacementIsLoadedAndTheLevelCameraIsMeasuredOnce) {
    vb::GameObject* board = vb::GameObject::Create("Board");
    board->AddComponent<BLAdvertyPlacement>();
    StartModule();
    EXPECT_TRUE(manager->AdsReady.at(board->GetInstanceID()));
    vb::GameObject* cameraObject = vb::GameObject::Create("PlayCamera");
    auto* camera = cameraObject->AddComponent<vb::Camera>();
    auto* level = vb::GameObject::Create("LevelController")->AddComponent<Pellow::LevelController>();
    level->mainCamera = camera;
    // The same camera is offered three times, twice through the level and once directly, and must
    // still end up with one component of each kind.
    level->TestCamera();
    level->TestCamera();
    adverty->SetCamera(camera);
    int loops = 0, checks = 0;
    for (auto& c : cameraObject->components()) {
        // The cast gives null for other component types, so each match adds one to its count.
        loops += dynamic_cast<vb::hosted::AdvertyCameraLoop*>(c.get()) != nullptr;
        checks += dynamic_cast<vb::hosted::AdvertyViewabilityCheck*>(c.get()) != nullptr;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(checks, 1);
}

TEST_F(AdvertyTest, TheShippedSdkStartsAndEveryPlacementFailsToRegister) {
    // Taking the fake out leaves the module with the shipped SDK, which starts but accepts no
    // placement.
    vb::hosted::AdvertySdk::SetInstance(nullptr);
    vb::GameObject* board = vb::GameObject::Create("Board");
    board->AddComponent<BLAdvertyPlacement>();
    std::vector<int64_t> failed;
    manager->Callbacks().OnAdRequestFailed.Subscribe([&](int64_t id) { failed.push_back(id); });
    StartModule();
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(adverty->IsInitialized());
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.front(), board->GetInstanceID());
    // The map must hold an entry for the board with the value false; at() throws if there is none,
    // so a placement that was never recorded fails too.
    EXPECT_FALSE(manager->AdsReady.at(board->GetInstanceID()));
}

}  // namespace
}  // namespace Brightloop::test
