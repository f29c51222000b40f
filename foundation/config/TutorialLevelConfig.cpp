/*
 * Serializes the tutorial's pacing, instruction texts and slow-motion settings, and checks the
 * waits, release angles and time scale. CheckData builds a ConfigRange on the caller's problem
 * list and gives it the name, value, limits and unit of one field at a time. It is const, so it
 * leaves the settings as they are.
 */
#include "foundation/config/TutorialLevelConfig.h"

#include "foundation/config/ConfigRange.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(TutorialLevelConfig);

void TutorialLevelConfig::Serialize(vb::FieldIO& io) {
    io("WithFlip", WithFlip);
    io("WithTrampoline", WithTrampoline);
    io("AngleToJump", AngleToJump);
    io("TimeBeforeFlip", TimeBeforeFlip);
    io("TimeBeforeDunk", TimeBeforeDunk);
    io("AngleToReleaseFlip", AngleToReleaseFlip);
    io("TimeBeforeFlipTrampoline", TimeBeforeFlipTrampoline);
    io("AngleToReleaseFlipTrampoline", AngleToReleaseFlipTrampoline);
    io("AngleToReleaseSecondFlipTrampoline", AngleToReleaseSecondFlipTrampoline);
    io("TimeBeforeTrampolineLand", TimeBeforeTrampolineLand);
    io("HoldToFlipInstructions", HoldToFlipInstructions);
    io("HoldToLeanInstructions", HoldToLeanInstructions);
    io("ReleaseToJumpInstructions", ReleaseToJumpInstructions);
    io("SliceInstructions", SliceInstructions);
    io("KeepFingerReleasedInstructions", KeepFingerReleasedInstructions);
    io("KeepHoldingDownInstructions", KeepHoldingDownInstructions);
    io("UseTweeningToSlowDownTime", UseTweeningToSlowDownTime);
    io("SlowDownTimeScale", SlowDownTimeScale);
    io("TimeScaleTweenTime", TimeScaleTweenTime);
    io("SecondsBeforeStoppingTime", SecondsBeforeStoppingTime);
}

// The second trampoline flip gets a limit of 1440 degrees, four turns, where the other two release
// angles get 720. A release 290 degrees into the third turn is 720 + 290 = 1010, which fits only
// the wider limit.
void TutorialLevelConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Within("TimeBeforeFlip", TimeBeforeFlip, 0, 60, "seconds");
    r.Within("TimeBeforeDunk", TimeBeforeDunk, 0, 60, "seconds");
    r.Above("AngleToReleaseFlip", AngleToReleaseFlip, 0, 720, "degrees");
    r.Within("TimeBeforeFlipTrampoline", TimeBeforeFlipTrampoline, 0, 60, "seconds");
    r.Above("AngleToReleaseFlipTrampoline", AngleToReleaseFlipTrampoline, 0, 720, "degrees");
    // The wind-up counts from the leap, so the flip after the bounce is let go after the first one's
    // turn as well: a level that coaches a double after the bounce releases past two turns.
    r.Above("AngleToReleaseSecondFlipTrampoline", AngleToReleaseSecondFlipTrampoline, 0, 1440, "degrees");
    r.Within("TimeBeforeTrampolineLand", TimeBeforeTrampolineLand, 0, 60, "seconds");
    // At 1 time runs at normal speed and at 0 it stands still, so this range allows slowing but no
    // speeding up. At the default of 0.05 one game second lasts 1 / 0.05 = 20 real seconds.
    r.Within("SlowDownTimeScale", SlowDownTimeScale, 0, 1, "a time scale");
    r.Within("TimeScaleTweenTime", TimeScaleTweenTime, 0, 60, "seconds");
    r.Within("SecondsBeforeStoppingTime", SecondsBeforeStoppingTime, 0, 60, "seconds");
}

}  // namespace Pellow
