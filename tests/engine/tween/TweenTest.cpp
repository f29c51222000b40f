/*
 * Tests single tweens on plain fields and on transforms: timing, loops, callbacks, killing,
 * playback controls, and blending of rotations and colours. A test creates a tween, chains its
 * settings, steps the engine by frames, and then reads the field or transform the tween wrote to.
 * The shared pointer from creation stays usable after the tween has ended, so tests can still ask
 * it for its state. Values midway are compared with a tolerance, while end values are mostly
 * expected to be exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// Frames are 1/60 s; a 0.5 s tween takes 30 of them.
class TweenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Module<TweenManager>();
    }
    // A common target for the tweens. The test framework builds a new fixture for each test, so it
    // is back at 0 every time.
    float x = 0;
};

TEST_F(TweenTest, AFloatReachesItsEndValueExactlyAtTheEnd) {
    auto t = Tween::ToField(x, 10.0f, 0.5f);
    t->SetEase(Ease::Linear);
    Engine::StepFrames(15);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    EXPECT_TRUE(t->IsPlaying());
    Engine::StepFrames(14);
    EXPECT_LT(x, 10.0f);
    Engine::Step();
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t->IsActive()) << "killed on completion";
    // One frame past the end shows that a finished tween no longer writes to its field.
    Engine::Step();
    EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    Tween::ToField(x, 1.0f, 1.0f);
    Engine::StepFrames(30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75; a linear default would give 0.5.
    EXPECT_NEAR(x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, DelayTimeScaleAndUnscaledTime) {
    float scaled = 0, unscaled = 0, delayed = 0;
    Tween::ToField(scaled, 1.0f, 1.0f)->SetEase(Ease::Linear);
    Tween::ToField(unscaled, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(true);
    // The delay runs in game time too: at half speed its 0.25 s take 30 frames instead of 15.
    // After 60 frames, 0.5 s of game time have passed, which leaves 0.25 s of play.
    Tween::ToField(delayed, 1.0f, 1.0f)->SetEase(Ease::Linear).SetDelay(0.25f);
    Time::SetTimeScale(0.5f);
    Engine::StepFrames(30);  // 0.5 s real, 0.25 s game
    EXPECT_NEAR(scaled, 0.25f, 1e-3f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    EXPECT_EQ(delayed, 0.0f) << "still in its delay";
    Engine::StepFrames(30);
    EXPECT_NEAR(delayed, 0.25f, 1e-3f) << "the frame that ends the delay plays what is left of it";
}

// Each case: loops and type, then where a 0..10 linear tween of 1 s stands at given times.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // Frames are counted from the start of the case, not from the sample before, and must ascend
    // because the test steps the difference.
    std::vector<std::pair<int, float>> framesAndValues;
    int stepCompletes;  // after the last sample
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    // At frame 75, 1.25 s in, the second loop is a quarter done: restart gives 2.5 and yoyo 10 -
    // 2.5 = 7.5. Incremental adds 10 per loop, so frame 90 gives 10 + 5 = 15. The endless yoyo has
    // made ten passes by frame 600; the tenth runs backwards and ends at 0.
    const LoopCase cases[] = {
        {"restart", 3, LoopType::Restart, {{30, 5}, {75, 2.5f}, {180, 10}}, 3},
        {"yoyo", 2, LoopType::Yoyo, {{30, 5}, {75, 7.5f}, {120, 0}}, 2},
        {"incremental", 3, LoopType::Incremental, {{30, 5}, {90, 15}, {150, 25}, {180, 30}}, 3},
        {"endless yoyo", -1, LoopType::Yoyo, {{150, 5}, {600, 0}}, 10},
    };
    for (const auto& c : cases) {
        // Resets the engine between cases, as the tweens refer to v and steps, which last for one
        // pass of this loop.
        Engine::Reset();
        float v = 0;
        int steps = 0;
        Tween::ToField(v, 10.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        int frame = 0;
        for (auto [at, expected] : c.framesAndValues) {
            Engine::StepFrames(at - frame);
            frame = at;
            EXPECT_NEAR(v, expected, 2e-3f) << c.name << " at frame " << at;
        }
        EXPECT_EQ(steps, c.stepCompletes) << c.name;
    }
}

TEST_F(TweenTest, CallbacksRunOnceEachInOrder) {
    std::vector<std::string> calls;
    int updates = 0;
    Tween::ToField(x, 1.0f, 0.1f)
        ->SetLoops(2)
        .SetDelay(0.05f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // Two frames are 0.033 s, short of the 0.05 s delay.
    Engine::StepFrames(2);
    EXPECT_TRUE(calls.empty()) << "OnStart waits for the delay";
    Engine::StepFrames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    // Two loops of 0.1 s are 12 frames of play. One frame either way is allowed, because summed
    // frame times may land just before or after a boundary.
    EXPECT_GE(updates, 11);
    EXPECT_LE(updates, 13);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletes) {
    int completes = 0, kills = 0;
    auto t = Tween::ToField(x, 4.0f, 1.0f);
    t->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Engine::StepFrames(5);
    t->Kill(true);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // The tween is already dead, so neither a second completing kill nor Restart may move x or run
    // a callback again.
    t->Kill(true);
    t->Restart();
    Engine::StepFrames(5);
    EXPECT_EQ(x, 4.0f) << "a killed tween ignores controls";
    EXPECT_EQ(completes, 1);

    float y = 0;
    auto plain = Tween::ToField(y, 4.0f, 1.0f);
    plain->OnComplete([&] { ++completes; });
    Engine::StepFrames(5);
    float at = y;
    // A plain kill leaves the value where it stands and skips OnComplete, so the count stays at 1
    // from the first tween.
    plain->Kill();
    Engine::StepFrames(5);
    EXPECT_EQ(y, at);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillAndIsTweeningByIdAndTarget) {
    float a = 0, b = 0, c = 0;
    // Serves as a target through its address; its value is not used.
    int key = 0;
    Tween::ToField(a, 1.0f, 1.0f)->SetId("fade");
    Tween::ToField(b, 1.0f, 1.0f)->SetId("fade").SetTarget(&key);
    Tween::ToField(c, 1.0f, 1.0f)->SetTarget(&key);
    EXPECT_TRUE(Tween::IsTweening("fade"));
    EXPECT_TRUE(Tween::IsTweening(&key));
    EXPECT_FALSE(Tween::IsTweening("other"));
    EXPECT_EQ(Tween::Kill("fade"), 2);
    EXPECT_FALSE(Tween::IsTweening("fade"));
    EXPECT_TRUE(Tween::IsTweening(&key));
    // Two tweens were given this target, but b already died with the "fade" id, so the count is 1.
    // Completing puts c at its end although no frame has been stepped.
    EXPECT_EQ(Tween::Kill(&key, true), 1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(Tween::KillAll(), 0);
    EXPECT_EQ(Engine::Module<TweenManager>().activeCount(), 0);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectDiesSilently) {
    GameObject* go = GameObject::Create("Ball");
    int callbacks = 0;
    auto t = DOMove(go->transform(), Vector3(0, 5, 0), 1.0f);
    t->OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Engine::Step();
    // The first frame has already counted an OnUpdate, so the count is cleared to catch only calls
    // made from the destruction onwards.
    callbacks = 0;
    EXPECT_TRUE(Tween::IsTweening(go->transform()));
    DestroyImmediate(go);
    EXPECT_EQ(Engine::Module<TweenManager>().activeCount(), 0);
    // 70 frames are more than the tween's 60, so a survivor would have completed and been counted.
    // OnKill stays silent here as well, unlike after a call to Kill.
    Engine::StepFrames(70);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
    float a = 0, b = 0, c = 0;
    std::shared_ptr<Tweener<float>> victim = Tween::ToField(b, 1.0f, 1.0f);
    std::shared_ptr<Tweener<float>> spawned;
    auto killer = Tween::ToField(a, 1.0f, 1.0f);
    killer->OnUpdate([&] {
        victim->Kill();
        // OnUpdate runs on each frame the killer plays, so without this check a new tween on c
        // would be made every time.
        if (!spawned) spawned = Tween::ToField(c, 1.0f, 0.5f);
    });
    // The killer runs after the victim this frame; the victim has moved once and then stops.
    Engine::Step();
    float bAfterFirst = b;
    EXPECT_GT(bAfterFirst, 0.0f);
    EXPECT_EQ(c, 0.0f) << "a tween made during the update starts with the next frame";
    Engine::StepFrames(5);
    EXPECT_EQ(b, bAfterFirst);
    EXPECT_GT(c, 0.0f);
    // The lambda refers to the local pointer instead of copying it, so the tween does not own
    // itself through its own callback.
    killer->OnUpdate([&] { killer->Kill(); });  // kills itself from its own callback
    Engine::Step();
    EXPECT_FALSE(killer->IsActive());
}

TEST_F(TweenTest, PausePlayRestartAndGoto) {
    auto t = Tween::ToField(x, 10.0f, 1.0f);
    // With auto-kill on, completion would kill the tween, and the Restart further down would be
    // ignored.
    t->SetEase(Ease::Linear).SetAutoKill(false);
    Engine::StepFrames(30);
    t->Pause();
    Engine::StepFrames(30);
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    Engine::StepFrames(30);
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive()) << "auto-kill is off";
    t->Restart();
    EXPECT_EQ(x, 0.0f);
    Engine::StepFrames(6);
    EXPECT_NEAR(x, 1.0f, 1e-3f);
    t->Goto(0.75f);
    // Goto writes the value at once, with no frame stepped: 0.75 s of a 1 s tween to 10 is 7.5.
    EXPECT_NEAR(x, 7.5f, 1e-3f);
    EXPECT_NEAR(t->Elapsed(), 0.75f, 1e-5f);
    Engine::StepFrames(3);
    EXPECT_NEAR(x, 7.5f, 1e-3f) << "Goto pauses";
}

TEST_F(TweenTest, FromAndRelative) {
    x = 2.0f;
    Tween::ToField(x, 10.0f, 1.0f)->From().SetEase(Ease::Linear);
    EXPECT_EQ(x, 10.0f) << "a from-tween jumps to its start at once";
    Engine::StepFrames(60);
    // A from-tween swaps the ends: it runs from the given 10 back to the 2 that x held before.
    EXPECT_EQ(x, 2.0f);

    float y = 3.0f;
    Tween::ToField(y, 4.0f, 1.0f)->SetRelative().SetEase(Ease::Linear);
    y = 5.0f;  // the start is read when the tween starts, not when it is made
    Engine::StepFrames(60);
    // 5 + 4 = 9; a start read at creation would give 3 + 4 = 7.
    EXPECT_EQ(y, 9.0f);
}

TEST_F(TweenTest, RotationsSlerpAndColoursBlend) {
    Quaternion q = Quaternion::identity();
    Tween::ToField(q, Quaternion::Euler(0, 90, 0), 1.0f)->SetEase(Ease::Linear);
    Color color = Color::black();
    Tween::ToField(color, Color::white(), 1.0f)->SetEase(Ease::Linear);
    Engine::StepFrames(30);
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 0.05f);
    // The length must stay 1 midway. Blending the components alone would shrink it to cos(22.5
    // degrees), about 0.92, halfway through a 90 degree turn.
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    EXPECT_NEAR(color.r, 0.5f, 1e-3f);
    Engine::StepFrames(30);
    EXPECT_TRUE(q == Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(color, Color::white());
}

TEST_F(TweenTest, TransformShortcutsMoveRotateAndScale) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    // The parent turns first each frame, so the child's world move lands where it was sent.
    DOLocalRotate(parent->transform(), Quaternion::Euler(0, 90, 0), 0.5f);
    // This is a world position under a turning parent. If the move were created before the
    // rotation, the parent's last turn would carry the child away from the target again.
    DOMove(child->transform(), Vector3(0, 2, 0), 0.5f);
    DOScale(child->transform(), 3.0f, 0.5f);
    Engine::StepFrames(30);
    EXPECT_EQ(child->transform()->position(), Vector3(0, 2, 0));
    EXPECT_EQ(child->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_TRUE(parent->transform()->localRotation() == Quaternion::Euler(0, 90, 0));
    // Local space this time: the parent stays at (10, 0, 0) and turned by 90 degrees, and neither
    // may affect the result.
    DOLocalMove(child->transform(), Vector3(1, 0, 0), 0.5f);
    Engine::StepFrames(30);
    EXPECT_EQ(child->transform()->localPosition(), Vector3(1, 0, 0));
}

}  // namespace
}  // namespace vb::test
