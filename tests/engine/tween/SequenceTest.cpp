/*
 * Plays sequences of tweens, and punch and shake tweens, on a stepped engine and compares the
 * tweened values with hand-worked times. A test builds a timeline from tweens on local floats,
 * steps frames of 1/60 s, and reads the floats back. The sequence drives the tweens it holds, so
 * their values follow its position, loops and ease. Frame counts add up within a test, so changing
 * one step shifts the later expectations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class SequenceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Module<TweenManager>();
    }
    // The tween writes to the caller's field as frames are stepped, so the field has to outlive
    // that stepping. Linear ease keeps the expected values proportional to time.
    static std::shared_ptr<Tweener<float>> Linear(float& field, float end, float duration) {
        auto t = Tween::ToField(field, end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    auto s = Tween::NewSequence();
    s->PrependInterval(0.0f)
        .Append(Linear(a, 1, 0.5f))      // 0.0 - 0.5
        .Join(Linear(b, 1, 1.0f))        // 0.0 - 1.0
        .AppendInterval(0.5f)            // to 1.5
        .Append(Linear(c, 1, 0.5f))      // 1.5 - 2.0
        .Insert(0.25f, Linear(d, 1, 0.5f))  // 0.25 - 0.75
        .PrependInterval(0.5f);          // everything half a second later
    // Join starts b together with a, and b ends last at 1.0, so the interval runs from there to
    // 1.5 and c ends at 2.0. The prepended half second moves it all, d included, and makes 2.5.
    EXPECT_FLOAT_EQ(s->Duration(), 2.5f);
    Engine::StepFrames(30);  // 0.5
    EXPECT_EQ(a + b + c + d, 0.0f);
    Engine::StepFrames(30);  // 1.0
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    // After the shift d runs from 0.75 to 1.25, so 1.0 s is its middle, while b is halfway through
    // 0.5 to 1.5.
    EXPECT_NEAR(d, 0.5f, 1e-3f);
    EXPECT_EQ(c, 0.0f);
    Engine::StepFrames(75);  // 2.25
    EXPECT_NEAR(c, 0.5f, 1e-3f);
    Engine::StepFrames(15);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, ALaterTweenStartsFromWhereTheEarlierOneLeftTheValue) {
    float v = 0;
    auto s = Tween::NewSequence();
    s->Append(Linear(v, 10, 0.5f)).Append(Linear(v, 20, 0.5f));
    Engine::StepFrames(45);
    // Frame 45 is 0.75 s, halfway through the second tween: 10 + (20 - 10) * 0.5 = 15. Had that
    // tween read its start when it was appended, with v at 0, this would be 10.
    EXPECT_NEAR(v, 15.0f, 1e-3f);
    Engine::StepFrames(15);
    EXPECT_EQ(v, 20.0f);
}

TEST_F(SequenceTest, CallbacksFireOnceWhenReachedAndOncePerLoop) {
    std::vector<std::string> calls;
    float v = 0;
    auto s = Tween::NewSequence();
    s->AppendCallback([&] { calls.push_back("begin"); })
        .Append(Linear(v, 1, 0.5f))
        .InsertCallback(0.25f, [&] { calls.push_back("quarter"); })
        .AppendCallback([&] { calls.push_back("end"); })
        .SetLoops(2)
        .OnStepComplete([&] { calls.push_back("loop"); })
        .OnComplete([&] { calls.push_back("done"); });
    // The loop is 0.5 s or 30 frames long, since callbacks add no length. Frame 10 has passed only
    // the callback at 0, and frame 29 (0.483 s) has passed 0.25 but not the end.
    Engine::StepFrames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));
    Engine::StepFrames(19);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quarter"}));
    Engine::Step();  // the end of the first loop is the start of the second
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quarter", "end", "loop", "begin"}));
    Engine::StepFrames(10);
    EXPECT_LT(v, 0.5f) << "the second loop replays the tween from its start";
    Engine::StepFrames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "quarter", "end", "loop", "begin", "quarter", "end",
                                               "loop", "done"}));
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndTheWholeIsEased) {
    float a = 0, b = 0;
    auto s = Tween::NewSequence();
    s->Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Engine::StepFrames(60);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Engine::StepFrames(45);  // 0.75 s into the way back: at 0.25 on the timeline
    // At 0.25 on the timeline the second tween, which covers 0.5 to 1.0, is rewound to its start,
    // and the first is halfway.
    EXPECT_NEAR(b, 0.0f, 1e-3f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    Engine::StepFrames(15);
    EXPECT_EQ(a, 0.0f);

    float c = 0;
    auto eased = Tween::NewSequence();
    eased->Append(Linear(c, 1, 1.0f)).SetEase(Ease::InQuad);
    Engine::StepFrames(30);
    // The ease bends the position on the whole timeline: half the time gives 0.5 * 0.5 = 0.25,
    // where the linear tween inside has the value 0.25.
    EXPECT_NEAR(c, 0.25f, 1e-3f);
}

TEST_F(SequenceTest, ATweenInASequenceIsPlayedOnlyByIt) {
    float v = 0;
    auto inner = Linear(v, 1, 0.5f);
    auto s = Tween::NewSequence();
    s->AppendInterval(0.5f).Append(inner);
    Engine::StepFrames(30);
    EXPECT_EQ(v, 0.0f) << "the manager no longer plays it on its own";
    auto other = Tween::NewSequence();
    LogCapture capture;
    // A tween belongs to the first sequence that took it. The second append is refused with one
    // warning, and the first sequence still brings v to 1 at the end of its 1.0 s.
    other->Append(inner);
    EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 1);
    Engine::StepFrames(30);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(SequenceTest, KillingASequenceWithCompleteFinishesEveryTween) {
    float a = 0, b = 0;
    int completes = 0;
    auto s = Tween::NewSequence();
    s->Append(Linear(a, 1, 0.5f)).Append(Linear(b, 2, 0.5f)).OnComplete([&] { ++completes; });
    Engine::StepFrames(5);
    // Five frames in, the second tween has not begun, yet completing has to carry it to its end as
    // well, with a single OnComplete for the sequence.
    s->Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, PunchesReturnToTheStartAndShakesRepeatWithTheSeed) {
    GameObject* go = GameObject::Create("Ball");
    Transform* t = go->transform();
    t->SetLocalPosition(Vector3(1, 1, 1));
    auto punch = DOPunchPosition(t, Vector3(0, 2, 0), 0.5f, 10, 0.5f);
    punch->SetEase(Ease::Linear);
    float highest = 0, lowest = 0;
    for (int i = 0; i < 30; ++i) {
        Engine::Step();
        // Both extremes are measured from the start height of 1. The punch of 2 bounds the upward
        // swing, and elasticity 0.5 bounds the way back to 0.5 * 2 = 1.
        highest = std::max(highest, t->localPosition().y - 1);
        lowest = std::min(lowest, t->localPosition().y - 1);
    }
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));
    EXPECT_GT(highest, 1.5f);
    EXPECT_LE(highest, 2.0f + 1e-4f);
    EXPECT_LT(lowest, -0.5f) << "swings back past the start";
    EXPECT_GE(lowest, -1.0f - 1e-4f) << "by at most elasticity of the swing";

    auto shakeOnce = [&](uint32_t seed) {
        // Seeding directly before the shake is made gives it the same random numbers for the same
        // seed, and the reset position gives it the same start. Without both, the recorded paths
        // could not be compared.
        Random::InitState(seed);
        t->SetLocalPosition(Vector3::zero());
        std::vector<Vector3> path;
        auto shake = DOShakePosition(t, 0.5f, Vector3(1, 0.5f, 0), 10, 90, true);
        for (int i = 0; i < 30; ++i) {
            Engine::Step();
            path.push_back(t->localPosition());
            EXPECT_LE(std::fabs(path.back().x), 1.0f + 1e-4f);
            EXPECT_LE(std::fabs(path.back().y), 0.5f + 1e-4f);
            EXPECT_EQ(path.back().z, 0.0f);
        }
        return path;
    };
    // The three runs follow one another, each stepping its 30 frames (0.5 s) to the end, so no two
    // shakes move the transform at once.
    auto first = shakeOnce(7), again = shakeOnce(7), other = shakeOnce(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(first.back(), Vector3::zero());
}

TEST_F(SequenceTest, RotationPunchesAndShakesEndOnTheStartRotation) {
    Transform* t = GameObject::Create("Hoop")->transform();
    Quaternion start = Quaternion::Euler(0, 30, 0);
    t->SetLocalRotation(start);
    DOPunchRotation(t, Vector3(0, 0, 20), 0.5f);
    Engine::StepFrames(5);
    EXPECT_GT(Quaternion::Angle(t->localRotation(), start), 1.0f);
    Engine::StepFrames(25);
    EXPECT_TRUE(t->localRotation() == start);
    // The punch has ended by now (5 + 25 frames are its 0.5 s), so the shake begins from the start
    // rotation.
    DOShakeRotation(t, 0.5f, Vector3(0, 0, 15));
    Engine::StepFrames(30);
    EXPECT_TRUE(t->localRotation() == start);
}

}  // namespace
}  // namespace vb::test
