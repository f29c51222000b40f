#pragma once
#include <cstdint>

namespace vb {

// The engine's clocks, read by everything and advanced only by the engine loop.
class Time {
public:
    // Seconds of the current frame, scaled (inside a physics step: the fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Game time at the start of this frame (inside a physics step: the fixed time).
    static float time();
    static float unscaledTime();
    // The same clocks as the clock keeps them (double): a difference of two readings is the same to the
    // bit however long the game has run, where the float readings lose bits as the game runs on.
    static double exactTime();
    static double exactUnscaledTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float timeScale();
    static void SetTimeScale(float scale);
    // Longest game time one frame may advance by (keeps a stalled frame from running hundreds of steps).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int64_t frameCount();
    // Wall-clock seconds since the engine started, independent of frames.
    static double realtimeSinceStartup();
    static bool inFixedTimeStep();
    // Starts the physics steps afresh from now: the next step falls a whole step after this frame,
    // whatever part of a step earlier frames left over, so that what begins now meets the same steps
    // on the same frames every time. Fixed time catches up with game time.
    static void RestartFixedSteps();

    // Engine loop only.
    struct Internal {
        static void Reset();
        static void BeginFrame(float unscaledFrameTime);
        // Returns true while another fixed step is due this frame, and advances fixed time.
        static bool NextFixedStep();
        static void EndFixedSteps();
        static void EndFrame();
    };
};

}  // namespace vb
