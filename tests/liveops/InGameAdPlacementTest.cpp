/*
 * Checks how advertisements placed in the game world react to the pointer, to the remote switch,
 * to events of their ad networks and to the screen size. Pointer events are queued and take effect
 * when the engine steps, so the gesture tests alternate between queueing and stepping. Placements
 * are built inactive, given their components and then activated. Recorded obstructions live
 * outside the engine's objects, so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hosted/AnzuObstructions.h"
#include "hosted/AnzuSdk.h"
#include "hosted/GadsmeSdk.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/ingameads/BLIGAdPlacementWithRemoteConfig.h"
#include "liveops/AnzuAdObstructor.h"
#include "liveops/AnzuPlacementHandler.h"
#include "liveops/GadsmePlacementHandler.h"
#include "liveops/InGameAdPlacementEnclosure.h"
#include "liveops/InGameAdPressRelease.h"
#include "liveops/InGameAdsHelper.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using Brightloop::BLRemoteConfig;
using Brightloop::BLRemoteValue;
using vb::InputEvent;

// A 4x4 placement 10 units before the main camera, over the middle of a 540x960 screen; the pointer is
// driven by synthetic events.
class InGameAdPlacementTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::Screen::SetSize(540, 960);
        // Real window events are switched off, so a mouse moved during the run cannot disturb a
        // gesture.
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::hosted::AnzuObstructions::Clear();
        vb::GameObject* cameraObject = vb::GameObject::Create("PlayCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<vb::Camera>();
    }
    void TearDown() override {
        vb::Screen::Reset();
        vb::hosted::AnzuObstructions::Clear();
        EngineFixture::TearDown();
    }
    // Returns the board still inactive, so a test can add the network's component and its handler
    // before anything wakes up. The collider gives the pointer something to hit, and the
    // subscriptions count into the fixture's own fields.
    vb::GameObject* Placement() {
        vb::GameObject* go = vb::GameObject::Create("Board");
        go->SetActive(false);
        go->transform()->SetPosition(vb::Vector3(0, 0, 10));
        go->AddComponent<vb::BoxCollider>()->SetSize(vb::Vector3(4, 4, 0.2f));
        press = go->AddComponent<InGameAdPressRelease>();
        press->ObjectPressed.Subscribe([this] { ++pressed; });
        press->ObjectClicked.Subscribe([this] { ++clicked; });
        return go;
    }
    // Only queues the event; nothing reacts to it until the next engine step.
    static void Pointer(InputEvent::Type type, float x, float y) {
        InputEvent e;
        e.type = type;
        e.position = vb::Vector2(x, y);
        vb::Input::QueueEvent(e);
    }
    // The key is registered first and then overridden, so repeated calls within one test end on
    // the newest text.
    static void SetInGameAds(const std::string& text) {
        BLRemoteConfig::AddDefaultValue(InGameAdsHelper::RemoteKey, BLRemoteValue(std::string()));
        BLRemoteConfig::OverrideDefaultValue(InGameAdsHelper::RemoteKey, BLRemoteValue(text));
    }

    InGameAdPressRelease* press = nullptr;
    int pressed = 0, clicked = 0;
};

TEST_F(InGameAdPlacementTest, AClickIsAPressAndAReleaseOverTheObjectSoonAndNear) {
    // The cases bracket the limits without fixing them exactly: 0.5 s still clicks and 0.6 s does
    // not, 10 pixels still click and 50 do not.
    struct Case {
        const char* what;
        float downX, downY;
        float seconds;
        float upX, upY;
        bool slideOff;
        int pressed, clicked;
    };
    const Case cases[] = {
        {"0.5 s, 10 px away", 270, 480, 0.5f, 280, 480, false, 1, 1},
        {"released after 0.6 s", 270, 480, 0.6f, 270, 480, false, 1, 0},
        {"50 px away", 270, 480, 0.3f, 320, 480, false, 1, 0},
        {"slid off and back", 270, 480, 0.4f, 270, 480, true, 1, 0},
        {"pressed outside, released over it", 20, 40, 0.3f, 270, 480, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // SetUp does not touch these counters, so without this line each case would add to the one
        // before.
        pressed = clicked = 0;
        vb::GameObject* board = Placement();
        auto* ad = board->AddComponent<vb::hosted::GadsmePlacement>();
        board->AddComponent<GadsmePlacementHandler>();
        board->SetActive(true);
        vb::Engine::Step();
        // Clears the time of the last gesture, so the final check of the case sees only this
        // case's press. The lowest float stands for no gesture at all.
        InGameAdsHelper::Reset();
        Pointer(InputEvent::Type::PointerDown, c.downX, c.downY);
        vb::Engine::Step();
        // The press frame and the release frame count towards the time.
        int frames = static_cast<int>(c.seconds * 60.0f + 0.5f) - 2;
        for (int i = 0; i < frames; ++i) {
            // Halfway through, the pointer leaves for a point off the board and returns two frames
            // later. For 0.4 s that is 24 - 2 = 22 waiting frames, out at frame 11 and back at 13.
            // Time and end point would both pass, so only the slide can reject the click.
            if (c.slideOff && i == frames / 2) Pointer(InputEvent::Type::PointerMove, 20, 40);
            if (c.slideOff && i == frames / 2 + 2) Pointer(InputEvent::Type::PointerMove, c.upX, c.upY);
            vb::Engine::Step();
        }
        Pointer(InputEvent::Type::PointerUp, c.upX, c.upY);
        // The release is handled in the first of these frames; with the press frame it makes up
        // the 2 subtracted above. For 0.5 s the sum is 1 + 28 + 1 = 30 frames at 60 per second.
        vb::Engine::StepFrames(2);
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(ad->clicks(), c.clicked) << "a click goes on to the network's placement";
        EXPECT_TRUE(ad->keepFallbackWhileLoading);
        // Any gesture on the advertisement is stamped for the in-level screen.
        EXPECT_EQ(InGameAdsHelper::LastAdGestureTime > std::numeric_limits<float>::lowest(), c.pressed > 0);
    }
}

TEST_F(InGameAdPlacementTest, TheRemoteSwitchAndTheEnclosure) {
    struct Case {
        std::optional<std::string> text;
        bool on;
    };
    // This check has to come before the loop, because the first SetInGameAds registers the key.
    EXPECT_FALSE(InGameAdsHelper::IsAdsEnabledRC()) << "absent";
    // The value is judged as text and not as a number: "0" is off, yet "00" is on, and so is "21".
    for (Case c : {Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"00", true}, Case{"21", true}}) {
        SCOPED_TRACE(*c.text);
        SetInGameAds(*c.text);
        EXPECT_EQ(InGameAdsHelper::IsAdsEnabledAndEligible(), c.on);
        vb::GameObject* enclosure = vb::GameObject::Create("Enclosure");
        vb::GameObject* switcherObject = vb::GameObject::Create("Switcher");
        // The switcher sits below the enclosure and the network's placement below the switcher.
        // The decoration stays outside this tree, which is why it is destroyed separately at the
        // end.
        switcherObject->transform()->SetParent(enclosure->transform());
        auto* switcher = switcherObject->AddComponent<Brightloop::BLIGAdPlacementWithRemoteConfig>();
        vb::GameObject* gadsme = vb::GameObject::Create("Gadsme");
        gadsme->transform()->SetParent(switcherObject->transform());
        gadsme->SetActive(false);
        switcher->gadsmePlacement = gadsme;
        vb::GameObject* decoration = vb::GameObject::Create("Frame");
        auto* e = enclosure->AddComponent<InGameAdPlacementEnclosure>();
        e->enclosureObject = decoration;
        e->TryActivateBlPlacement();
        EXPECT_EQ(enclosure->activeSelf(), c.on);
        EXPECT_EQ(switcherObject->activeSelf(), c.on);
        if (c.on) {
            // One frame lets the new components start. After that the test turns the network's
            // placement off and on by hand, and the decoration follows at the next step.
            vb::Engine::Step();
            gadsme->SetActive(false);
            vb::Engine::Step();
            EXPECT_FALSE(decoration->activeSelf()) << "no network placement shows";
            gadsme->SetActive(true);
            vb::Engine::Step();
            EXPECT_TRUE(decoration->activeSelf());
        }
        vb::Destroy(enclosure);
        // The step after this gives the removal a frame, so the next value starts without the old
        // objects.
        vb::Destroy(decoration);
        vb::Engine::Step();
    }
}

TEST_F(InGameAdPlacementTest, AnEmptyChannelShowsTheFallbackAndTheFrameFollowsTheAd) {
    vb::GameObject* board = Placement();
    board->transform()->SetLocalScale(vb::Vector3(3, 2, 1));
    auto* channel = board->AddComponent<vb::hosted::AnzuAd>();
    auto* renderer = board->AddComponent<vb::MeshRenderer>();
    vb::GameObject* fallback = vb::GameObject::Create("Fallback");
    vb::GameObject* frame = vb::GameObject::Create("Frame");
    frame->transform()->SetLocalScale(vb::Vector3(1, 1, 0.3f));
    board->SetActive(true);
    // The board is already active when the handler is added, so its fields are filled in first and
    // OnCreated is then called by hand.
    auto* handler = board->AddComponent<AnzuPlacementHandler>();
    handler->fallback = fallback;
    handler->frame = frame;
    handler->anzuMeshRenderer = renderer;
    handler->_useCustomFallback = true;
    handler->OnCreated();
    EXPECT_FALSE(fallback->activeSelf()) << "hidden until the channel is empty";
    vb::LogCapture log;
    // The network's event is raised directly and its effects are checked without a step, so the
    // handler must act inside the callback.
    channel->OnChannelEmpty.Invoke();
    EXPECT_TRUE(fallback->activeSelf());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(log.Contains("[IGAD] Anzu OnChannelEmpty Board"));
    vb::Vector3 s = frame->transform()->localScale();
    // The frame takes the board's width of 3 and ends 0.01 higher than the board's 2, while its
    // own depth of 0.3 is kept.
    EXPECT_FLOAT_EQ(s.x, 3.0f);
    EXPECT_FLOAT_EQ(s.y, 2.01f);
    EXPECT_FLOAT_EQ(s.z, 0.3f);
    channel->OnPlaybackStarted.Invoke();
    EXPECT_FALSE(fallback->activeSelf());
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(InGameAdPlacementTest, TheObstructionFollowsTheRectangleAndTheScreenSize) {
    vb::GameObject* panel = vb::GameObject::Create("Panel");
    // The rectangle is laid out while the panel is inactive, so the obstructor already finds its
    // final size and position when it wakes.
    panel->SetActive(false);
    auto* rect = panel->AddComponent<vb::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({10, 20});
    panel->AddComponent<AnzuAdObstructor>();
    panel->SetActive(true);
    vb::Engine::StepFrames(2);
    const auto* record = vb::hosted::AnzuObstructions::Find(panel);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->points.size(), 4u);
    // Looks the record up again on each call, so it reads the current points and not an old copy.
    // It may be used only while the panel is registered, since Find gives null otherwise.
    auto corner = [&](int i) { return vb::hosted::AnzuObstructions::Find(panel)->points[i]; };
    const std::array<vb::Vector3, 4> world = rect->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corner(i).x, world[i].x) << i;
        EXPECT_FLOAT_EQ(corner(i).y, world[i].y) << i;
    }
    EXPECT_LT(corner(0).y, corner(1).y) << "bottom-left, then top-left";
    EXPECT_LT(corner(1).x, corner(2).x) << "then top-right";
    // The counter reveals updates that leave the points as they were, which comparing corners
    // could not show.
    int changes = vb::hosted::AnzuObstructions::changes();
    vb::Engine::StepFrames(3);
    EXPECT_EQ(vb::hosted::AnzuObstructions::changes(), changes) << "no change, no update";
    vb::Screen::SetSize(720, 1280);
    vb::Engine::StepFrames(2);
    EXPECT_GT(vb::hosted::AnzuObstructions::changes(), changes);
    // The rectangle grows from 200 to 300 wide while the screen stays the same, so the recorded
    // right edge still belongs to the old width.
    rect->SetSizeDelta({300, 100});
    vb::Engine::StepFrames(2);
    EXPECT_NE(corner(2).x, rect->GetWorldCorners()[2].x) << "not measured again without a resize";
    vb::Screen::SetSize(540, 960);
    vb::Engine::StepFrames(2);
    EXPECT_FLOAT_EQ(corner(2).x, rect->GetWorldCorners()[2].x) << "the corners are measured again on a resize";
    // Deactivating the panel withdraws its record at once; no frame is needed in between.
    panel->SetActive(false);
    EXPECT_EQ(vb::hosted::AnzuObstructions::Find(panel), nullptr);
    // Without an interface rectangle: a warning and no points.
    vb::LogCapture log;
    // The object is active from the start, so the warning appears while the component is being
    // added. The log capture therefore has to exist before this line.
    vb::GameObject::Create("Bare")->AddComponent<AnzuAdObstructor>();
    EXPECT_TRUE(log.Contains("No RectTransform found. Cannot calculate screen shape.", vb::LogLevel::Warning));
}

}  // namespace
}  // namespace Pellow::test
