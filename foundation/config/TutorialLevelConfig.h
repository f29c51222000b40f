/*
 * Holds the timings, angles and texts that coach the player through the tutorial, with separate
 * values for the plain flip and for the flips around a trampoline.
 */
#pragma once
#include <string>
#include <vector>
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// Pacing of the tutorial level: flips, landing waits and the slow-down of time.
class TutorialLevelConfig : public vb::DataAsset {
public:
    bool WithFlip = false;
    bool WithTrampoline = false;
    float AngleToJump = 13.0f;
    float TimeBeforeFlip = 0.4f;
    float TimeBeforeDunk = 1.5f;
    // 290 degrees is 70 short of a full turn, so the default release falls within the first turn.
    float AngleToReleaseFlip = 290.0f;
    float TimeBeforeFlipTrampoline = 0.4f;
    float AngleToReleaseFlipTrampoline = 290.0f;
    // This angle also counts the turn made before the bounce, which is why CheckData gives it
    // twice the range of the other release angles.
    float AngleToReleaseSecondFlipTrampoline = 290.0f;
    float TimeBeforeTrampolineLand = 1.5f;
    std::string HoldToFlipInstructions = "Hold down to flip!";
    std::string HoldToLeanInstructions = "Hold down to lean!";
    std::string ReleaseToJumpInstructions = "Release To jump";
    std::string SliceInstructions = "Release to land!";
    std::string KeepFingerReleasedInstructions = "Keep Finger Released!";
    std::string KeepHoldingDownInstructions = "Keep holding down!";
    bool UseTweeningToSlowDownTime = true;
    float SlowDownTimeScale = 0.05f;
    float TimeScaleTweenTime = 0.1f;
    // Zero means no wait, and it is the lower limit that CheckData passes for this field.
    float SecondsBeforeStoppingTime = 0.0f;

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
