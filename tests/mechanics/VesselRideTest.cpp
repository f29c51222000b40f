#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/CharacterUtils.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/config/VesselConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/Vessel.h"
#include "mechanics/VesselDetachVolume.h"
#include "mechanics/WendleSplineGenerator.h"
#include "tests/mechanics/VesselRideFixture.h"

namespace Pellow::test {
namespace {

TEST_F(VesselRideTest, TheMapBuildsTheTrackAndTheCartWaitsKinematic) {
    ASSERT_NE(track->Track(), nullptr);
    EXPECT_EQ(track->SegmentPathColliders().size(), 14u);
    EXPECT_TRUE(vessel->Rigidbody()->isKinematic());
    EXPECT_TRUE(Find("CoasterModel")->activeSelf());
    EXPECT_EQ(vessel->VesselConfig()->name(), "CoasterVessel");
    EXPECT_EQ(vessel->CameraConfig()->name(), "CameraJumped");
}

// The figure comes down on the cart, rides it along the track, is thrown at the detach volume one
// frame after it lets go, at the cart's exit speed towards the volume's target, and flies on.
TEST_F(VesselRideTest, TheFigureLandsRidesIsThrownAndFliesOn) {
    ConfigFinder::Instance()->PlayerConfig()->TrajectoryCheckLayers = vb::Layers::GetMask({"Vessel"});
    Launch({0, 2.6f, -10}, {0, 2.5f, 8});
    int frames = 0;
    while (!rig->IsAttachedToVessel() && frames < 120) {
        vb::Engine::Step();
        ++frames;
    }
    ASSERT_TRUE(rig->IsAttachedToVessel()) << "pelvis at " << rig->RagdollPelvis()->position().z;
    EXPECT_EQ(vessel->Character(), character);
    EXPECT_FALSE(vessel->Rigidbody()->isKinematic());
    EXPECT_EQ(character->VesselCameraConfig(), vessel->CameraConfig()) << "the camera takes the cart's preset";

    // Riding: on the track, held to its line, driven up towards its top speed.
    bool onTrack = false;
    float exitSpeed = 0;
    for (frames = 0; frames < 600 && !vessel->Detached(); ++frames) {
        exitSpeed = vessel->Rigidbody()->velocity().magnitude();
        vb::Engine::Step();
        onTrack = onTrack || vessel->OnSpline();
        if (vessel->transform()->position().z > 2 && !vessel->Detached()) {
            EXPECT_LT(std::fabs(vessel->transform()->position().x), 0.3f);
            EXPECT_GT(vessel->transform()->up().y, 0.8f);
        }
    }
    ASSERT_TRUE(vessel->Detached());
    EXPECT_TRUE(onTrack);
    EXPECT_EQ(vessel->LastSpline(), track);
    EXPECT_NEAR(vessel->transform()->position().z, 29, 1.5f) << "let go at the volume";
    EXPECT_GT(exitSpeed, 8);
    EXPECT_FALSE(rig->IsAttachedToVessel());
    EXPECT_EQ(character->VesselCameraConfig(), nullptr);
    // In the frame of the detach the figure still moves with the cart.
    const vb::Vector3 atDetach = PelvisVelocity();
    EXPECT_GT(atDetach.z, 5);

    vb::Engine::Step();
    const vb::Vector3 thrown = PelvisVelocity();
    const vb::Vector3 expected = TrajectoryPredictor::CalculateAngleForTarget(
        rig->RagdollPelvis()->position(), thrown.magnitude(), target->TargetTransform()->position(), true, false);
    EXPECT_NEAR(thrown.magnitude(), exitSpeed, 0.6f);
    EXPECT_LT(vb::Vector3::Angle(thrown, expected), 3.0f);
    EXPECT_GT(vb::Vector3::Angle(thrown, atDetach), 3.0f) << "redirected, not just carried on";

    vb::Engine::StepFrames(48);
    EXPECT_GT(rig->RagdollPelvis()->position().z, 38) << "flies on towards the target";
    EXPECT_FALSE(rig->IsAttachedToVessel());
}

// With the shipped look-ahead masks (which take in the ground's layer and triggers): the track's
// triggers, which wrap the cart, are on a layer the look-ahead leaves out, so its ray meets the cart
// itself, and the figure coming down on it is taken into the seat.
TEST_F(VesselRideTest, TheLookAheadSeesTheCartThroughTheTracksTriggers) {
    const PlayerConfig& config = *ConfigFinder::Instance()->PlayerConfig();
    ASSERT_NE(config.TrajectoryCheckLayers & vb::Layers::GetMask({"Default"}), 0);
    ASSERT_NE(config.TrajectoryCheckLayers & vb::Layers::GetMask({"Vessel"}), 0);
    ASSERT_FALSE(track->SegmentPathColliders().empty());
    for (const auto& trigger : track->SegmentPathColliders()) {
        const int layer = trigger->gameObject()->layer();
        EXPECT_EQ(config.TrajectoryCheckLayers & (1 << layer), 0) << "look-ahead meets the track's trigger";
        EXPECT_EQ(config.PerceptionCheckLayers & (1 << layer), 0);
    }
    Launch({0, 2.6f, -10}, {0, 2.5f, 8});
    bool approached = false;
    int frames = 0;
    for (; !rig->IsAttachedToVessel() && frames < 120; ++frames) {
        vb::Engine::Step();
        approached = approached || character->IsApproachingVessel();
    }
    EXPECT_TRUE(approached) << "the look-ahead never saw the cart";
    EXPECT_TRUE(rig->IsAttachedToVessel()) << "pelvis at " << rig->RagdollPelvis()->position().z;
    // The cart's own trigger stays: the ride still knows its track.
    for (frames = 0; frames < 30 && !vessel->OnSpline(); ++frames) vb::Engine::Step();
    EXPECT_TRUE(vessel->OnSpline());
}

// A detach volume: thrown one frame after the detach at the exit speed, towards the target when the
// volume has one, along the cart's travel when it has none.
TEST_F(VesselRideTest, DetachThrowsOneFrameLater) {
    NoGameGravity();
    for (bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget ? "with a target" : "without a target");
        game->OnResetGame.Invoke();
        vb::Engine::Step();
        Ride(12);
        vessel->Rigidbody()->SetVelocity({0, 3, 12});
        const float exitSpeed = vessel->Rigidbody()->velocity().magnitude();
        volume->SetLevelTarget(withTarget ? target : nullptr);
        vessel->Detach(volume);
        EXPECT_TRUE(vessel->Detached());
        EXPECT_LT((PelvisVelocity() - vb::Vector3(0, 3, 12)).magnitude(), 1e-3f) << "first carried with the cart";
        vessel->Detach(volume);
        vb::Engine::Step();
        const vb::Vector3 v = PelvisVelocity();
        EXPECT_NEAR(v.magnitude(), exitSpeed, 0.05f);
        const vb::Vector3 expected =
            withTarget ? TrajectoryPredictor::CalculateAngleForTarget(rig->RagdollPelvis()->position(), exitSpeed,
                                                                       target->TargetTransform()->position(), true, false)
                       : vessel->Rigidbody()->velocity().normalized();
        EXPECT_LT(vb::Vector3::Angle(v, expected), 1.5f);
    }
    volume->SetLevelTarget(target);
}

// A reset in the frame after a detach: the figure just put back is not thrown.
TEST_F(VesselRideTest, AResetRightAfterADetachThrowsNothing) {
    NoGameGravity();
    Ride(12);
    vessel->Detach(volume);
    ASSERT_TRUE(vessel->IsDetachRoutineRunning());
    game->OnResetGame.Invoke();
    // The figure back at rest, as its own reset leaves it.
    rig->ShootRagdoll({}, true);
    vb::Engine::StepFrames(2);
    EXPECT_LT(PelvisVelocity().magnitude(), 0.5f);
    EXPECT_FALSE(vessel->IsDetachRoutineRunning());
    EXPECT_FALSE(vessel->Detached());
    EXPECT_TRUE(vessel->Rigidbody()->isKinematic());
}

// Overturned on the ground (off the track, which would roll it back upright), the cart lets its rider
// go once, and takes no rider again until the reset.
TEST_F(VesselRideTest, OverturningDetachesOnce) {
    Ride(0);
    vb::Rigidbody* body = vessel->Rigidbody();
    body->SetPosition({0, 1.5f, -14});
    body->SetRotation(vb::Quaternion::Euler(0, 0, 180));
    vessel->SetInternalAxis(vb::Quaternion::Euler(0, 0, 180));
    int frames = 0;
    while (!vessel->Detached() && frames < 120) {
        vb::Engine::Step();
        ++frames;
    }
    ASSERT_TRUE(vessel->Detached());
    EXPECT_FALSE(rig->IsAttachedToVessel());
    EXPECT_EQ(vessel->Character(), nullptr);
    rig->AttachToVessel(vessel);
    EXPECT_FALSE(rig->IsAttachedToVessel()) << "a detached cart takes no rider";
    game->OnResetGame.Invoke();
    EXPECT_FALSE(vessel->Detached());
}

// Bad designer data in a map file is named with its file, object and field.
class CarrierDataTest : public MechanicsFixture {};

TEST_F(CarrierDataTest, TheDataCheckNamesFileObjectAndField) {
    const std::string path = vb::test::FixturePath("mechanics/BadCarriers.json");
    auto problems = vb::SceneFile::Check(path);
    auto has = [&](const std::string& object, const std::string& field) {
        for (auto& p : problems)
            if (p.find(path) != std::string::npos && p.find("object '" + object + "'") != std::string::npos &&
                p.find(field) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("OddTrack", "field '_wendleTrackType': unknown track type 7"));
    EXPECT_TRUE(has("EmptyCart", "field '_vesselConfig'"));
    EXPECT_TRUE(has("Wreck", "field '_vehicle'"));
    EXPECT_TRUE(has("Wreck", "field '_vehicleBody'"));
    for (auto& p : problems) SCOPED_TRACE(p);
}

}  // namespace
}  // namespace Pellow::test
