/*
 * Emission, motion, ageing and over-life looks are checked on the null backend by reading particle
 * counts and fields, not pixels. Three of the tests start from Make() and switch on just what they
 * measure; the last builds its own system to keep the component's defaults. Simulate() steps one
 * system by a given time, while Engine::StepFrames() drives it through the frame loop.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

class ParticleSystemTest : public NullRenderFixture {
protected:
    ParticleSystem* Make() {
        ParticleSystem* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = {1, 1};
        ps->startSpeed = {0, 0};
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmissionTable) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        int max;
        float seconds;
        int expected;
    } cases[] = {
        {"rate over time", 30, {}, 1000, 0.5f, 15},
        {"bursts once each", 0, {{0.0f, 5}, {0.2f, 7}}, 1000, 0.5f, 12},
        {"max particles caps", 100, {{0.0f, 50}}, 20, 0.5f, 20},
    };
    // Expected counts: 30/s x 0.5 s = 15; bursts 5 + 7 = 12; 50 + 100/s x 0.5 s would be 100, held
    // at 20.
    for (const Case& c : cases) {
        ParticleSystem* ps = Make();
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->maxParticles = c.max;
        ps->Play();
        // Steps of 0.01 s at 30/s owe 0.3 of a particle each, so the fraction must carry over
        // between steps.
        for (int i = 0; i < 50; ++i) ps->Simulate(c.seconds / 50);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndDieHeadless) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Box;
    // A box of no size puts the particle exactly at the transform, so the position checks need no
    // allowance for a random offset.
    ps->boxSize = Vector3::zero();
    ps->startSpeed = {2, 2};
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSpace::World;
    ps->transform()->SetPosition({0, 10, 0});
    ps->bursts = {{0, 1}};
    ps->Play();
    Engine::StepFrames(31);  // the burst comes on the first frame's step, then half a second more
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    float t = p.age;
    EXPECT_NEAR(p.position.z, 2 * t, 1e-3f);                 // along the box's +Z
    EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f * t * t, 0.1f);  // gravity (semi-implicit steps)
    Engine::StepFrames(40);
    EXPECT_EQ(ps->particleCount(), 0);  // a one-second life
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndSizeAndColourFollowTheLife) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 100;
    ps->sizeOverLifetime = true;
    ps->sizeAtStart = 1;
    ps->sizeAtEnd = 0;
    ps->colorOverLifetime = true;
    ps->colorGradient = Gradient(Color::white(), Color::clear());
    ps->Play();
    ps->Simulate(0.1f);
    int n = ps->particleCount();
    EXPECT_EQ(n, 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // Reaches 0.5 s in all, still short of the one-second life, so a lower count could not come
    // from ageing.
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->particleCount(), n);  // no new ones, the old ones live on
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(ps->SizeOf(p), 1 - p.age, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(p).a, 1 - p.age, 1e-4f);
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWithTheObjectAndRandomStartValuesStayBetweenTheConstants) {
    // Make() would turn playOnAwake off, the very thing under test.
    ParticleSystem* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->startSize = {0.5f, 2.0f};
    ps->startColor = {Color::red(), Color::blue()};
    Engine::StepFrames(30);
    EXPECT_TRUE(ps->isPlaying());
    ASSERT_GT(ps->particleCount(), 2);
    bool differ = false;
    for (auto& p : ps->particles()) {
        EXPECT_GE(p.startSize, 0.5f);
        EXPECT_LE(p.startSize, 2.0f);
        // Any mix of red and blue has r = 1 - k and b = k, so the sum stays 1.
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-4f);
        differ |= p.startSize != ps->particles()[0].startSize;
    }
    EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace vb::test
