/*
 * Checks which animation clip each pose operation on the rig starts, and with what layer, fade
 * time, curve and speed. A table pairs the operations with the playback they should produce, and
 * one loop prepares the player, runs the call and reads the current playback on the expected
 * layer. The other tests cover the distance that switches the tuck's clip, the configured clips
 * used when the model has none of its own, and the lower-body layer fading out after its clip
 * ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/IVesselRide.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/tween/Easing.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using RigClipsTest = RigFixture;

constexpr float kKept = -1;  // the operation leaves the clip's speed as it was

// One row of the table: the call to make and the playback it should leave. A fade of 0 means shown
// at once, and then the curve is not checked.
struct ClipCase {
    const char* operation;
    std::function<void(HumanoidOutfit&)> call;
    const char* clip;
    int layer;
    float fade;
    vb::Ease curve;  // Unset: no curve
    float speed;
};

// Asks for the crouch clip with a time of 0.4, unlike the 0.75 of the figure's own crouch, so the
// vessel row passes only if the vessel's time is used.
class StillVessel : public IVesselRide {
public:
    bool Detached() const override { return false; }
    void Attach(HumanoidOutfit*) override {}
    void Jump(const vb::Vector3&) override {}
    vb::Vector3 AnimationAttachmentPosition() const override { return {}; }
    vb::Quaternion PelvisAttachmentRotation() const override { return {}; }
    std::string AnimationClip() const override { return "Crouch"; }
    float AnimationTransitionSpeed() const override { return 0.4f; }
};

// Every pose operation: the clip it asks for, on which layer, with which fade, curve and speed. Each
// clip starts unseen (weight 0) with a speed of 0.37 from an earlier play, so a kept speed shows.
TEST_F(RigClipsTest, EachPoseOperationRequestsItsClipLayerFadeCurveAndSpeed) {
    EquipAndReset();
    StillVessel vessel;
    PlayerConfig* pc = ConfigFinder::Instance()->PlayerConfig();
    // Walking plays at half the configured speed, running at the full one.
    const float walk = pc->WalkSpeed * 0.5f, run = pc->RunSpeed;
    // The tuck row first puts the landing spot 100 away, so that the flip is chosen and not the
    // slice landing. Two of the calls hold references to the fixture or to the vessel above, so
    // the table must not outlive this test.
    const std::vector<ClipCase> cases = {
        {"Leaning", [](HumanoidOutfit& r) { r.PlayLeaningAnimation(); }, "Leaning", 0, 0.75f, vb::Ease::OutCirc, 0},
        {"Crouch", [](HumanoidOutfit& r) { r.PlayCrouchAnimation(); }, "Crouch", 0, 0.75f, vb::Ease::OutCirc, 0},
        {"Jump", [](HumanoidOutfit& r) { r.PlayJumpAnimation(); }, "Released", 0, 0.15f, vb::Ease::InOutCirc, 0},
        {"Tuck", [&](HumanoidOutfit& r) { character->SetDistanceToLandingSpotFlat(100); r.PlayTuckAnimation(); }, "Flip", 0, 0.5f, vb::Ease::OutCirc, 0},
        {"Release", [](HumanoidOutfit& r) { r.PlayReleaseAnimation(); }, "Released", 0, 0.5f, vb::Ease::OutCirc, 0},
        {"PostTrampoline", [](HumanoidOutfit& r) { r.PlayPostTrampoline(); }, "PostTrampoline", 1, 0.1f, vb::Ease::Unset, 0.6f},
        {"Wormhole", [](HumanoidOutfit& r) { r.PlayWormhole(); }, "Wormhole", 0, 1.0f, vb::Ease::Unset, 0.9f},
        {"Vessel", [&](HumanoidOutfit& r) { r.PlayVesselClip(&vessel); }, "Crouch", 0, 0.4f, vb::Ease::Unset, 0},
        {"InjuryNone", [](HumanoidOutfit& r) { r.PlayInjuryAnimation(InjuryType::None); }, "InjuryBody", 0, 0.5f, vb::Ease::Unset, kKept},
        {"InjuryBody", [](HumanoidOutfit& r) { r.PlayInjuryAnimation(InjuryType::Body); }, "InjuryBody", 0, 0.5f, vb::Ease::Unset, kKept},
        {"InjuryHead", [](HumanoidOutfit& r) { r.PlayInjuryAnimation(InjuryType::Head); }, "InjuryHead", 0, 0.5f, vb::Ease::Unset, 0.5f},
        {"InjuryLegs", [](HumanoidOutfit& r) { r.PlayInjuryAnimation(InjuryType::Legs); }, "InjuryLeg", 0, 0.5f, vb::Ease::Unset, kKept},
        {"GrabbedHoop", [](HumanoidOutfit& r) { r.PlayGrabbedHoopClip(); }, "GrabbedHoop", 0, 0.5f, vb::Ease::Unset, 0},
        {"DropFromHoop", [](HumanoidOutfit& r) { r.PlayDropFromHoopAnimation(); }, "DropFromHoop", 0, 0.5f, vb::Ease::Unset, kKept},
        {"ResetToIdle", [](HumanoidOutfit& r) { r.ResetToIdlePose(); }, "HoldingWeaponIdle", 0, 0, vb::Ease::Unset, 0},
        {"HoldingIdle", [](HumanoidOutfit& r) { r.PlayHoldingWeaponIdle(); }, "HoldingWeaponIdle", 0, 0.5f, vb::Ease::Unset, 0},
        {"BreathingIdle", [](HumanoidOutfit& r) { r.PlayBreathingIdle(); }, "BreathingIdle", 0, 0.5f, vb::Ease::Unset, kKept},
        {"Landing", [](HumanoidOutfit& r) { r.PlayLandingAnimation(); }, "Landing", 0, 0.5f, vb::Ease::Unset, kKept},
        {"Slice", [](HumanoidOutfit& r) { r.PlaySliceAnimation(); }, "SliceLand", 0, 0.5f, vb::Ease::InOutCirc, kKept},
        {"FistBump", [](HumanoidOutfit& r) { r.PlayFistBumpAnimation(); }, "FistBump", 0, 0.3f, vb::Ease::Unset, kKept},
        {"Celebrate", [](HumanoidOutfit& r) { r.Celebrate(); }, "Celebrate", 0, 0, vb::Ease::Unset, kKept},
        {"JustEquiped", [](HumanoidOutfit& r) { r.JustEquiped(); }, "JustEquipped", 0, 0.5f, vb::Ease::Unset, kKept},
        // The procedural model has no clips of its own for these; they are given here.
        {"StandUp", [](HumanoidOutfit& r) { r.SetClip("standUpClip", "Crouch"); r.PlayStandUpAnimation(); }, "Crouch", 0, 0.5f, vb::Ease::Unset, kKept},
        {"StandUpFaceDown", [](HumanoidOutfit& r) { r.SetClip("standUpFromFaceDownClip", "Crouch"); r.PlayStandUpFromLieingFaceDownAnimation(); }, "Crouch", 0, 1.0f, vb::Ease::InOutCirc, kKept},
        {"Dance", [](HumanoidOutfit& r) { r.SetClip("danceClip", "Celebrate"); r.PlayDanceAnimation(); }, "Celebrate", 0, 2.0f, vb::Ease::InOutSine, kKept},
        {"Dab", [](HumanoidOutfit& r) { r.SetClip("dabClip", "Celebrate"); r.PlayDabAnimation(); }, "Celebrate", 0, 0.5f, vb::Ease::Unset, kKept},
        {"Walk", [](HumanoidOutfit& r) { r.SetClip("walkClip", "BreathingIdle"); r.PlayWalk(); }, "BreathingIdle", 0, 0.25f, vb::Ease::Unset, walk},
        {"Run", [](HumanoidOutfit& r) { r.SetClip("runClip", "BreathingIdle"); r.PlayRun(); }, "BreathingIdle", 0, 0.25f, vb::Ease::Unset, run},
    };
    vb::ClipPlayer* player = rig->ClipPlayer();
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Give the clip a remembered speed, then show something else at once.
        player->Play(c.clip, 0, c.layer)->SetSpeed(0.37f);
        // Showing another clip at once takes the one under test down to weight 0. The idle clip
        // cannot serve as its own replacement, so its rows use the celebration instead.
        player->Play(std::string(c.clip) == "HoldingWeaponIdle" ? "Celebrate" : "HoldingWeaponIdle", 0, 0);
        // Playing on layer 0 does not clear layer 1, so a clip there is stopped and its layer's
        // weight taken to 0 separately.
        if (c.layer > 0) {
            player->Stop(c.layer, 0);
            player->FadeLayer(c.layer, 0, 0);
        }
        vb::Engine::Step();
        c.call(*rig);
        vb::ClipPlayback* p = player->current(c.layer);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->clip()->name(), c.clip);
        EXPECT_EQ(p->targetWeight(), 1);
        if (c.fade == 0) {
            EXPECT_EQ(p->weight(), 1) << "shown at once";
        } else {
            // The duration equals the requested time only because the clip started from weight 0,
            // which the preparation above makes sure of.
            EXPECT_NEAR(p->fade().duration, c.fade, 1e-5f) << "a full 0 to 1 fade takes the given time";
            bool curved = static_cast<bool>(p->fade().curve);
            EXPECT_EQ(curved, c.curve != vb::Ease::Unset);
            if (curved) {
                // Two functions cannot be compared directly, so the curve is recognised by its
                // value at 0.3, taken off the middle and the ends where different easings can
                // agree.
                EXPECT_NEAR(p->fade().curve(0.3f), vb::Easing::Evaluate(c.curve, 0.3f), 1e-6f);
            }
        }
        // A kept speed must still be the 0.37 given before the call; otherwise the row's own
        // number applies.
        EXPECT_NEAR(p->speed(), c.speed == kKept ? 0.37f : c.speed, 1e-6f);
    }
}

TEST_F(RigClipsTest, TuckPlaysTheSliceLandingWithinTheSwitchDistance) {
    EquipAndReset();
    struct Row {
        float distance;
        const char* clip;
        float fade;
    };
    PlayerConfig* pc = ConfigFinder::Instance()->PlayerConfig();
    // The limit belongs to the slice landing: at exactly the switch distance it plays, and 0.01
    // further the flip does. Each clip also has its own configured fade time.
    for (Row row : {Row{pc->TuckSliceSwitchDistance, "SliceLand", pc->TuckSliceSwitchTransitionTime},
                    Row{pc->TuckSliceSwitchDistance + 0.01f, "Flip", pc->TuckAnimationSpeed}}) {
        SCOPED_TRACE(row.distance);
        // Back to idle between the rows, so the tuck has to start its clip from another pose each
        // time.
        rig->ResetToIdlePose();
        vb::Engine::Step();
        character->SetDistanceToLandingSpotFlat(row.distance);
        rig->PlayTuckAnimation();
        vb::ClipPlayback* p = rig->ClipPlayer()->current(0);
        EXPECT_EQ(p->clip()->name(), row.clip);
        EXPECT_NEAR(p->fade().duration, row.fade, 1e-5f);
    }
}

// Without the model's own clip the configured one plays; the drop falls back to the released pose.
TEST_F(RigClipsTest, MissingModelClipsFallBackToTheConfiguredOnes) {
    EquipAndReset();
    PlayerConfig* pc = ConfigFinder::Instance()->PlayerConfig();
    // The config comes from a shared instance, so the three names changed here are kept and put
    // back at the end.
    const std::string savedLean = pc->LeaningClip, savedReleased = pc->ReleasedClip, savedGrab = pc->GrabbedHoopClip;
    pc->LeaningClip = "Crouch";
    pc->ReleasedClip = "Landing";
    pc->GrabbedHoopClip = "Celebrate";
    struct Row {
        const char* role;
        std::function<void(HumanoidOutfit&)> call;
        const char* clip;
    };
    // The drop from the hoop expects the landing clip because that is what the released name was
    // just changed to; it takes no configured name of its own from the ones set here.
    const std::vector<Row> rows = {
        {"leaningClip", [](HumanoidOutfit& r) { r.PlayLeaningAnimation(); }, "Crouch"},
        {"releasedClip", [](HumanoidOutfit& r) { r.PlayJumpAnimation(); }, "Landing"},
        {"dropFromHoopClip", [](HumanoidOutfit& r) { r.PlayDropFromHoopAnimation(); }, "Landing"},
        {"grabbedHoopClip", [](HumanoidOutfit& r) { r.PlayGrabbedHoopClip(); }, "Celebrate"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.role);
        rig->ResetToIdlePose();
        // An empty name takes the model's own clip away for that role, which leaves the configured
        // one to be played.
        rig->SetClip(row.role, "");
        row.call(*rig);
        EXPECT_EQ(rig->ClipPlayer()->current(0)->clip()->name(), row.clip);
    }
    pc->LeaningClip = savedLean;
    pc->ReleasedClip = savedReleased;
    pc->GrabbedHoopClip = savedGrab;
}

TEST_F(RigClipsTest, PostTrampolineFadesTheLowerBodyLayerOutWhenItEnds) {
    EquipAndReset();
    rig->PlayPostTrampoline();
    vb::ClipPlayer* player = rig->ClipPlayer();
    vb::ClipPlayback* p = player->current(1);
    ASSERT_NE(p, nullptr);
    // The clip's full length at normal speed, needed further down to work out how long it should
    // run when slowed.
    const float length = p->length();
    ASSERT_GT(length, 0);
    vb::Engine::StepFrames(10);
    EXPECT_EQ(player->GetLayerWeight(1), 1) << "the layer is shown while the clip plays";
    int frames = 0;
    // The cap of 600 frames, 10 s, ends the wait if the clip never completes a pass; the check
    // after the loop then fails.
    while (p->passes() == 0 && frames < 600) {
        vb::Engine::Step();
        ++frames;
    }
    ASSERT_EQ(p->passes(), 1);
    // The 10 frames stepped before the loop belong to the running time. At speed 0.6 a clip of 1.2
    // s would last 2 s, 120 frames; two frames either way are allowed.
    EXPECT_NEAR((frames + 10) / 60.0f, length / 0.6f, 2.0f / 60.0f) << "played at 0.6";
    // Fifteen frames are 0.25 s, half of the fade, so the weight must lie somewhere in the middle.
    vb::Engine::StepFrames(15);
    EXPECT_GT(player->GetLayerWeight(1), 0.2f);
    EXPECT_LT(player->GetLayerWeight(1), 0.8f);
    // Now 32 frames have passed since the clip ended, just over the 30 of the fade, so the weight
    // must be exactly 0 and the lower body belongs to the base layer again.
    vb::Engine::StepFrames(17);
    EXPECT_EQ(player->GetLayerWeight(1), 0) << "faded out over 0.5 s";
}

}  // namespace
}  // namespace Pellow::test
