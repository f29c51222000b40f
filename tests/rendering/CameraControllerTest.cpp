/*
 * Drives a CameraController with hand-made or loaded presets and compares the resulting pose with
 * positions worked out by hand. Most cases use a snapping preset, so one UpdateCamera call lands
 * on the goal, and a test that studies easing turns a single divisor back on. The eased state
 * lives in the rig between calls and is reachable through GetEasingValues, which lets tests read
 * it or plant a starting value. Rigs made inside loops are destroyed at the end of each round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "foundation/config/CameraConfig.h"
#include "rendering/cameras/CameraController.h"
#include "tests/rendering/CameraFakes.h"

namespace Pellow::test {
namespace {

// Compares by component, so a failure names the axis that is off.
void ExpectNear(const vb::Vector3& actual, const vb::Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A preset that snaps every quantity to its goal in one step.
std::unique_ptr<CameraConfig> SnappingPreset(float radius, float polar, float elevation) {
    auto preset = std::make_unique<CameraConfig>();
    CameraConfig& c = *preset;
    c.Radius = radius;
    c.Polar = polar;
    c.Elevation = elevation;
    // A divisor of 0 means no easing: the value jumps straight to its goal. Without these zeros a
    // single update would leave the camera part of the way there. The caller owns the preset and
    // keeps it alive while using the raw pointer.
    c.TargetEasing = c.TargetOffsetEasing = c.RadiusEasing = c.PolarEasing = c.ElevationEasing = 0;
    c.TiltEasing = c.LookAtOffsetEasing = c.FOVEasing = c.NearClipEasing = 0;
    return preset;
}

class CameraControllerTest : public CameraFixture {
protected:
    CameraController* MakeRig() {
        vb::GameObject* go = vb::GameObject::Create("Rig");
        go->AddComponent<vb::Camera>();
        return go->AddComponent<CameraController>();
    }
};

TEST_F(CameraControllerTest, SitsOnTheSphereOfItsAnglesInDegreesAndLooksAtTheTarget) {
    struct Case {
        float radius, polar, elevation;
        vb::Vector3 offset;
    };
    // The offset is radius * (cos elev * cos polar, sin elev, cos elev * sin polar). For 10, 90,
    // 30 that is (0, 10 * 0.5, 10 * 0.866) = (0, 5, 8.66). The 405 degree case shows that a full
    // extra turn changes nothing.
    const Case cases[] = {
        {10, 0, 0, {10, 0, 0}},
        {5, -90, 0, {0, 0, -5}},  // behind the target
        {10, 90, 30, {0, 5, 8.6603f}},
        {8, 180, 60, {-4, 6.9282f, 0}},
        {4, 360 + 45, 0, {2.8284f, 0, 2.8284f}},
    };
    const vb::Vector3 target{1, 2, 3};
    for (const Case& c : cases) {
        CameraController* rig = MakeRig();
        auto preset = SnappingPreset(c.radius, c.polar, c.elevation);
        rig->SetTargetPositions(target);
        rig->UpdateCamera(CameraConfigData(preset.get()));
        SCOPED_TRACE(testing::Message() << "r " << c.radius << " polar " << c.polar << " elev " << c.elevation);
        ExpectNear(rig->transform()->position(), target + c.offset);
        // Looking at the target means facing against the offset: (0, 5, 8.66) gives a forward of
        // (0, -0.5, -0.866).
        ExpectNear(rig->transform()->forward(), (c.offset * -1.0f).normalized());
        vb::DestroyImmediate(rig->gameObject());
    }
}

TEST_F(CameraControllerTest, EasesByTheDivisorOncePerCallWithoutTimeFactor) {
    struct Case {
        float divisor, radiusAfterOneStep;
    };
    // From 0 towards 10: small divisors snap, 1 arrives, 2 halves the gap, 0.5 overshoots.
    const Case cases[] = {{0, 10}, {0.01f, 10}, {1, 10}, {2, 5}, {4, 2.5f}, {0.5f, 20}};
    // One step adds the gap divided by the divisor: 10 / 4 = 2.5, and 10 / 0.5 = 20. Plain
    // division by 0.01 would give 1000, so the expected 10 shows that tiny divisors are handled as
    // a snap. No frame time enters the result.
    for (const Case& c : cases) {
        CameraController* rig = MakeRig();
        auto preset = SnappingPreset(10, 0, 0);
        preset->RadiusEasing = c.divisor;
        rig->UpdateCamera(CameraConfigData(preset.get()));
        EXPECT_NEAR(rig->GetEasingValues()._radius, c.radiusAfterOneStep, 1e-4f) << "divisor " << c.divisor;
        vb::DestroyImmediate(rig->gameObject());
    }
}

TEST_F(CameraControllerTest, PolarEasesTheShortWayThroughZero) {
    CameraController* rig = MakeRig();
    auto preset = SnappingPreset(10, 10, 0);
    preset->PolarEasing = 2;
    // Plants the start angle. The short way from 350 to 10 is +20, so half of it reaches 360,
    // which is stored as 0. Easing on the raw numbers would give 350 - 340 / 2 = 180.
    rig->GetEasingValues()._polar = 350;
    rig->UpdateCamera(CameraConfigData(preset.get()));
    EXPECT_NEAR(rig->GetEasingValues()._polar, 0, 1e-4f);  // -10 halfway to 10, not 350 halfway to 10
    rig->UpdateCamera(CameraConfigData(preset.get()));
    EXPECT_NEAR(rig->GetEasingValues()._polar, 5, 1e-4f);
}

TEST_F(CameraControllerTest, FramingOneTargetRestsFiveUnitsInFrontOfIt) {
    CameraController* rig = MakeRig();
    rig->Camera()->SetAspect(1);
    // Polar -90 puts the camera on the -z side. With framing on, the distance comes from the
    // targets and the view angle: the preset's radius of 10 would put the camera at z = -6, while
    // framing puts it at z = 4 - 5 = -1.
    auto preset = SnappingPreset(10, -90, 0);
    preset->FOV = 90;
    preset->DynamicTargetsInView = true;
    preset->MultiTargetMovementEasing = 0;
    vb::GameObject* second = vb::GameObject::Create("Other");
    second->transform()->SetPosition({0, 0, 4});
    rig->SetTargetPositions({0, 0, 4}, second->transform());  // two targets at one point: one target's framing
    rig->UpdateCamera(CameraConfigData(preset.get()));
    ExpectNear(rig->transform()->position(), {0, 0, -1});
    ExpectNear(rig->transform()->forward(), {0, 0, 1});

    rig->SetTargetPositions({7, 7, 7});  // a primary target alone keeps the framing list
    // Still two entries: the call with only a position moves the primary target and leaves the
    // other one from the earlier call in place.
    EXPECT_EQ(rig->CameraTargets().size(), 2u);
}

TEST_F(CameraControllerTest, FramingWithNoTargetsGivesTheOriginAndNoTurn) {
    CameraController* rig = MakeRig();
    auto preset = SnappingPreset(10, -90, 0);
    preset->DynamicTargetsInView = true;
    // Starts away from the origin, so that ending there proves the update moved the camera.
    rig->transform()->SetPosition({3, 3, 3});
    rig->UpdateCamera(CameraConfigData(preset.get()));
    ExpectNear(rig->transform()->position(), vb::Vector3::zero());
    EXPECT_TRUE(rig->transform()->rotation() == vb::Quaternion::identity());
}

TEST_F(CameraControllerTest, AfterJumpingToTheFinalPoseTheNextStepChangesNothing) {
    CameraController* rig = MakeRig();
    CameraConfig* leaning = vb::AssetDatabase::Load<CameraConfig>("CameraLeaning");
    ASSERT_NE(leaning, nullptr);
    // JumpToFinalPositionAndRotation takes no preset, so this update has to come first to give it
    // one.
    rig->UpdateCamera(CameraConfigData(leaning));  // the preset in use
    rig->JumpToFinalPositionAndRotation({2, 1, 5});
    // A copy on purpose: GetEasingValues returns a reference to the live state, and a reference
    // here would compare that state with itself.
    EasingValues before = rig->GetEasingValues();
    rig->UpdateCamera(CameraConfigData(leaning));
    const EasingValues& after = rig->GetEasingValues();
    EXPECT_NEAR(after._radius, before._radius, 1e-4f);
    EXPECT_NEAR(after._polar, before._polar, 1e-3f);
    EXPECT_NEAR(after._elevation, before._elevation, 1e-4f);
    EXPECT_NEAR(after._fov, before._fov, 1e-4f);
    ExpectNear(after._targetPositionEased, before._targetPositionEased, 1e-4f);
    // Asks for the same pose by the route that computes it directly, so the jump, the update and
    // the computed result must all agree.
    auto [finalPosition, finalRotation] =
        rig->GetFinalPositionAndRotation(CameraConfigData(leaning), {2, 1, 5}, vb::Quaternion::identity());
    ExpectNear(rig->transform()->position(), finalPosition, 1e-3f);
}

TEST_F(CameraControllerTest, PresetsFollowingTheHeadingStayBehindTheFigureWhicheverWayItFaces) {
    CameraConfig* leaning = vb::AssetDatabase::Load<CameraConfig>("CameraLeaning");
    ASSERT_NE(leaning, nullptr);
    for (float heading : {0.0f, 90.0f, -135.0f, 180.0f}) {
        // Set before the rig is made, so the figure the provider hands out and the axis passed
        // below agree.
        subject.axis = vb::Quaternion::Euler(0, heading, 0);
        CameraController* rig = MakeRig();
        vb::Vector3 forward = subject.axis * vb::Vector3::forward();
        auto [position, rotation] =
            rig->GetFinalPositionAndRotation(CameraConfigData(leaning), vb::Vector3::zero(), subject.axis);
        vb::Vector3 flat{position.x, 0, position.z};
        // The dot product is the signed distance along the heading, so below -3 means more than
        // three units behind. At heading 180 forward is (0, 0, -1), and the camera must stand at z
        // above 3.
        EXPECT_LT(vb::Vector3::Dot(flat, forward), -3.0f) << "heading " << heading;
        // The camera looks the way the figure leaps.
        EXPECT_GT(vb::Vector3::Dot(rotation * vb::Vector3::forward(), forward), 0.5f) << "heading " << heading;
        vb::DestroyImmediate(rig->gameObject());
    }
}

TEST_F(CameraControllerTest, ARecordWithoutAPresetNeverGivesTheCameraAZeroFieldOfView) {
    CameraController* rig = MakeRig();
    CameraConfigData bare;  // field of view 0, easing 1
    // Guards the premise: if a bare record gained a real field of view, the checks below would
    // pass without testing the lower limit.
    ASSERT_EQ(bare.FOV, 0.0f);
    rig->UpdateCamera(bare);
    EXPECT_GE(rig->Camera()->fieldOfView(), CameraController::kMinFieldOfView);
    vb::Matrix4x4 p = rig->Camera()->projectionMatrix();
    // A perspective matrix scales by 1 / tan(fov / 2), which has no finite value at 0 degrees.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(p.m[i]));
}

}  // namespace
}  // namespace Pellow::test
