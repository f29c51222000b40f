/*
 * Runs the Anzu ad module against a fake SDK and checks its start-up, its channel reporting and
 * its hold-to-click handling. The fixture builds a small scene and installs the fake as the global
 * SDK instance. A test then starts the module, raises SDK or pointer events, steps the engine and
 * reads the manager's ready map, the analytics counts or the fake's call log. Two tests swap the
 * fake for the house network or for no instance at all, and do so before the module starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "hosted/FakeAnzuSdk.h"
#include "hosted/HouseAnzuSdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLAnzu.h"
#include "kit/ingameads/BLAnzuClickablePlacement.h"
#include "kit/ingameads/BLAnzuPlacement.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

class AnzuTest : public KitFixture {
protected:
    // Once the scene is built, nothing here steps the engine, so a test can still change the SDK
    // or its answers before it calls StartModule. Such changes have to come after SetUp, because
    // Reset clears the fake.
    void SetUp() override {
        KitFixture::SetUp();
        sdk.Reset();
        sdk.Install();
        vb::Screen::SetSize(540, 960);
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        AddSettings<BLIGAdsSettings>("BLIGAdsSettings", "bl_ingameads", "InGameAds", "1.0.0");
        settings = AddSettings<BLAnzuSettings>("BLAnzuSettings", "bl_anzu", "Anzu", "1.0.0");
        // The padding is deliberate: the first test expects the identifier to reach the SDK
        // without its spaces.
        settings->androidAppKey = "  ANZU-SECRET  ";
        settings->androidAppIdentifier = " com.velbrook.game ";
        vb::GameObject* cameraObject = vb::GameObject::Create("PlayCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<vb::Camera>();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* managerObject = Under(root, "InGameAds");
        manager = managerObject->AddComponent<BLIGAdsManager>();
        anzu = Under(managerObject, "Anzu")->AddComponent<BLAnzu>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
        analytics.Listen();
    }
    void TearDown() override {
        // The fake is a member of the fixture, so the global instance must let go of it before the
        // fixture is destroyed.
        vb::hosted::AnzuSdk::SetInstance(nullptr);
        vb::Screen::Reset();
        KitFixture::TearDown();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // A channel's object: its ad and its placement, brought up together.
    vb::GameObject* Channel() {
        vb::GameObject* go = vb::GameObject::Create("Channel");
        go->SetActive(false);
        go->AddComponent<vb::hosted::AnzuAd>();
        go->AddComponent<BLAnzuPlacement>();
        go->SetActive(true);
        return go;
    }
    // The first step brings up the objects made in SetUp before consent completes; the three after
    // it give the module frames to start in.
    void StartModule() {
        vb::Engine::Step();
        BLUserConsent::Complete();
        vb::Engine::StepFrames(3);
    }
    // A streamed texture 10 units before the camera, over the middle of the screen, with a spinner.
    BLAnzuClickablePlacement* Texture(float duration, bool waitForUp) {
        vb::GameObject* go = vb::GameObject::Create("AnzuTexture");
        go->SetActive(false);
        go->transform()->SetPosition(vb::Vector3(0, 0, 10));
        go->AddComponent<vb::BoxCollider>()->SetSize(vb::Vector3(4, 4, 0.2f));
        texture = go->AddComponent<vb::hosted::AnzuAnimatedTexture>();
        vb::GameObject* spinner = vb::GameObject::Create("Spinner");
        spinner->AddComponent<vb::Image>();
        auto* click = go->AddComponent<BLAnzuClickablePlacement>();
        click->clickDuration = duration;
        click->spinnerWaitForButtonUp = waitForUp;
        click->clickSpinner = spinner;
        go->SetActive(true);
        vb::Engine::Step();
        return click;
    }
    static void Pointer(vb::InputEvent::Type type, float x, float y) {
        vb::InputEvent e;
        e.type = type;
        e.position = vb::Vector2(x, y);
        vb::Input::QueueEvent(e);
    }

    vb::hosted::FakeAnzuSdk sdk;
    BLAnzuSettings* settings = nullptr;
    BLIGAdsManager* manager = nullptr;
    BLAnzu* anzu = nullptr;
    vb::hosted::AnzuAnimatedTexture* texture = nullptr;
};

TEST_F(AnzuTest, TheSdkStartsWithTrimmedSettingsAndConsentAndReportsReadyOrItsError) {
    vb::LogCapture log;
    StartModule();
    EXPECT_TRUE(anzu->IsInitialized());
    EXPECT_EQ(sdk.CountCalls("SetGdprConsent false null"), 1) << "no consent held, no string";
    EXPECT_EQ(sdk.CountCalls("SetAppSettings key set id com.velbrook.game"), 1);
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("ANZU-SECRET"), std::string::npos);
    // Rebuilds the scene for a second start within the same test. The error is set afterwards
    // because SetUp resets the fake, and the framework's own TearDown later cleans up this second
    // scene.
    TearDown();
    SetUp();
    sdk.configurationError = "bad app key";
    vb::LogCapture failed;
    StartModule();
    // COMPLETED means that the attempt has ended, not that it worked; IsInitialized tells the two
    // apart.
    EXPECT_EQ(anzu->GetInitializationStatus(), InitializationStatus::COMPLETED);
    EXPECT_FALSE(anzu->IsInitialized());
    EXPECT_TRUE(failed.Contains("Anzu initialization failed with error : bad app key"));
}

TEST_F(AnzuTest, AChannelReportsForItsObject) {
    StartModule();
    vb::GameObject* go = Channel();
    auto* ad = go->GetComponent<vb::hosted::AnzuAd>();
    ad->OnPlaybackStarted.Invoke();
    EXPECT_TRUE(manager->AdsReady.at(go->GetInstanceID()));
    ad->OnChannelEmpty.Invoke();
    EXPECT_FALSE(manager->AdsReady.at(go->GetInstanceID()));
    ad->OnChannelImpression.Invoke();
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 1);
}

TEST_F(AnzuTest, HoldToClickFillsTheSpinnerAndClicksOnlyWhenFull) {
    struct Case {
        const char* name;
        float duration;
        bool waitForUp;
        float holdSeconds;
        float moveAwayAt;  // seconds into the hold; 0: stays on the texture
        // Both are totals for the case, not increments: 1 and 1 means one click, made during the
        // hold, and none added by the release.
        int clicksWhileHeld, clicksAfterRelease;
    };
    const std::vector<Case> cases{
        {"2 s hold clicks when full", 2.0f, false, 2.5f, 0, 1, 1},
        {"released after 1 s", 2.0f, false, 1.0f, 0, 0, 0},
        {"waits for the release", 2.0f, true, 2.5f, 0, 0, 1},
        {"waits, released early", 2.0f, true, 1.0f, 0, 0, 0},
        {"slides off the texture", 2.0f, false, 2.5f, 0.5f, 0, 0},
        {"no duration: a tap", 0.0f, false, 0.1f, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case sets the interaction and analytics counts back to zero, so
        // the expected numbers don't build up from case to case.
        TearDown();
        SetUp();
        StartModule();
        BLAnzuClickablePlacement* click = Texture(c.duration, c.waitForUp);
        Pointer(vb::InputEvent::Type::PointerDown, 270, 480);
        vb::Engine::Step();
        // With no duration there is no hold to wait out, so the waiting state and the visible
        // spinner are checked just for the timed cases.
        if (c.duration > 0) {
            EXPECT_EQ(click->clickState(), ClickState::CS__WAIT_RELEASE);
            EXPECT_TRUE(click->clickSpinner->activeSelf()) << "the spinner shows";
        }
        // Holds are counted at 60 steps to a second. The step after the press is the first of
        // them, so the loop starts at 1: 2.5 s gives 150 frames, 149 of them taken here. Sliding
        // off at 0.5 s queues the move at frame 30, well before the 2 s hold could fill.
        int frames = static_cast<int>(c.holdSeconds * 60.0f);
        for (int i = 1; i < frames; ++i) {
            if (c.moveAwayAt > 0 && i == static_cast<int>(c.moveAwayAt * 60.0f))
                Pointer(vb::InputEvent::Type::PointerMove, 20, 40);
            vb::Engine::Step();
        }
        EXPECT_EQ(texture->interactions(), c.clicksWhileHeld);
        // The release happens where the pointer last was, so the sliding case lets go off the
        // texture.
        Pointer(vb::InputEvent::Type::PointerUp, c.moveAwayAt > 0 ? 20 : 270, c.moveAwayAt > 0 ? 40 : 480);
        vb::Engine::StepFrames(2);
        EXPECT_EQ(texture->interactions(), c.clicksAfterRelease);
        EXPECT_EQ(analytics.Count("InGameAdClicked"), c.clicksAfterRelease);
        // Whether it clicked, was let go early or slid away, each case must end idle with its
        // spinner hidden.
        EXPECT_EQ(click->clickState(), ClickState::CS__IDLE);
        EXPECT_FALSE(click->clickSpinner->activeSelf());
    }
}

TEST_F(AnzuTest, TheHouseNetworkPlaysEveryChannelAndReportsItsImpression) {
    vb::hosted::HouseAnzuSdk house;
    house.Install();
    StartModule();
    EXPECT_TRUE(anzu->IsInitialized());
    vb::GameObject* go = Channel();
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(manager->AdsReady.at(go->GetInstanceID()));
    // With 60 steps to a second this is a little over one second, enough for the house network to
    // report its impression, and it must report just one.
    vb::Engine::StepFrames(70);
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 1);
    // The house SDK is a local that dies when the test returns, before TearDown runs, so it is
    // taken out of the global instance here.
    vb::hosted::AnzuSdk::SetInstance(nullptr);
}

TEST_F(AnzuTest, TheShippedSdkStartsAndEveryChannelIsEmpty) {
    vb::hosted::AnzuSdk::SetInstance(nullptr);
    std::vector<int64_t> failed;
    manager->Callbacks().OnAdRequestFailed.Subscribe([&](int64_t id) { failed.push_back(id); });
    StartModule();
    EXPECT_TRUE(anzu->IsInitialized()) << "started, as a device without a connection";
    vb::GameObject* go = Channel();
    vb::Engine::StepFrames(3);
    // Comparing the whole list also checks that the channel fails once and that no other object
    // reports a failure.
    EXPECT_EQ(failed, (std::vector<int64_t>{go->GetInstanceID()}));
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 0);
}

}  // namespace
}  // namespace Brightloop::test
