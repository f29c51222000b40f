#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class ClockTest : public EngineFixture {};

// The frames (counted from a restart of the physics steps) on which a step falls, over a second of
// 60 Hz frames with 50 Hz steps.
std::vector<int> StepFramesAfterRestart(int framesBefore) {
    Engine::Reset();
    for (int i = 0; i < framesBefore; ++i) Engine::Step(1.0f / 60.0f);
    Time::RestartFixedSteps();
    std::vector<int> frames;
    for (int f = 0; f < 60; ++f) {
        double before = Time::fixedTime();
        Engine::Step(1.0f / 60.0f);
        if (Time::fixedTime() != before) frames.push_back(f);
        EXPECT_LE(Time::exactTime() - Time::fixedTime(), Time::fixedDeltaTime() + 1e-6) << "fixed time keeps up";
    }
    return frames;
}

// Whatever part of a step earlier frames left over, the steps after a restart fall on the same frames.
TEST_F(ClockTest, StepsRestartedFallOnTheSameFramesWhateverCameBefore) {
    const std::vector<int> first = StepFramesAfterRestart(0);
    EXPECT_EQ(first.size(), 50u);
    for (int before : {1, 2, 3, 4, 5, 7, 1000}) EXPECT_EQ(StepFramesAfterRestart(before), first) << before << " frames before";
}

// A time measured from the exact clock is the same to the bit after minutes of play as at once; the
// float clock loses bits as it runs on (so a gate at a whole number of frames flips with history).
TEST_F(ClockTest, ExactTimesSinceDoNotDependOnHowLongTheGameHasRun) {
    auto nineFramesAfter = [](int framesBefore, bool exact) {
        Engine::Reset();
        for (int i = 0; i < framesBefore; ++i) Engine::Step(1.0f / 60.0f);
        double start = exact ? Time::exactTime() : Time::time();
        for (int i = 0; i < 9; ++i) Engine::Step(1.0f / 60.0f);
        return exact ? static_cast<float>(Time::exactTime() - start) : Time::time() - static_cast<float>(start);
    };
    const float fresh = nineFramesAfter(0, true);
    for (int before : {60, 3600, 60 * 60 * 20}) EXPECT_EQ(nineFramesAfter(before, true), fresh) << before;
    bool floatDiffers = false;
    for (int before : {60, 3600, 60 * 60 * 20}) floatDiffers |= nineFramesAfter(before, false) != nineFramesAfter(0, false);
    EXPECT_TRUE(floatDiffers) << "the float clock is what this guards against";
}

}  // namespace
}  // namespace vb::test
