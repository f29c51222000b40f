/*
 * Drives the portal camera handlers by hand, one PortalCameraHandeling call per step, and checks
 * where the camera ends up, which easings survive and when a passage starts and ends. A test
 * places a fake figure relative to portal A, steps the handler, then reads the rig, the live
 * camera data and the handler's own state. A handler remembers its passage between calls, so the
 * first call normally begins it and later calls continue it. Other tests count the lines and
 * labels drawn by the debug switches, or check how the game camera picks a handler from the
 * portal's override and the configured default.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/Shader.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/PortalsConfig.h"
#include "rendering/cameras/CameraConfigData.h"
#include "rendering/cameras/MainCameraController.h"
#include "rendering/cameras/NewPortalCameraHandler.h"
#include "rendering/cameras/OriginalPortalCameraHandler.h"
#include "rendering/cameras/SplinePortalCameraHandler.h"
#include "tests/rendering/CameraFakes.h"
#include "tests/rendering/PortalCameraFakes.h"

namespace Pellow::test {
namespace {

using Type = PortalsConfig::PortalCameraType;

// A camera rig and one handler; the figure flies at portal A (origin, facing +z) from its front.
class PortalCameraHandlerTest : public CameraFixture {
protected:
    // The configuration objects are reached through a shared ConfigFinder, so the two fields that
    // tests change are saved here and put back in TearDown. The figure starts out approaching
    // portal A, which means a handler's first step begins a passage unless a test clears one of
    // the two passage fields.
    void SetUp() override {
        CameraFixture::SetUp();
        ICameraSubject::SetProvider([this]() -> ICameraSubject* { return &figure; });
        settings = ConfigFinder::Instance()->PortalsConfig();
        savedType = settings->PortalCameraTypeDefault;
        savedEarlyReturn = settings->EarlyReturn;
        vb::GameObject* go = vb::GameObject::Create("Camera");
        go->AddComponent<vb::Camera>();
        rig = go->AddComponent<CameraController>();
        preset.Radius = 5;
        preset.Polar = 90;  // behind the figure, on the +z side
        preset.Elevation = 0;
        // Tests that change a preset field call UpdateData again, to load the new value into the
        // live record that the handlers receive.
        data.UpdateData(&preset);
        figure.passage.entryPortal = &pair.a;
        figure.passage.approachingPortal = true;
    }
    void TearDown() override {
        settings->PortalCameraTypeDefault = savedType;
        settings->EarlyReturn = savedEarlyReturn;
        CameraFixture::TearDown();
    }
    // Puts the handler on the rig's own object and hands it the rig and the preset, so the rig
    // must exist first. The object owns the component; the caller must not delete it. Calling this
    // twice gives two handlers that share one rig, as the reset test does.
    template <class H> H* Handler() {
        H* h = rig->gameObject()->AddComponent<H>();
        h->Init(rig, &preset);
        return h;
    }
    // The figure's traveller centre at z in front of A (negative: behind it); after `teleported` it is
    // where a teleported figure is: on B's side.
    void FigureAt(float z, bool teleported = false) {
        // The z is given on A's side of the world in both cases. For a teleported figure the point
        // is then sent through A, so z = -1 means one unit past the plane, expressed where B puts
        // it. The frame is stamped at the moment of the call, so a test steps the engine first
        // when the teleport has to fall in a later frame than the start of the passage.
        figure.passage.travellerCentre = teleported ? pair.a.Through({0, 1, z}) : vb::Vector3(0, 1, z);
        figure.passage.teleportedFrame = teleported ? vb::Time::frameCount() : -1;
    }

    FakePortalSubject figure;
    PortalsConfig* settings = nullptr;
    Type savedType = Type::Spline;
    bool savedEarlyReturn = false;
    CameraPortalPair pair;
    CameraController* rig = nullptr;
    CameraConfig preset;
    CameraConfigData data;
};

// The New handler snaps its easings in every step within 0.6 units of the plane.
TEST_F(PortalCameraHandlerTest, NewHandlerZeroesTheEasingsWithinSixTenthsOfTheEntryPlane) {
    // The bound is inclusive: 0.61 leaves the easings alone and 0.6 snaps. A snap shows in two
    // places, in the six easings of the live record and in the rig's target, which lands exactly
    // on the figure's centre.
    auto* handler = Handler<NewPortalCameraHandler>();
    struct Case {
        float distance;
        bool snaps;
    };
    for (Case c : {Case{1.0f, false}, Case{0.8f, false}, Case{0.61f, false}, Case{0.6f, true}, Case{0.5f, true}}) {
        // The previous case may have zeroed the easings in the live record, so they are loaded
        // afresh. The target is parked at (7, 7, 7), where the figure is in none of the cases, so
        // finding it on the figure's centre means that this step snapped it.
        data.UpdateData(&preset);
        rig->SetTargetPositions({7, 7, 7});
        FigureAt(c.distance);
        handler->PortalCameraHandeling(rig, data, nullptr);
        EXPECT_TRUE(handler->InPortalMode());
        EXPECT_EQ(data.TargetEasing == 0 && data.TargetOffsetEasing == 0 && data.RadiusEasing == 0 &&
                      data.PolarEasing == 0 && data.ElevationEasing == 0 && data.TiltEasing == 0,
                  c.snaps)
            << c.distance;
        EXPECT_EQ(rig->TargetPositionOrigin() == figure.passage.travellerCentre, c.snaps) << c.distance;
    }
}

TEST_F(PortalCameraHandlerTest, NewHandlerLetsGoTenUnitsBeyondTheExitWithoutMovingTheCamera) {
    // The distance counts from the exit plane and the limit includes 10 itself: at 9 the handler
    // still writes the camera, at 10 it ends the passage and leaves the camera alone.
    auto* handler = Handler<NewPortalCameraHandler>();
    FigureAt(3);
    handler->PortalCameraHandeling(rig, data, nullptr);  // the passage begins
    ASSERT_EQ(handler->PortalBeingTraveledThrough(), &pair.a);
    // Moves on a frame, so that the teleport stamped in the loop does not share its frame with the
    // start of the passage.
    vb::Engine::Step();
    struct Case {
        float beyond;
        bool ends;
    };
    for (Case c : {Case{9.0f, false}, Case{10.0f, true}}) {
        // Both values are markers. The ending step has to raise the shadow visibility from 0.25 to
        // 1 and leave the camera exactly at (1, 2, 3).
        vb::Shader::SetGlobalFloat("GlobalBlobShadowVisibility", 0.25f);
        rig->transform()->SetPosition({1, 2, 3});
        FigureAt(-c.beyond, true);
        handler->PortalCameraHandeling(rig, data, nullptr);
        EXPECT_EQ(handler->InPortalMode(), !c.ends) << c.beyond;
        EXPECT_EQ(rig->transform()->position() == vb::Vector3(1, 2, 3), c.ends) << c.beyond;
        if (c.ends) {
            EXPECT_EQ(handler->PortalBeingTraveledThrough(), nullptr);
            EXPECT_FLOAT_EQ(vb::Shader::GetGlobalFloat("GlobalBlobShadowVisibility"), 1.0f);
        }
    }
}

TEST_F(PortalCameraHandlerTest, NewHandlerCameraBehindThePlaneBeforeTheTeleportResetsTheScreenButIsNotMapped) {
    auto* handler = Handler<NewPortalCameraHandler>();
    preset.Polar = -90;  // the rig's goal lies 5 units behind the figure's side: behind the portal
    data.UpdateData(&preset);
    // With the figure at z = 1 and a radius of 5, the goal is at z = 1 - 5 = -4, past A's plane
    // although the figure has not teleported. The handler may write that pose but must not map it
    // to B, which the small x confirms, since B's side lies beyond x = 50.
    FigureAt(1);
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_EQ(pair.a.resets, 1);
    EXPECT_EQ(pair.a.expands, 0);
    vb::Vector3 at = rig->transform()->position();
    EXPECT_LT(at.z, 0.0f);
    EXPECT_LT(std::abs(at.x), 50.0f) << "still on A's side of the world";

    // In front of the plane the screen stretches instead, more the closer the camera is.
    preset.Polar = 90;
    data.UpdateData(&preset);
    // A second step of the same passage, with the goal now at z = 1 + 5 = 6. The expand count was
    // 0 after the first step, so the 1 comes from this one.
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_EQ(pair.a.expands, 1);
    EXPECT_GE(pair.a.lastExpand, 0.0f);
}

TEST_F(PortalCameraHandlerTest, NewHandlerCarriesTheCameraThroughOnceTheFigureHasTeleported) {
    auto* handler = Handler<NewPortalCameraHandler>();
    preset.Polar = -90;
    data.UpdateData(&preset);
    FigureAt(2);
    handler->PortalCameraHandeling(rig, data, nullptr);
    vb::Engine::Step();
    FigureAt(-1, true);  // 1 unit beyond B's plane: the camera's pose lies behind A and is mapped to B
    // The camera starts on A's side, so an x above 50 afterwards comes from this step. In A's
    // terms the goal is z = -1 - 5 = -6, behind the plane, and with the figure already teleported
    // that pose has to be carried to B.
    rig->transform()->SetPosition({0, 1, 6});
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_GT(rig->transform()->position().x, 50.0f) << "on B's side";
    EXPECT_EQ(handler->FrameCameraTeleported(), vb::Time::frameCount());
    EXPECT_FLOAT_EQ(rig->Camera()->nearClipPlane(), 0.3f);
}

TEST_F(PortalCameraHandlerTest, ResetsRestoreTheBlobShadows) {
    auto* newHandler = Handler<NewPortalCameraHandler>();
    auto* splineHandler = Handler<SplinePortalCameraHandler>();
    // The two handlers sit on the same rig and run one after the other. The casts give the list a
    // single element type, which the loop over base pointers needs.
    for (PortalCameraHandler* h : {static_cast<PortalCameraHandler*>(newHandler), static_cast<PortalCameraHandler*>(splineHandler)}) {
        FigureAt(3);
        h->PortalCameraHandeling(rig, data, nullptr);
        EXPECT_TRUE(h->InPortalMode());
        // Lowered by hand after the step, so that the 1 read below comes from Reset and not from
        // the step itself.
        vb::Shader::SetGlobalFloat("GlobalBlobShadowVisibility", 0.1f);
        h->Reset();
        EXPECT_FALSE(h->InPortalMode());
        EXPECT_EQ(h->PortalCameraStartFrame(), 0);
        EXPECT_FLOAT_EQ(vb::Shader::GetGlobalFloat("GlobalBlobShadowVisibility"), 1.0f);
    }
}

TEST_F(PortalCameraHandlerTest, NoPassageBeginsWithoutAnEntryPortalOrWhileNotApproaching) {
    // At 0.2 units the figure is well inside the 0.6 at which a running passage would snap, so
    // closeness alone does not start one. Both the approaching flag and an entry portal are
    // needed, and the two halves of the test take away one of them each.
    auto* handler = Handler<NewPortalCameraHandler>();
    figure.passage.approachingPortal = false;
    FigureAt(0.2f);
    rig->transform()->SetPosition({4, 5, 6});
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_FALSE(handler->InPortalMode());
    EXPECT_EQ(rig->transform()->position(), vb::Vector3(4, 5, 6));
    figure.passage.approachingPortal = true;
    figure.passage.entryPortal = nullptr;
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_FALSE(handler->InPortalMode());
}

// ---- The Spline handler ----

TEST_F(PortalCameraHandlerTest, SplineRunsFromTheCameraToJustBehindThePortal) {
    // The figure's travel drives the camera along the curve: the distance the target has moved
    // since the first step, divided by the curve's length, is the fraction covered. The curve is
    // laid in that first step from wherever the camera is, so the camera has to be placed
    // beforehand.
    auto* handler = Handler<SplinePortalCameraHandler>();
    rig->transform()->SetPosition({0, 3, 12});
    FigureAt(6);
    handler->PortalCameraHandeling(rig, data, nullptr);
    const TwoPointSpline& spline = handler->Spline();
    EXPECT_EQ(spline.start(), vb::Vector3(0, 3, 12));
    // Portal A is at the origin and faces +z with its right along +x, so the sum is (0, 0, 0) +
    // (1, 0, 0) - (0, 0, 1).
    EXPECT_EQ(spline.end(), vb::Vector3(1, 0, -1));  // position + right - forward
    EXPECT_EQ(handler->InitialCameraPosition(), vb::Vector3(0, 3, 12));
    // No travel yet: the camera stays at the curve's start.
    EXPECT_EQ(rig->transform()->position(), vb::Vector3(0, 3, 12));
    // Half the curve's length of travel: half-way along it by length.
    FigureAt(6 - spline.Length() / 2);
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_EQ(rig->transform()->position(), spline.PointAtFraction(0.5f));
}

TEST_F(PortalCameraHandlerTest, SplineEndBehindThePlaneCarriesTheCameraAndRecordsTheEndTargetOnce) {
    // One passage is taken through its stages in four steps: it begins, reaches the curve's end,
    // lingers past the end with the record unchanged, and is handed back.
    auto* handler = Handler<SplinePortalCameraHandler>();
    rig->transform()->SetPosition({0, 1, 8});
    FigureAt(4);
    handler->PortalCameraHandeling(rig, data, nullptr);
    vb::Engine::Step();
    // Read after the first step, because the curve is laid there. The straight way from (0, 1, 8)
    // to (1, 0, -1) is already about 9.1 units, so the figure finishes the curve at about z = 4 -
    // 9.1 = -5.1 or further, well past the plane. The extra 0.01 in the positions below keeps
    // rounding from leaving t just under 1.
    const float length = handler->Spline().Length();
    // The un-teleported target has travelled the curve's length: t = 1, at its end behind A.
    FigureAt(4 - length - 0.01f, true);
    handler->PortalCameraHandeling(rig, data, nullptr);
    ASSERT_TRUE(handler->SplineEndReached());
    // The record is kept with the teleport undone, in A's terms, so the distance travelled since
    // can be measured along one straight line. The steps below lie 5 units beyond it, inside the
    // hand-back, and 15.5 units beyond it, past the 15 that complete it.
    const vb::Vector3 recorded = handler->NoTeleportTargetPositionAtSplineEnd();
    EXPECT_EQ(recorded, vb::Vector3(0, 1, 4 - length - 0.01f));
    EXPECT_GT(rig->transform()->position().x, 50.0f) << "the camera is on the exit side";
    EXPECT_EQ(handler->FrameCameraTeleported(), vb::Time::frameCount());

    // Further on: still t = 1, the record stays; 15 units on, the hand-back completes and resets.
    FigureAt(4 - length - 0.01f - 5, true);
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_EQ(handler->NoTeleportTargetPositionAtSplineEnd(), recorded);
    EXPECT_TRUE(handler->InPortalMode());
    FigureAt(4 - length - 0.01f - 15.5f, true);
    handler->PortalCameraHandeling(rig, data, nullptr);
    EXPECT_FALSE(handler->InPortalMode());
    EXPECT_FALSE(handler->SplineEndReached());
}

TEST_F(PortalCameraHandlerTest, SplineSnapsOnlyAfterTheTeleportWithinTwoPointFourUnits) {
    // Closeness on the way in does not count here: 0.5 before the teleport leaves the target
    // alone, where the New handler would have snapped, while 2.4 after it snaps.
    auto* handler = Handler<SplinePortalCameraHandler>();
    rig->transform()->SetPosition({0, 1, 10});
    struct Case {
        const char* what;
        float z;
        bool teleported, snaps;
    };
    const Case cases[] = {
        {"before, far", 5.0f, false, false},
        {"before, close", 0.5f, false, false},
        {"after, just outside", -2.5f, true, false},
        {"after, at 2.4", -2.4f, true, true},
        {"after, close", -0.3f, true, true},
    };
    // This step begins the one passage that the cases share, so their order matters: those without
    // a teleport come first. The figure travels at most 6 + 2.5 = 8.5 units, less than the 11 or
    // so from the camera at z = 10 to the curve's end at z = -1, so the curve is not finished in
    // any case.
    FigureAt(6);
    handler->PortalCameraHandeling(rig, data, nullptr);
    for (const Case& c : cases) {
        vb::Engine::Step();
        data.UpdateData(&preset);
        rig->SetTargetPositions({7, 7, 7});
        FigureAt(c.z, c.teleported);
        handler->PortalCameraHandeling(rig, data, nullptr);
        EXPECT_EQ(handler->TargetPassedThroughPortalPlane(), c.teleported) << c.what;
        EXPECT_EQ(rig->TargetPositionOrigin() == figure.passage.travellerCentre, c.snaps) << c.what;
        EXPECT_EQ(data.RadiusEasing, preset.RadiusEasing) << c.what << ": the live record keeps its easings";
    }
}

TEST_F(PortalCameraHandlerTest, SplineWithEarlyReturnFollowsFromTheEntrySideAndIsNeverCarried) {
    settings->EarlyReturn = true;
    auto* handler = Handler<SplinePortalCameraHandler>();
    rig->transform()->SetPosition({0, 1, 8});
    FigureAt(4);
    handler->PortalCameraHandeling(rig, data, nullptr);
    // From z = 4 to z = -30 is 34 units of travel, far more than the 9 or so between the curve's
    // ends, and the figure counts as teleported throughout. With EarlyReturn on, even that neither
    // marks the end as reached nor sends the camera to B's side.
    for (float z : {0.0f, -3.0f, -10.0f, -30.0f}) {
        vb::Engine::Step();
        FigureAt(z, true);
        handler->PortalCameraHandeling(rig, data, nullptr);
        EXPECT_LT(std::abs(rig->transform()->position().x), 50.0f) << z;
        EXPECT_FALSE(handler->SplineEndReached());
    }
}

TEST_F(PortalCameraHandlerTest, SplineUpStaysWorldUpUntilTheTeleportThenTurnsToTheMappedCamerasUp) {
    auto* handler = Handler<SplinePortalCameraHandler>();
    // At the curve's end (t = 1) the rotation is the aim alone; the camera itself is rolled a quarter
    // turn about its view, so its mapped up is sideways.
    const vb::Quaternion rolled = vb::Quaternion::LookRotation({0, 0, -1}, {1, 0, 0});
    struct Case {
        const char* what;
        bool teleported;
        bool level;  // the aim's right stays horizontal (world up)
    };
    for (Case c : {Case{"before the teleport", false, true}, Case{"8 units beyond, after it", true, false}}) {
        // Each case needs a passage of its own. Reset drops the one before, and the camera is put
        // back and levelled so that the new curve starts from the same place.
        handler->Reset();
        rig->transform()->SetPosition({0, 1, 8});
        rig->transform()->SetRotation(vb::Quaternion::identity());
        FigureAt(4);
        handler->PortalCameraHandeling(rig, data, nullptr);
        vb::Engine::Step();
        rig->transform()->SetRotation(rolled);
        // The travel is the curve's length plus 8, so t is 1. Those 8 units are still short of the
        // 15 at which the passage would be handed back and the handler reset.
        FigureAt(4 - handler->Spline().Length() - 8, c.teleported);
        handler->PortalCameraHandeling(rig, data, nullptr);
        // The height of the aim's right vector reveals the roll: it is 0 when the aim was built
        // with the world's up, and close to 1 when that up lies sideways.
        const float rightUp = std::abs((handler->FinalRotation() * vb::Vector3::right()).y);
        if (c.level)
            EXPECT_LT(rightUp, 1e-3f) << c.what;
        else
            EXPECT_GT(rightUp, 0.9f) << c.what;
    }
}

// ---- Design aids ----

// Each portal camera switch of the debug configuration adds its drawing to a handler's step; none, nothing.
class PortalCameraDebugDrawingTest : public PortalCameraHandlerTest {
protected:
    // Saves the switches in the order of kFlags, which TearDown relies on when it puts them back
    // by index.
    void SetUp() override {
        PortalCameraHandlerTest::SetUp();
        debug = ConfigFinder::Instance()->DebugConfig();
        ASSERT_NE(debug, nullptr);
        for (auto flag : kFlags) saved.push_back(debug->*flag);
    }
    void TearDown() override {
        // If the assertion in SetUp failed, saved is empty and this loop does not touch the null
        // debug pointer.
        for (size_t i = 0; i < saved.size(); ++i) debug->*kFlags[i] = saved[i];
        vb::Draw::Clear();
        PortalCameraHandlerTest::TearDown();
    }
    // Lines and labels of one step of `handler` with only `flag` on.
    std::pair<int, int> StepWith(PortalCameraHandler& handler, bool DebugConfig::*flag) {
        // Turns off just the switches in kFlags; other debug settings stay as they are. Clearing
        // the drawings before the step makes the counts those of this one step. A null flag
        // measures the step with the three switches off.
        for (auto f : kFlags) debug->*f = false;
        if (flag) debug->*flag = true;
        vb::Draw::Clear();
        handler.PortalCameraHandeling(rig, data, nullptr);
        return {vb::Draw::lineCount(), vb::Draw::labelCount()};
    }
    // Pointers to members let the same loops save, clear and restore the switches. A further
    // portal camera switch has to be listed here, or its state would leak into the counts and into
    // later tests.
    static constexpr bool DebugConfig::*kFlags[] = {&DebugConfig::DrawLineFromCameraToPortalBeginTraveledThrough,
                                                    &DebugConfig::DrawCameraTeleportedPosition,
                                                    &DebugConfig::DrawCameraPortalExitTargetLerp};
    static constexpr int kBox = 12, kPose = kBox + 2;  // a wire box; a box with its forward and up rays
    DebugConfig* debug = nullptr;
    std::vector<bool> saved;
};

TEST_F(PortalCameraDebugDrawingTest, NewHandlerShowsTheTargetsAndPosesOfItsStep) {
    auto* handler = Handler<NewPortalCameraHandler>();
    struct Case {
        const char* name;
        bool DebugConfig::*flag;
        bool teleported;
        int lines, labels;
    };
    // The sums come to 12 + 2 * 14 = 40 lines before the teleport and 2 * 12 + 3 * 14 = 66 after
    // it. Each box and each pose carries one label, hence 1 + 2 = 3 labels and then 2 + 3 = 5.
    const Case cases[] = {
        {"none", nullptr, false, 0, 0},
        {"none, teleported", nullptr, true, 0, 0},
        {"line to the portal", &DebugConfig::DrawLineFromCameraToPortalBeginTraveledThrough, false, 1, 0},
        // The un-teleported target's box, the step's opening pose and the pose written.
        {"poses before the teleport", &DebugConfig::DrawCameraTeleportedPosition, false, kBox + 2 * kPose, 3},
        // And the teleported target's box and the camera mapped back through the partner.
        {"poses after the teleport", &DebugConfig::DrawCameraTeleportedPosition, true, 2 * kBox + 3 * kPose, 5},
        {"the spline's switch", &DebugConfig::DrawCameraPortalExitTargetLerp, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one passage. The figure stays within 3 units of the plane, so the 10
        // unit limit does not end it, and putting the camera back gives every case the same
        // opening pose.
        rig->transform()->SetPosition({0, 1, 6});
        FigureAt(c.teleported ? -1.0f : 3.0f, c.teleported);
        const auto [lines, labels] = StepWith(*handler, c.flag);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_TRUE(handler->InPortalMode()) << c.name;
        vb::Engine::Step();
    }
}

TEST_F(PortalCameraDebugDrawingTest, SplineHandlerShowsItsCurveThroughThePortalAndTheTargetsTravel) {
    auto* handler = Handler<SplinePortalCameraHandler>();
    rig->transform()->SetPosition({0, 1, 8});
    FigureAt(4);
    EXPECT_EQ(StepWith(*handler, nullptr), std::make_pair(0, 0));
    const int segments = SplinePortalCameraHandler::DrawnSegments(handler->Spline().Length());
    // The curve spans at least 9.1 units, which makes 18 segments or more, so the sums below
    // cannot be met by a few unrelated lines.
    ASSERT_GT(segments, 4);
    vb::Engine::Step();
    FigureAt(2);
    // The curve and its copy through the portal, and the line from the first target to the current one.
    EXPECT_EQ(StepWith(*handler, &DebugConfig::DrawCameraPortalExitTargetLerp), std::make_pair(2 * segments + 1, 0));
    // These two steps repeat the figure's position, so the difference in the counts is down to the
    // switch alone.
    EXPECT_EQ(StepWith(*handler, &DebugConfig::DrawCameraTeleportedPosition), std::make_pair(kPose, 1));
    EXPECT_EQ(StepWith(*handler, &DebugConfig::DrawLineFromCameraToPortalBeginTraveledThrough), std::make_pair(1, 0));
    // Once the curve's end is reached, a line from the target recorded there too.
    vb::Engine::Step();
    // One unit past the curve's end is enough for t = 1 and for the end target to be recorded, yet
    // short of the 15 units that would complete the passage and reset the handler.
    FigureAt(4 - handler->Spline().Length() - 1, true);
    const auto [lines, labels] = StepWith(*handler, &DebugConfig::DrawCameraPortalExitTargetLerp);
    ASSERT_TRUE(handler->SplineEndReached());
    EXPECT_EQ(lines, 2 * SplinePortalCameraHandler::DrawnSegments(handler->Spline().Length()) + 2);
    EXPECT_EQ(labels, 0);
}

TEST(SplinePortalCameraDrawing, TheCurveIsDrawnInTwiceItsLengthOfSegmentsRoundedHalfToEven) {
    // The count is twice the length, rounded. 0.25 gives 0.5, a tie that goes to the even 0; 0.75
    // gives 1.5 and 1.25 gives 2.5, and both ties go to 2. Away from ties, 1.3 gives 2.6 and so 3.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.25f, 0}, {0.3f, 1}, {0.75f, 2}, {1.25f, 2}, {1.3f, 3}, {10.1f, 20}};
    for (const auto& [length, segments] : cases)
        EXPECT_EQ(SplinePortalCameraHandler::DrawnSegments(length), segments) << length;
}

TEST_F(PortalCameraDebugDrawingTest, OriginalHandlerDrawsItsLineToThePortalOnlyWhenSwitchedOn) {
    // Here just the line count is compared. The teleported-position switch, which adds poses in
    // the other two handlers, adds no lines in this one.
    auto* handler = Handler<OriginalPortalCameraHandler>();
    rig->transform()->SetPosition({0, 1, 8});
    FigureAt(4);
    EXPECT_EQ(StepWith(*handler, nullptr).first, 0);
    EXPECT_EQ(StepWith(*handler, &DebugConfig::DrawCameraTeleportedPosition).first, 0);
    EXPECT_EQ(StepWith(*handler, &DebugConfig::DrawLineFromCameraToPortalBeginTraveledThrough).first, 1);
}

// ---- The game camera's choice ----

class PortalCameraChoiceTest : public PortalCameraHandlerTest {};

TEST_F(PortalCameraChoiceTest, TheOverrideElseTheSettingsDefaultChoosesTheHandler) {
    // The portal's own type is read first, and None there falls back to the settings. Old selects
    // the New handler, not the Original one, and None in both places selects no handler at all.
    MainCameraController* camera = MakeGameCamera();
    auto* newHandler = camera->gameObject()->AddComponent<NewPortalCameraHandler>();
    camera->gameObject()->AddComponent<OriginalPortalCameraHandler>();
    auto* splineHandler = camera->gameObject()->AddComponent<SplinePortalCameraHandler>();
    // The Spline handler is handed over explicitly, before the step in which the camera starts and
    // picks up the other two from its own object.
    camera->SetSplinePortalCameraHandler(splineHandler);
    vb::Engine::Step();  // starts: finds its handlers
    ASSERT_EQ(camera->NewPortalCameraHandler(), newHandler);
    ASSERT_NE(camera->OriginalPortalCameraHandler(), nullptr);
    struct Case {
        Type fallback, override;
        PortalCameraHandler* expected;
    };
    const Case cases[] = {
        {Type::Spline, Type::None, splineHandler}, {Type::Old, Type::None, newHandler},
        {Type::None, Type::None, nullptr},         {Type::None, Type::Old, newHandler},
        {Type::Old, Type::Spline, splineHandler},  {Type::Spline, Type::Old, newHandler},
    };
    for (const Case& c : cases) {
        settings->PortalCameraTypeDefault = c.fallback;
        pair.a.cameraType = c.override;
        camera->SetActivePortalCamera(&pair.a);
        EXPECT_EQ(camera->ActivePortalCameraHandler(), c.expected)
            << vb::EnumToString(c.fallback) << " / " << vb::EnumToString(c.override);
    }
    // Any other value keeps the handler in use.
    pair.a.cameraType = static_cast<Type>(7);
    // The last case left the default at Spline and the New handler active. Getting the New handler
    // again shows that 7 is not taken for None, which would have chosen the Spline handler, and
    // does not clear the choice either.
    camera->SetActivePortalCamera(&pair.a);
    EXPECT_EQ(camera->ActivePortalCameraHandler(), newHandler);
}

TEST_F(PortalCameraChoiceTest, TheGameCameraHandsThePassageToTheHandlerOnlyDuringAnAttempt) {
    settings->PortalCameraTypeDefault = Type::Old;
    MainCameraController* camera = MakeGameCamera();
    auto* handler = camera->gameObject()->AddComponent<NewPortalCameraHandler>();
    FigureAt(3);
    // The passage is ready from the start, with portal, approach flag and position set, so it is
    // the game's state that holds the handler back. Several frames run so that the missing handler
    // cannot be put down to a camera that has not started yet.
    vb::Engine::StepFrames(3);
    EXPECT_FALSE(handler->InPortalMode()) << "no attempt in progress";
    EXPECT_EQ(camera->ActivePortalCameraHandler(), nullptr);
    game->SetGameInProgress(true);
    vb::Engine::StepFrames(3);
    EXPECT_EQ(camera->ActivePortalCameraHandler(), handler);
    EXPECT_TRUE(handler->InPortalMode());
    // Resetting the game camera must reach its handler too, or a passage from one attempt would
    // carry over into the next.
    camera->Reset();
    EXPECT_FALSE(handler->InPortalMode());
}

TEST_F(PortalCameraChoiceTest, TheOriginalHandlerFollowsAPassageInOutlineWhenDrivenDirectly) {
    auto* handler = Handler<OriginalPortalCameraHandler>();
    vb::LogCapture log;
    FigureAt(3);
    figure.pelvis = {0, 1, 3};
    rig->transform()->SetPosition({0, 1, 8});
    handler->PortalCameraHandeling(rig, data, &preset);
    EXPECT_TRUE(log.Contains("Start portal camera", vb::LogLevel::Error));
    EXPECT_TRUE(handler->InPortalMode());
    EXPECT_FALSE(handler->PlayerTraveledOnce());
    // Just the pelvis moves, from 3 in front of the plane to 0.5 behind it, while the traveller
    // centre stays at z = 3. The crossing is therefore judged from the pelvis.
    figure.pelvis = {0, 1, -0.5f};
    handler->PortalCameraHandeling(rig, data, &preset);
    EXPECT_TRUE(handler->PlayerTraveledOnce());
    handler->Reset();
    EXPECT_TRUE(log.Contains("Portal camera reset"));
    EXPECT_FALSE(handler->InPortalMode());
}

}  // namespace
}  // namespace Pellow::test
