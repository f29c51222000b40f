/*
 * Steps the engine and checks how ambient props move, pulse, shove and scroll over time. Most
 * props come from Props.json, loaded in SetUp, and are looked up by object name, so names and
 * values in that file must agree with the numbers here. Expected positions are worked out from the
 * game clock, with tolerances of a few frames at most. One test goes further and reaches the
 * boombox through the game object and an active level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/core/Routine.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "mechanics/Boombox.h"
#include "mechanics/PlayerStart.h"
#include "mechanics/CircuitTextureScroll.h"
#include "mechanics/RandomForce.h"
#include "mechanics/RoadTraffic.h"
#include "mechanics/SinRotate.h"
#include "mechanics/UVAnimator.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class AmbientPropsTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        // Without gravity, bodies move only by what the props do to them, which the velocity
        // checks depend on.
        vb::Physics::SetGravity({0, 0, 0});
        LoadFixture("Props.json");
    }
};

// Cars run the lane through the traffic object along its forward (world x here), front to back, at
// their own heights; the first at once, each later one 1.2 to 1.5 intervals after the one before.
TEST_F(AmbientPropsTest, TrafficRunsTheLaneAtTheCarsOwnHeights) {
    auto* traffic = Find("Traffic")->GetComponent<RoadTraffic>();
    vb::Engine::Step();
    // The delays are read after the first step, when the traffic object has set its cars up.
    const auto& delays = traffic->StartDelays();
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_EQ(delays[0], 0.0f);
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Dividing by i gives the mean gap up to that car, which lies in the same range as a
        // single gap. With an interval of 2 s that is 2.4 to 3.0 s: delays of 0, 2.5 and 5.4 give
        // means of 2.5 and 2.7.
        float step = delays[i] / static_cast<float>(i);
        EXPECT_GE(step, 1.2f * 2.0f - 1e-4f);
        EXPECT_LE(step, 1.5f * 2.0f + 1e-4f);
    }
    vb::GameObject* a = Find("CarA");
    vb::GameObject* b = Find("CarB");
    // The cars become children of the traffic object, so the checks below read world positions.
    EXPECT_EQ(a->transform()->parent(), traffic->transform());
    EXPECT_LT(Vector3::Distance(b->transform()->position(), {-10, 1.5f, 0}), 1e-3f) << "waits at the lane's start";
    // The lane runs from x = -10 to 10 in 4 s, or 5 units a second, so after 2 s the first car is
    // near 0. The 0.2 tolerance covers about two frames of travel.
    StepSeconds(2.0f);
    EXPECT_NEAR(a->transform()->position().x, 0.0f, 0.2f) << "half way after half the run";
    EXPECT_NEAR(a->transform()->position().z, 0.0f, 1e-3f);
    // The starting values lie on the far side of 0.5 for each extreme, so the first frame replaces
    // both.
    float highest = 0, lowest = 10;
    // Six more seconds bring the clock to about 8 s, past the end of the first car's 4 s run and
    // past the second car's latest start at 3 s.
    for (int i = 0; i < 60 * 6; ++i) {
        vb::Engine::Step();
        highest = std::max(highest, a->transform()->position().y);
        lowest = std::min(lowest, a->transform()->position().y);
        EXPECT_NEAR(b->transform()->position().y, 1.5f, 1e-4f);
    }
    EXPECT_NEAR(highest, 0.5f, 1e-4f) << "the traffic object's height never matters";
    EXPECT_NEAR(lowest, 0.5f, 1e-4f);
    EXPECT_LT(a->transform()->position().x, 10.0f + 1e-3f);
    EXPECT_GT(b->transform()->position().x, -10.0f + 0.1f) << "the second car has set off";
}

// The bob and the rock follow the sine formulas of the game time; the recorded x angle gives way.
TEST_F(AmbientPropsTest, SinRotateBobsAndRocksOnTheGameClock) {
    auto* sine = Find("Buoy")->GetComponent<SinRotate>();
    StepSeconds(0.7f);
    // The time is read after the last frame, so it is the one the component used. At t = 0.7 the
    // height would be 1 + 0.985 * 0.5, about 1.49, and the x angle 15 * sin(3.4), about -3.8
    // degrees.
    float t = vb::Time::time();
    Vector3 p = sine->transform()->localPosition();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f + std::sin(t * 2.0f) * 0.5f, 1e-4f);
    vb::Quaternion expected = vb::Quaternion::Euler(15.0f * std::sin(t * 2.0f + 2.0f), 40, 0);
    EXPECT_LT(vb::Quaternion::Angle(sine->transform()->localRotation(), expected), 1e-2f);
}

// Each enable shoves the body once: never downwards, and spinning.
TEST_F(AmbientPropsTest, RandomForceShovesOnEveryEnable) {
    vb::GameObject* go = vb::GameObject::Create("Ball");
    // The object stays inactive while the body is configured, so the first enable in the loop is
    // also the first shove.
    go->SetActive(false);
    auto* body = go->AddComponent<vb::Rigidbody>();
    body->SetMass(5);
    body->SetUseGravity(false);
    go->AddComponent<RandomForce>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        go->SetActive(true);
        vb::Engine::Step();
        Vector3 v = body->velocity();
        EXPECT_GT(v.magnitude(), 0.0f);
        EXPECT_GE(v.y, 0.0f) << "never down";
        // An acceleration changes velocity by its size times the step, whatever the mass, so the
        // mass of 5 does not enter the limit. With a step of 0.02 s the limit would be 2.
        EXPECT_LE(v.magnitude(), 100.0f * vb::Time::fixedDeltaTime() + 1e-3f) << "an acceleration over one step";
        EXPECT_GT(body->angularVelocity().magnitude(), 0.0f);
        // Both velocities are cleared so that the next round measures its own shove and not what
        // is left of this one.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        go->SetActive(false);
    }
}

// On twice starts one pulse; off stops the pulse and the particles; the same state again does nothing.
TEST_F(AmbientPropsTest, ABoomboxPulsesOnce) {
    auto* box = Find("Boombox")->GetComponent<Boombox>();
    auto* notes = Find("Notes")->GetComponent<vb::ParticleSystem>();
    EXPECT_TRUE(box->DoFadeOnJump());
    EXPECT_TRUE(box->IsBooming()) << "on when enabled with the sound on";
    EXPECT_TRUE(notes->isPlaying());
    // The box is already on, so this repeat must leave the running pulse as it is.
    box->DoBooming(true);
    StepSeconds(1.3f);
    EXPECT_TRUE(vb::Tween::IsTweening(static_cast<const void*>(box->transform()))) << "an endless loop";
    float largest = 0;
    // The scale swings up and down, so a single reading could fall anywhere. The largest value
    // over half a second shows that the pulse is visible and stays within 1.15.
    for (int i = 0; i < 30; ++i) {
        vb::Engine::Step();
        largest = std::max(largest, box->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_LE(largest, 1.15f + 1e-3f);
    box->DoBooming(false);
    EXPECT_FALSE(box->IsBooming());
    EXPECT_FALSE(notes->isPlaying());
    // Tweens are looked up by the address of the transform they act on, so this finds the pulse
    // without a handle to it.
    EXPECT_FALSE(vb::Tween::IsTweening(static_cast<const void*>(box->transform())));
    box->DoBooming(false);
    EXPECT_FALSE(box->IsBooming());
    // Switched on twice: exactly one pulse loop to kill.
    box->DoBooming(true);
    box->DoBooming(true);
    vb::Engine::Step();
    // Kill returns how many tweens it ended, so a second loop started by the repeated call would
    // show up as 2.
    EXPECT_EQ(vb::Tween::Kill(static_cast<const void*>(box->transform())), 1);
}

// The sound controller reaches the active level's boombox through the game: found by the level when it
// is activated, switched and asked whether the intro fades on the jump.
TEST_F(AmbientPropsTest, TheGameSwitchesTheActiveLevelsBoombox) {
    EXPECT_FALSE(game->HasBoombox()) << "no active level";
    auto* levels = vb::GameObject::Create("Levels")->AddComponent<LevelController>();
    vb::GameObject* root = vb::GameObject::Create("Level");
    Level* level = root->AddComponent<Level>();
    level->SetUniqueLevelKey("BOOM_01");
    vb::GameObject::Create("PlayerStart")->AddComponent<PlayerStart>()->transform()->SetParent(root->transform());
    // The box must be under the level's root before Activate runs, because that is when the level
    // looks for it.
    Find("Boombox")->transform()->SetParent(root->transform());
    level->Initiate();
    // Activate is a routine and needs frames to run; only then is the level handed to the
    // controller as the active one.
    vb::StartRoutine(levels, level->Activate());
    vb::Engine::StepFrames(2);
    levels->LoadLevelOverride(nullptr, level);
    auto* box = Find("Boombox")->GetComponent<Boombox>();
    ASSERT_EQ(level->Boombox(), box);
    EXPECT_TRUE(game->HasBoombox());
    EXPECT_TRUE(game->BoomboxFadesOnJump());
    // The box was on from the start, so off comes first: that way both calls have to change its
    // state.
    game->SetBoomboxBooming(false);
    EXPECT_FALSE(box->IsBooming());
    game->SetBoomboxBooming(true);
    EXPECT_TRUE(box->IsBooming());
}

// The blink swaps between the texture's halves every blinkSpeed seconds.
TEST_F(AmbientPropsTest, UVBlinkAlternatesHalves) {
    auto* blink = Find("Sign")->GetComponent<UVAnimator>();
    vb::Material* material = Find("Sign")->GetComponent<vb::MeshRenderer>()->material();
    vb::Engine::Step();
    // The first step already shows the second half. Each quarter second then brings one swap: 0.5,
    // 0, 0.5. Both offsets are exact in binary, so plain equality works.
    EXPECT_EQ(blink->Offset(), 0.5f);
    EXPECT_EQ(material->mainTextureOffset(), vb::Vector2(0.5f, 0));
    StepSeconds(0.25f);
    EXPECT_EQ(material->mainTextureOffset(), vb::Vector2(0, 0));
    StepSeconds(0.25f);
    EXPECT_EQ(material->mainTextureOffset(), vb::Vector2(0.5f, 0));
}

// Scrolling down wraps at -1 to 0; scrolling up never wraps.
TEST_F(AmbientPropsTest, CircuitScrollWrapsOnlyDownwards) {
    auto* scroll = Find("Circuit")->GetComponent<CircuitTextureScroll>();
    vb::Material* material = Find("Circuit")->GetComponent<vb::ParticleSystem>()->material();
    ASSERT_NE(material, nullptr);
    float lowest = 0;
    bool wrapped = false;
    float last = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        vb::Engine::Step();
        float y = material->mainTextureOffset().y;
        lowest = std::min(lowest, y);
        // Between wraps the offset only falls, so a rise of more than 0.5 in one frame can only be
        // the jump back to 0, for example from -0.99.
        if (y > last + 0.5f) wrapped = true;
        last = y;
    }
    // The bound is strict: the wrap is applied before the material is written, so -1 itself never
    // appears.
    EXPECT_GT(lowest, -1.0f);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(scroll->Offset().y, material->mainTextureOffset().y);
    vb::Material* up = Find("CircuitUp")->GetComponent<vb::ParticleSystem>()->material();
    // At 0.6 a second, the three seconds stepped give at least 1.8, well past 1. One frame adds
    // 0.01, so the tolerance allows for two frames.
    EXPECT_NEAR(up->mainTextureOffset().y, 0.6f * vb::Time::time(), 0.02f) << "past 1 and never wrapped";
    EXPECT_GT(up->mainTextureOffset().y, 1.0f);
}

}  // namespace
}  // namespace Pellow::test
