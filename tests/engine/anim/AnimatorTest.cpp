/*
 * Plays clips on a small bone rig, moves time on by explicit steps and compares the resulting bone
 * angles, weights and playheads with values worked out by hand. Most tests call Evaluate
 * themselves, so the elapsed time is the step count times the step size; the state test goes
 * through the engine loop instead. Clips are mostly built in code with one or two keys, which
 * keeps the expected pose a simple fraction or blend. The last tests compare a rewound animator
 * with a newly built one that took the same steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestRig.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// Holds one rig per test and builds it in SetUp, because the member itself is constructed before
// the engine reset.
class AnimatorTest : public EngineFixture {
protected:
    // Rounds to whole steps rather than truncating, so a quotient a hair under a whole number does
    // not lose a step. Time that is not a multiple of dt is therefore not met exactly.
    void Run(float seconds, float dt = 0.05f) {
        int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i) rig.animator->Evaluate(dt);
    }
    void SetUp() override {
        // The base set-up has to come first: objects built before it would belong to the engine
        // state that it resets.
        EngineFixture::SetUp();
        rig.Build();
    }
    AnimTestRig rig{AnimTestRig::kDeferred};
};

TEST_F(AnimatorTest, SamplesClipsByWrapModeAndSpeed) {
    struct Case {
        const char* name;
        WrapMode wrap;
        float speed;
        float startTime;
        float elapsed;
        float expectedDegrees;
    };
    // The clip turns 90 degrees in 1 s, so the angle is 90 times the wrapped playhead. Double
    // speed for 0.75 s gives 1.5, which loops to 0.5 and 45 degrees; speed 0 stays at 0.4, which
    // is 36 degrees.
    const Case cases[] = {
        {"clamp halfway", WrapMode::Clamp, 1, 0, 0.5f, 45},
        {"clamp past the end holds the last key", WrapMode::Clamp, 1, 0, 1.5f, 90},
        {"loop wraps", WrapMode::Loop, 1, 0, 1.25f, 22.5f},
        {"double speed loop", WrapMode::Loop, 2, 0, 0.75f, 45},
        {"half speed", WrapMode::Clamp, 0.5f, 0, 1.0f, 45},
        {"speed 0 holds the pose it was at", WrapMode::Loop, 0, 0.4f, 2.0f, 36},
    };
    for (const Case& c : cases) {
        auto clip = TurnClip(c.name, "Arm", 0, 90, 1, c.wrap);
        // The zero fade gives the new clip the whole pose at once, so the previous case's clip on
        // the same animator adds nothing to the angle measured.
        ClipPlayback* p = rig.animator->PlayClip(clip, 0);
        ASSERT_NE(p, nullptr);
        p->SetSpeed(c.speed);
        // The start time is set after PlayClip, on the playback it returns; the playhead belongs
        // to the playback and not to the clip.
        p->SetTime(c.startTime);
        Run(c.elapsed);
        EXPECT_NEAR(TurnZ(rig.arm), c.expectedDegrees, 0.05f) << c.name;
    }
}

TEST_F(AnimatorTest, EventsAndEndActionsFireOncePerPass) {
    struct Case {
        const char* name;
        WrapMode wrap;
        float speed;
        int mid, start, ends;
    };
    // The run stops between 2.5 s and 3 s. A looping clip has then passed Mid at 0.5, 1.5 and 2.5,
    // Start at 0, 1 and 2, and its end at 1 and 2. At speed 0 even the Start event does not fire,
    // although the playhead rests on its time.
    const Case cases[] = {
        {"looping: every pass", WrapMode::Loop, 1, 3, 3, 2},
        {"clamped: one pass", WrapMode::Clamp, 1, 1, 1, 1},
        {"held: none", WrapMode::Loop, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto clip = TurnClip(c.name, "Arm", 0, 90, 1, c.wrap);
        clip->AddEvent(0.5f, "Mid");
        clip->AddEvent(0.0f, "Start");
        int mid = 0, start = 0, ends = 0;
        int a = rig.animator->AddEventListener("Mid", [&](const AnimationEvent&) { ++mid; });
        int b = rig.animator->AddEventListener("Start", [&](const AnimationEvent&) { ++start; });
        ClipPlayback* p = rig.animator->PlayClip(clip, 0);
        p->SetSpeed(c.speed);
        p->SetEndAction([&] { ++ends; });
        Run(2.55f, 0.1f);
        EXPECT_EQ(mid, c.mid) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(ends, c.ends) << c.name;
        // The listeners hold references to this iteration's counters and listen for the same event
        // names as the next case, so they must go before the counters do.
        rig.animator->RemoveEventListener(a);
        rig.animator->RemoveEventListener(b);
    }
}

TEST_F(AnimatorTest, CrossFadeWeightsFollowTheFadeMode) {
    // Halfway through a 1 s fade from A to B, the fade turns back to A: at a fixed speed the remaining
    // quarter of weight takes a quarter second; a fixed-duration fade takes the whole second again.
    struct Case {
        FadeMode mode;
        float weightAfterEighth;
        float weightAfterQuarter;
    };
    // When A is played again it has weight 0.75. At fixed speed it gains 1 per second: 0.75 +
    // 0.125 = 0.875, then 1. With fixed duration the missing 0.25 is spread over the full second:
    // 0.75 + 0.25 * 0.125 = 0.78125, then 0.8125.
    const Case cases[] = {{FadeMode::FixedSpeed, 0.875f, 1.0f}, {FadeMode::FixedDuration, 0.78125f, 0.8125f}};
    for (const Case& c : cases) {
        // A new rig for each case keeps the weights left by one fade mode out of the next.
        AnimTestRig r;
        // A length of 0 makes a single-key clip with a constant pose, so the arm's angle depends
        // on the weights alone: 0.25 * 90 = 22.5 degrees.
        auto a = TurnClip("A", "Arm", 0, 0, 0);
        auto b = TurnClip("B", "Arm", 90, 90, 0);
        r.animator->PlayClip(a, 0);
        r.animator->PlayClip(b, 1.0f, 0, c.mode);
        for (int i = 0; i < 5; ++i) r.animator->Evaluate(0.05f);
        ClipPlayback* pa = r.animator->layer(0)->Find(a.get());
        ClipPlayback* pb = r.animator->layer(0)->Find(b.get());
        EXPECT_NEAR(pb->weight(), 0.25f, 1e-4f);
        EXPECT_NEAR(pa->weight(), 0.75f, 1e-4f);
        EXPECT_NEAR(TurnZ(r.arm), 22.5f, 0.05f) << "the pose is the weighted blend";
        // The fade back begins while B is still fading in, and this is where the two modes part.
        // The steps are halved from here so that the weight can be read at 0.125 s as well as at
        // 0.25 s.
        r.animator->PlayClip(a, 1.0f, 0, c.mode);
        for (int i = 0; i < 5; ++i) r.animator->Evaluate(0.025f);
        EXPECT_NEAR(pa->weight(), c.weightAfterEighth, 1e-4f);
        for (int i = 0; i < 5; ++i) r.animator->Evaluate(0.025f);
        EXPECT_NEAR(pa->weight(), c.weightAfterQuarter, 1e-4f);
        EXPECT_NEAR(pa->weight() + pb->weight(), 1.0f, 1e-4f);
    }
}

TEST_F(AnimatorTest, WeightCurveShapesTheFadeEvenWhenAskedEveryFrame) {
    auto a = TurnClip("A", "Arm", 0, 0, 0);
    auto b = TurnClip("B", "Arm", 90, 90, 0);
    auto* player = rig.root->AddComponent<ClipPlayer>();
    player->Play(a);
    auto square = [](float t) { return t * t; };
    // Ten steps of 0.05 s bring the 1 s fade to its middle, where the curve gives 0.5 * 0.5 =
    // 0.25. That comes out only if asking again for the clip that is fading in lets its fade run
    // on instead of restarting it.
    for (int i = 0; i < 10; ++i) {
        player->Play(b, 1.0f, 0, square);
        rig.animator->Evaluate(0.05f);
    }
    EXPECT_NEAR(player->GetWeight(b.get()), 0.25f, 1e-4f);
    EXPECT_NEAR(player->GetWeight(a.get()), 0.75f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying(b.get()));
    EXPECT_EQ(player->current()->clip(), b);
}

TEST_F(AnimatorTest, PlayingWhatPlaysGoesOnAndAFadedOutClipStartsOver) {
    auto move = TurnClip("Move", "Arm", 0, 90, 1);
    auto other = TurnClip("Other", "Arm", 0, 0, 0);
    auto* player = rig.root->AddComponent<ClipPlayer>();
    // Play is called before every step, as a game would each frame. The playhead still reaches 10
    // * 0.05 = 0.5 s, because a clip that is already playing is not rewound.
    for (int i = 0; i < 10; ++i) {
        player->Play(move, 0.3f);
        rig.animator->Evaluate(0.05f);
    }
    EXPECT_NEAR(player->GetPlayback(move.get())->time(), 0.5f, 1e-4f);
    player->GetPlayback(move.get())->SetSpeed(0.5f);
    // With no fade the other clip takes over at once, so after one step the first clip no longer
    // counts as playing and its next Play begins at time 0.
    player->Play(other, 0);
    rig.animator->Evaluate(0.05f);
    EXPECT_FALSE(player->IsPlaying(move.get()));
    ClipPlayback* again = player->Play(move, 0);
    EXPECT_FLOAT_EQ(again->time(), 0.0f);
    EXPECT_FLOAT_EQ(again->speed(), 0.5f) << "a clip's speed is kept between plays";
}

TEST_F(AnimatorTest, OverrideLayerMovesOnlyItsMaskedBonesByItsWeight) {
    auto base = std::make_shared<AnimationClip>("Base");
    base->Track("Arm").AddRotationKey(0, Quaternion::Euler(0, 0, 60));
    base->Track("Hand").AddRotationKey(0, Quaternion::Euler(0, 0, 60));
    base->RecalculateLength();
    // Keys both bones on purpose: the arm's -60 must be dropped by the mask, while the hand's must
    // win over the base layer's 60.
    auto over = std::make_shared<AnimationClip>("Over");
    over->Track("Arm").AddRotationKey(0, Quaternion::Euler(0, 0, -60));
    over->Track("Hand").AddRotationKey(0, Quaternion::Euler(0, 0, -60));
    over->RecalculateLength();
    auto* player = rig.root->AddComponent<ClipPlayer>();
    player->SetLayerMask(1, {"Hand"});
    player->Play(base, 0, 0);
    player->Play(over, 0, 1);
    rig.animator->Evaluate(0.02f);
    EXPECT_NEAR(TurnZ(rig.arm), 60, 0.05f) << "outside the mask";
    EXPECT_NEAR(TurnZ(rig.hand), -60, 0.05f);
    // Layer 1 falls from 1 to 0 in 0.5 s. After 0.25 s its weight is 0.5 and the hand is midway
    // between 60 and -60, at 0 degrees; after the other 0.25 s the base pose is left.
    player->FadeLayer(1, 0, 0.5f);
    for (int i = 0; i < 5; ++i) rig.animator->Evaluate(0.05f);
    EXPECT_NEAR(player->GetLayerWeight(1), 0.5f, 1e-4f);
    EXPECT_NEAR(TurnZ(rig.hand), 0, 0.05f);
    for (int i = 0; i < 5; ++i) rig.animator->Evaluate(0.05f);
    EXPECT_NEAR(TurnZ(rig.hand), 60, 0.05f) << "faded out, the base layer shows again";
}

// A bone first keyed by a later clip still rests where the skeleton stood before any clip ran, not
// where something else (a ragdoll mapping its pose back) happened to leave it when that clip came.
TEST_F(AnimatorTest, BonesReturnToTheSkeletonsRestPoseNotToWhereTheyWereWhenFirstKeyed) {
    auto armOnly = std::make_shared<AnimationClip>("ArmOnly");
    armOnly->Track("Arm").AddRotationKey(0, Quaternion::Euler(0, 0, 30));
    armOnly->RecalculateLength();
    auto both = std::make_shared<AnimationClip>("Both");
    both->Track("Arm").AddRotationKey(0, Quaternion::Euler(0, 0, 30));
    both->Track("Hand").AddRotationKey(0, Quaternion::Euler(0, 0, 45));
    both->RecalculateLength();
    // Measured before any clip has run, since this is the pose the hand must come back to.
    const float handAtRest = TurnZ(rig.hand);
    auto* player = rig.root->AddComponent<ClipPlayer>();
    player->Play(armOnly, 0, 0);
    rig.animator->Evaluate(0.02f);
    rig.hand->SetLocalRotation(Quaternion::Euler(0, 0, -70));  // posed from outside the animator
    // This is the first clip to key the hand, and it starts while the hand is at -70, so a rest
    // pose recorded at this moment would be the wrong one.
    player->Play(both, 0, 0);
    rig.animator->Evaluate(0.02f);
    EXPECT_NEAR(TurnZ(rig.hand), 45, 0.05f);
    player->Play(armOnly, 0.2f, 0);
    // Runs longer than the 0.2 s fade, so the clip that keys the hand has no weight left when the
    // angle is read.
    Run(0.5f);
    EXPECT_NEAR(TurnZ(rig.hand), handAtRest, 0.05f) << "the hand goes back to rest, not to -70";
    EXPECT_NEAR(TurnZ(rig.arm), 30, 0.05f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOrGoesToTheHandler) {
    // The motion is 1 unit along +Z and 30 degrees of yaw per second. A step of 0.1 s should thus
    // give 0.1 units and 3 degrees, with the movement turned into the object's own heading.
    auto walk = std::make_shared<AnimationClip>("Walk");
    walk->rootMotion().AddPositionKey(0, {0, 0, 0});
    walk->rootMotion().AddPositionKey(1, {0, 0, 1});
    walk->rootMotion().AddRotationKey(0, Quaternion::identity());
    walk->rootMotion().AddRotationKey(1, Quaternion::Euler(0, 30, 0));
    walk->SetWrapMode(WrapMode::Loop);
    walk->RecalculateLength();
    rig.root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    rig.animator->SetApplyRootMotion(true);
    rig.animator->PlayClip(walk, 0);
    rig.animator->Evaluate(0.1f);
    EXPECT_NEAR(rig.animator->deltaPosition().x, 0.1f, 1e-4f) << "forward of an object turned to +X";
    EXPECT_NEAR(Quaternion::Angle(rig.animator->deltaRotation(), Quaternion::identity()), 3.0f, 1e-2f);
    // Ten steps in all make one full pass, so the yaw goes from 90 to 120. The bound on x leaves
    // room for the path to bend as the object turns.
    for (int i = 0; i < 9; ++i) rig.animator->Evaluate(0.1f);
    EXPECT_NEAR(rig.root->transform()->eulerAngles().y, 120.0f, 0.05f);
    EXPECT_GT(rig.root->transform()->position().x, 0.9f);

    Vector3 start = rig.root->transform()->position();
    float handled = 0;
    rig.animator->SetRootMotionHandler([&](Animator& a) { handled += a.deltaPosition().magnitude(); });
    // The clip wraps at about this point. A wrap taken as a jump from 1 back to 0 would spoil the
    // sum, which should be five steps of 0.1.
    for (int i = 0; i < 5; ++i) rig.animator->Evaluate(0.1f);
    EXPECT_EQ(rig.root->transform()->position(), start) << "the handler took the motion over";
    EXPECT_NEAR(handled, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, StatesPlayClipsFromDataThroughTheEngineLoop) {
    // The clip loaded from data moves a bone of this name, which the rig lacks, so it is added
    // under the animator's object before the state plays.
    GameObject* bone = GameObject::Create("RightUpperArm");
    bone->transform()->SetParent(rig.root->transform(), false);
    // State name, clip name and speed: Play and CrossFade look up the first, which need not match
    // the clip.
    rig.animator->AddState({"Bump", "FistBump", 2.0f});
    ASSERT_TRUE(rig.animator->Play("Bump"));
    EXPECT_EQ(rig.animator->currentStateName(), "Bump");
    Engine::StepFrames(15, 1.0f / 60.0f);  // 0.25 s at speed 2: the punch's top key
    EXPECT_NEAR(Quaternion::Angle(bone->transform()->localRotation(), Quaternion::Euler(-160, 0, 0)), 0.0f, 0.5f);
    EXPECT_TRUE(rig.animator->IsPlaying("Bump"));

    ASSERT_TRUE(rig.animator->CrossFade("Bump", 0.5f));
    LogCapture log;
    EXPECT_FALSE(rig.animator->Play("Missing"));
    EXPECT_TRUE(log.Contains("no state named 'Missing'", LogLevel::Error));
}

TEST_F(AnimatorTest, ClipFilesReportTheFieldAtFault) {
    std::string error;
    // Two key times stand against a single rotation, and the error has to name both the file and
    // the entry in the bones list.
    Json bad = Json::parse(R"({"bones": [{"bone": "Arm", "times": [0, 1], "rotations": [[0, 0, 0]]}]})");
    EXPECT_EQ(AnimationClip::FromJson(bad, "Bad", "Bad.json", &error), nullptr);
    EXPECT_NE(error.find("Bad.json: field 'bones[0]'"), std::string::npos) << error;
    Json wrongType = Json::parse(R"({"wrapMode": "Sideways"})");
    EXPECT_EQ(AnimationClip::FromJson(wrongType, "Bad", "Bad.json", &error), nullptr);
    EXPECT_NE(error.find("wrapMode"), std::string::npos) << error;

    LogCapture log;
    EXPECT_EQ(AnimationClip::Load("NoSuchClip"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchClip.json", LogLevel::Error));
    auto idle = AnimationClip::Load("HoldingWeaponIdle");
    ASSERT_NE(idle, nullptr);
    // Compares the pointers, so a second load that parsed an equal but separate clip would fail
    // here.
    EXPECT_EQ(AnimationClip::Load("HoldingWeaponIdle"), idle) << "loaded once and shared";
    EXPECT_FLOAT_EQ(idle->length(), 0.0f);
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// An animator rewound after other clips played (one still fading out, one keying a bone the next clip
// does not) poses its skeleton to the bit as one that never played anything else.
TEST_F(AnimatorTest, ARewoundAnimatorPosesAsOneThatPlayedNothingBefore) {
    auto idle = TurnClip("Idle", "Arm", 0, 60, 2, WrapMode::Loop);
    auto flight = std::make_shared<AnimationClip>("Flight");
    flight->Track("Arm").AddRotationKey(0, Quaternion::Euler(0, 0, -40));
    flight->Track("Hand").AddRotationKey(0, Quaternion::Euler(0, 0, 25));
    flight->RecalculateLength();

    rig.animator->PlayClip(idle, 0);
    Run(0.7f);
    // Fading in for 0.2 s of 0.4 s leaves both clips with weight at the rewind. The hand has then
    // been keyed by a clip that will not play again, and the layer weight below is changed too, so
    // each of these must be undone.
    rig.animator->PlayClip(flight, 0.4f);
    Run(0.2f);
    rig.animator->layer(1)->SetWeight(0.3f);
    rig.animator->Rewind();
    rig.animator->PlayClip(idle, 0);
    Run(0.35f);

    AnimTestRig fresh;
    fresh.animator->PlayClip(idle, 0);
    // Seven steps of 0.05 s, the same ones Run(0.35f) takes. The step sizes must match because the
    // comparison has no tolerance and a different split could round differently.
    for (int i = 0; i < 7; ++i) fresh.animator->Evaluate(0.05f);

    auto bits = [](const Transform* t) {
        Quaternion q = t->localRotation();
        Vector3 p = t->localPosition();
        return std::vector<float>{q.x, q.y, q.z, q.w, p.x, p.y, p.z};
    };
    EXPECT_EQ(bits(rig.arm), bits(fresh.arm));
    EXPECT_EQ(bits(rig.hand), bits(fresh.hand));
    EXPECT_EQ(rig.animator->GetLayerWeight(1), fresh.animator->GetLayerWeight(1));
    ASSERT_NE(rig.animator->current(0), nullptr);
    EXPECT_EQ(rig.animator->current(0)->time(), fresh.animator->current(0)->time());
}

// Bones no clip keys can still be moved by others (a ragdoll's mapping pulls the shown skeleton to its
// bodies, IK bends limbs): a rewound animator puts them back at the rest pose too.
TEST_F(AnimatorTest, ARewoundAnimatorPutsBackBonesThatOthersMoved) {
    auto idle = TurnClip("Idle", "Arm", 0, 60, 2, WrapMode::Loop);
    const Vector3 handRest = rig.hand->localPosition();
    rig.animator->PlayClip(idle, 0);
    Run(0.5f);
    // The clip has no key for the hand, so playing it again would not undo this offset; putting
    // the hand back is left to Rewind.
    rig.hand->SetLocalPositionAndRotation(handRest + Vector3{0.25f, 0, 0}, Quaternion::Euler(0, 0, 35));
    rig.animator->Rewind();
    rig.animator->PlayClip(idle, 0);
    Run(0.35f);

    AnimTestRig fresh;
    fresh.animator->PlayClip(idle, 0);
    for (int i = 0; i < 7; ++i) fresh.animator->Evaluate(0.05f);
    const Quaternion a = rig.hand->localRotation(), b = fresh.hand->localRotation();
    EXPECT_EQ((std::vector<float>{a.x, a.y, a.z, a.w}), (std::vector<float>{b.x, b.y, b.z, b.w}));
    EXPECT_EQ(rig.hand->localPosition().x, fresh.hand->localPosition().x);
    EXPECT_EQ(rig.hand->localPosition().y, fresh.hand->localPosition().y);
    EXPECT_EQ(TurnZ(rig.arm), TurnZ(fresh.arm));
}

}  // namespace
}  // namespace vb::test
