#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// Records what a tweened value was when the components' callbacks ran.
class TimingProbe : public Component {
public:
    const float* value = nullptr;
    std::vector<float> inFixedUpdate, inUpdate, inLateUpdate;
    void FixedUpdate() override { inFixedUpdate.push_back(*value); }
    void Update() override { inUpdate.push_back(*value); }
    void LateUpdate() override { inLateUpdate.push_back(*value); }
};

// Frames of 1/60 s; physics steps of 1/50 s unless a test changes them.
class TweenTimingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Module<TweenManager>();
    }
    void TearDown() override {
        Time::SetFixedDeltaTime(0.02f);
        Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    float x = 0;
};

// A physics-step tween moves by the fixed step on each step only: with two steps in a frame it moves
// twice, with none it stands still, whatever the frame time.
TEST_F(TweenTimingTest, APhysicsStepTweenMovesByTheStepOnEachStep) {
    Time::SetFixedDeltaTime(0.1f);
    auto t = Tween::ToField(x, 10.0f, 1.0f);
    t->SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Engine::Step(0.05f);  // no step is due yet
    EXPECT_FLOAT_EQ(x, 0.0f);
    Engine::Step(0.05f);  // one step
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    Engine::Step(0.2f);  // two steps
    EXPECT_NEAR(x, 3.0f, 1e-4f);
    Engine::StepFrames(14, 0.05f);  // seven more steps: 1.0 s in all
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FALSE(t->IsActive());
}

// The step's tween has moved before the physics step's components look (FixedUpdate sees the value of
// the step before); a frame tween moves after Update, an after-the-frame tween after LateUpdate.
TEST_F(TweenTimingTest, EachTimingRunsAtItsPlaceInTheFrame) {
    struct Row {
        UpdateType type;
        float fixedSees, updateSees, lateSees;
    };
    // One frame of 1/60 s on a 0.6 s linear tween to 10: a tick of 1/36.
    const float tick = 10.0f / 36.0f;
    const Row rows[] = {
        {UpdateType::Normal, 0, 0, tick},
        {UpdateType::Late, 0, 0, 0},
        {UpdateType::Fixed, 0, tick, tick},
        {UpdateType::Manual, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << EnumToString(row.type));
        Engine::Reset();
        Engine::Module<TweenManager>();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        float value = 0;
        auto* probe = GameObject::Create("Probe")->AddComponent<TimingProbe>();
        probe->value = &value;
        Tween::ToField(value, 10.0f, 0.6f)->SetEase(Ease::Linear).SetUpdate(row.type);
        Engine::Step();
        ASSERT_EQ(probe->inFixedUpdate.size(), 1u);
        EXPECT_NEAR(probe->inFixedUpdate[0], row.fixedSees, 1e-4f);
        EXPECT_NEAR(probe->inUpdate[0], row.updateSees, 1e-4f);
        EXPECT_NEAR(probe->inLateUpdate[0], row.lateSees, 1e-4f);
        float afterFrame = row.type == UpdateType::Manual ? 0.0f : tick;
        EXPECT_NEAR(value, afterFrame, 1e-4f) << "after the whole frame";
    }
}

// A manual tween moves only when asked, by what it is given; the others do not move when asked.
TEST_F(TweenTimingTest, AManualTweenMovesOnlyWhenAsked) {
    float manual = 0, frame = 0;
    Tween::ToField(manual, 10.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(UpdateType::Manual);
    Tween::ToField(frame, 10.0f, 1.0f)->SetEase(Ease::Linear);
    Engine::StepFrames(30);
    EXPECT_FLOAT_EQ(manual, 0.0f);
    EXPECT_NEAR(frame, 5.0f, 1e-3f);
    Tween::ManualUpdate(0.25f, 0.25f);
    EXPECT_NEAR(manual, 2.5f, 1e-4f);
    EXPECT_NEAR(frame, 5.0f, 1e-3f) << "a frame tween ignores a manual pass";
    // Unscaled manual tweens take the second figure.
    float unscaled = 0;
    Tween::ToField(unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(UpdateType::Manual, true);
    Tween::ManualUpdate(0.1f, 0.5f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

// Slow motion shrinks the physics step with the time scale; an unscaled physics-step tween still
// keeps to real seconds.
TEST_F(TweenTimingTest, AnUnscaledPhysicsStepTweenKeepsToRealTime) {
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);  // 0.02 s of real time per step
    float scaled = 0, unscaled = 0;
    Tween::ToField(scaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Tween::ToField(unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed, true);
    Engine::StepFrames(10, 0.04f);  // 0.4 s of real time, 0.2 s of game time: 20 steps
    EXPECT_NEAR(scaled, 0.2f, 1e-3f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-3f);
}

}  // namespace
}  // namespace vb::test
