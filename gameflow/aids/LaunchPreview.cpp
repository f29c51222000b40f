/*
 * Builds the velocity by turning the up vector to the launch angle and scaling it by JumpForce;
 * the character is only read.
 */
#include "gameflow/aids/LaunchPreview.h"

#include <cmath>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/Transform.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

vb::Vector3 PreviewJumpVelocity(const Character& character, float angle, const PlayerConfig& config,
                                bool snapToPerfect) {
    HumanoidOutfit* rig = character.Rig();
    vb::Transform* pivot = rig ? rig->LeanPivot() : nullptr;
    vb::Transform* reference = pivot ? pivot->parent() : character.transform();
    const float perfect = character.Level().perfectAngle;
    // The range is exclusive: with a perfect angle of 30 and a range of 5, 26 becomes 30 but 25
    // stays 25.
    const float launch = snapToPerfect && config.PerfectRange > std::fabs(angle - perfect) ? perfect : angle;
    return character.JumpRotationFromAngle(reference, launch) * vb::Vector3::up() * config.JumpForce;
}

}  // namespace Pellow
