/*
 * Keeps frame time, game time and fixed physics time in one Clocks object. The engine loop calls
 * BeginFrame, then NextFixedStep until it returns false, then EndFrame; BeginFrame puts game time
 * into an accumulator and each fixed step takes one step out. While a step runs, deltaTime and
 * time read the fixed clock instead of the frame's.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace vb {

namespace {
struct Clocks {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1.0f, maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixed = false;
    // Game time not yet used up by fixed steps; what is left carries over to the next frame.
    double accumulator = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Clocks& C() {
    static Clocks c;
    return c;
}
}  // namespace

float Time::deltaTime() { return C().inFixed ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(C().inFixed ? C().fixedTime : C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::exactTime() { return C().inFixed ? C().fixedTime : C().time; }
double Time::exactUnscaledTime() { return C().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// Kept above zero, as a step of 0 would never drain the accumulator and NextFixedStep would go on
// returning true.
void Time::SetFixedDeltaTime(float step) { C().fixedDeltaTime = std::max(step, 0.0001f); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = std::max(scale, 0.0f); }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { C().maximumDeltaTime = std::max(seconds, 0.0001f); }
int64_t Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixed; }

void Time::RestartFixedSteps() {
    Clocks& c = C();
    c.accumulator = 0;
    c.fixedTime = c.time;
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - C().start).count();
}

void Time::Internal::Reset() {
    // A fresh Clocks would take the present as its start, so the old one is put back and
    // realtimeSinceStartup runs on across resets.
    auto start = C().start;
    C() = Clocks{};
    C().start = start;
}

void Time::Internal::BeginFrame(float unscaledFrameTime) {
    Clocks& c = C();
    c.unscaledDeltaTime = unscaledFrameTime;
    c.unscaledTime += unscaledFrameTime;
    // The cap applies after scaling and to game time only: at scale 2 a 0.5 s frame asks for 1 s
    // and gets about 0.33, while unscaled time advances by the full 0.5.
    c.deltaTime = std::min(unscaledFrameTime * c.timeScale, c.maximumDeltaTime);
    c.time += c.deltaTime;
    c.accumulator += c.deltaTime;
}

bool Time::Internal::NextFixedStep() {
    Clocks& c = C();
    // A little slack so that frames that are exact multiples of the step do not drift.
    if (c.accumulator + 1e-7 < c.fixedDeltaTime) {
        c.inFixed = false;
        return false;
    }
    // With a step of 0.02, a 0.05 s frame gives two steps and leaves about 0.01 for the next.
    c.accumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixed = true;
    return true;
}

// Returns the clocks to frame time even when the loop stops before NextFixedStep has returned
// false.
void Time::Internal::EndFixedSteps() { C().inFixed = false; }

void Time::Internal::EndFrame() { ++C().frameCount; }

}  // namespace vb
