/*
 * Runs the Gadsme ad module against a fake SDK and checks its start-up wait, its rule for what
 * counts as a click, and its reports to the manager and analytics. The fixture builds the camera,
 * the core objects and the module. Tests then place a board in front of the camera and either send
 * timed pointer events through the engine's input or call the placement directly. The last two
 * tests replace the fake before the module starts, one with the house network and one with no
 * instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hosted/FakeGadsmeSdk.h"
#include "hosted/HouseGadsmeSdk.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLGadsme.h"
#include "kit/ingameads/BLGadsmeCanvas.h"
#include "kit/ingameads/BLGadsmeSDKInitializer.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/kit/core/KitFixture.h"

namespace Brightloop::test {
namespace {

class GadsmeTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        sdk.Reset();
        sdk.Install();
        vb::Screen::SetSize(540, 960);
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        AddSettings<BLIGAdsSettings>("BLIGAdsSettings", "bl_ingameads", "InGameAds", "1.0.0");
        AddSettings<BLGadsmeSettings>("BLGadsmeSettings", "bl_gadsme", "Gadsme", "1.0.0");
        vb::GameObject* cameraObject = vb::GameObject::Create("PlayCamera");
        cameraObject->SetTag("MainCamera");
        // Kept in a field because Board places itself relative to this camera and the click test
        // casts a ray through it.
        camera = cameraObject->AddComponent<vb::Camera>();
        vb::GameObject* root = vb::GameObject::Create("Brightloop");
        root->AddComponent<BLCore>();
        Under(root, "RemoteConfig")->AddComponent<BLRemoteConfigManager>();
        vb::GameObject* managerObject = Under(root, "InGameAds");
        manager = managerObject->AddComponent<BLIGAdsManager>();
        gadsme = Under(managerObject, "Gadsme")->AddComponent<BLGadsme>();
        BLRemoteConfig::OverrideDefaultValue("BLLogLevel", BLRemoteValue(int32_t{1}));
        analytics.Listen();
    }
    void TearDown() override {
        vb::hosted::GadsmeSdk::SetInstance(nullptr);
        vb::Screen::Reset();
        KitFixture::TearDown();
    }
    static vb::GameObject* Under(vb::GameObject* parent, const std::string& name) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
    // Takes a single step after consent, so the wait test can begin its clock almost at the moment
    // the module starts waiting.
    void StartModule() {
        vb::Engine::Step();
        BLUserConsent::Complete();
        vb::Engine::Step();
    }
    // A board 10 units in front of the camera, covering the middle of the screen.
    vb::hosted::GadsmePlacement* Board() {
        vb::GameObject* go = vb::GameObject::Create("GadsmeBoard");
        go->transform()->SetPosition(camera->transform()->position() + vb::Vector3(0, 0, 10));
        go->AddComponent<vb::BoxCollider>()->SetSize(vb::Vector3(6, 6, 0.2f));
        auto* p = go->AddComponent<vb::hosted::GadsmePlacement>();
        p->adId = "board-1";
        return p;
    }
    static void Pointer(vb::InputEvent::Type type, float x, float y) {
        vb::InputEvent e;
        e.type = type;
        e.position = vb::Vector2(x, y);
        vb::Input::QueueEvent(e);
    }
    // A press at one point and a release after `seconds` at another.
    static void Tap(float x, float y, float seconds, float dx = 0, float dy = 0) {
        Pointer(vb::InputEvent::Type::PointerDown, x, y);
        vb::Engine::Step();
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        vb::Engine::StepFrames(frames - 1);
        Pointer(vb::InputEvent::Type::PointerUp, x + dx, y + dy);
        vb::Engine::Step();
    }

    vb::hosted::FakeGadsmeSdk sdk;
    vb::Camera* camera = nullptr;
    BLIGAdsManager* manager = nullptr;
    BLGadsme* gadsme = nullptr;
};

TEST_F(GadsmeTest, TheModuleWaitsTenSecondsForTheSdk) {
    struct Case {
        float initDelay;
        bool never;
        bool initialized;
        float completesBy;
    };
    // The first case has the SDK answer after 2 s and must succeed; in the second it never
    // answers, and the module must give up by itself and complete without being initialized.
    for (Case c : {Case{2.0f, false, true, 2.2f}, Case{0, true, false, 10.2f}}) {
        SCOPED_TRACE(c.never ? "never" : "after 2 s");
        TearDown();
        SetUp();
        sdk.initDelay = c.initDelay;
        sdk.neverInitialize = c.never;
        StartModule();
        EXPECT_EQ(sdk.CountCalls("SetCamera PlayCamera"), 1) << "the measuring camera";
        float start = vb::Time::time();
        // The 15 s limit ends the loop if the module never completes; the status then shows up as
        // a failed time check instead of a hang.
        while (gadsme->GetInitializationStatus() != InitializationStatus::COMPLETED && vb::Time::time() - start < 15)
            vb::Engine::Step();
        EXPECT_EQ(gadsme->IsInitialized(), c.initialized);
        // Together the two bounds form a window of 0.4 s: completion must fall between 1.8 and 2.2
        // s when the SDK answers, and between 9.8 and 10.2 s when it doesn't.
        EXPECT_LT(vb::Time::time() - start, c.completesBy);
        EXPECT_GT(vb::Time::time() - start, c.completesBy - 0.4f);
    }
}

TEST_F(GadsmeTest, AQuickStillTapOnAPlacementIsAClickAndNothingElseIs) {
    StartModule();
    vb::hosted::GadsmePlacement* board = Board();
    vb::Engine::Step();
    vb::GameObject* canvasObject = vb::GameObject::Create("Canvas");
    canvasObject->AddComponent<vb::Canvas>();
    canvasObject->AddComponent<BLGadsmeCanvas>();
    vb::Engine::Step();
    {
        vb::Ray ray = camera->ScreenPointToRay(vb::Vector2(270, 480));
        vb::RaycastHit hit;
        ASSERT_TRUE(vb::Physics::Raycast(ray.origin(), ray.direction(), &hit)) << "the board is in front of the camera";
        ASSERT_TRUE(vb::Engine::Module<vb::EventSystem>().RaycastAll(vb::Vector2(270, 480)).empty());
    }
    struct Case {
        const char* name;
        float seconds, dx, dy;
        bool click;
    };
    // A running total, because all the cases tap the same board. Adding the bool adds 1 or 0, so
    // after the first case it stays at 1.
    int clicks = 0;
    // Each refused case breaks one limit and keeps to the other: 0.35 s is too long though
    // perfectly still, and 60 px is too far though it lasts only 0.1 s. The accepted tap drifts 10
    // px, so a little movement is allowed.
    for (Case c : {Case{"quick and still", 0.2f, 10, 0, true}, Case{"0.35 s", 0.35f, 0, 0, false},
                   Case{"60 px across", 0.1f, 60, 0, false}, Case{"60 px up", 0.1f, 0, 60, false}}) {
        SCOPED_TRACE(c.name);
        Tap(270, 480, c.seconds, c.dx, c.dy);
        clicks += c.click;
        EXPECT_EQ(board->clicks(), clicks);
    }
    EXPECT_EQ(analytics.Count("InGameAdClicked"), 1) << "the click reaches analytics as the network's";
    // An interface button over the placement takes the press.
    vb::GameObject* button = vb::GameObject::Create("Button");
    button->transform()->SetParent(canvasObject->transform(), false);
    auto* rect = button->AddComponent<vb::RectTransform>();
    rect->SetSizeDelta(vb::Vector2(400, 400));
    button->AddComponent<vb::Image>();
    vb::Engine::Step();
    // This tap is shorter than the accepted one and doesn't move, so the button above the board is
    // what keeps the count unchanged.
    Tap(270, 480, 0.1f);
    EXPECT_EQ(board->clicks(), clicks);
}

TEST_F(GadsmeTest, TheHouseNetworkFillsAPlacementAndReportsItsImpression) {
    vb::hosted::HouseGadsmeSdk house;
    house.Install();
    StartModule();
    EXPECT_TRUE(gadsme->IsInitialized());
    vb::hosted::GadsmePlacement* board = Board();
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(manager->AdsReady.at(board->gameObject()->GetInstanceID()));
    // The placement is already filled at this point, which shows that loading alone isn't reported
    // as an impression.
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 0);
    vb::Engine::StepFrames(70);
    EXPECT_EQ(analytics.Count("InGameAdImpression"), 1) << "viewable after a second";
    // Clicks the placement itself, without pointer events, so this covers the reporting and not
    // the tap rule.
    board->Click();
    EXPECT_EQ(analytics.Count("InGameAdClicked"), 1);
    // Removes the local house SDK from the global instance before it goes out of scope.
    vb::hosted::GadsmeSdk::SetInstance(nullptr);
}

TEST_F(GadsmeTest, TheShippedSdkStartsAndEveryPlacementFails) {
    vb::hosted::GadsmeSdk::SetInstance(nullptr);
    // Collects the IDs of failed requests; the subscription is made before the module starts, so
    // an early failure would be seen too.
    std::vector<int64_t> failed;
    manager->Callbacks().OnAdRequestFailed.Subscribe([&](int64_t id) { failed.push_back(id); });
    StartModule();
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(gadsme->IsInitialized()) << "started, as a device without a connection";
    vb::hosted::GadsmePlacement* board = Board();
    vb::Engine::StepFrames(3);
    // Exactly one failure is expected, carrying the ID of the board's own object.
    EXPECT_EQ(failed, (std::vector<int64_t>{board->gameObject()->GetInstanceID()}));
    EXPECT_FALSE(manager->AdsReady.at(board->gameObject()->GetInstanceID()));
}

}  // namespace
}  // namespace Brightloop::test
