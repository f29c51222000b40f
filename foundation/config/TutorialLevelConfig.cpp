#include "foundation/config/TutorialLevelConfig.h"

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

}  // namespace Pellow
