/*
 * Holds the starting pose's link to a level target and turns the object towards it on request,
 * along with stored settings for facing and camera height.
 */
#include "mechanics/PlayerStart.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameflow/LevelTarget.h"

namespace Pellow {

VB_COMPONENT(PlayerStart);

void PlayerStart::FaceTowardsTarget() {
    ::Pellow::LevelTarget* target = _levelTarget.get();
    // With no target linked the current facing stays.
    if (!target) return;
    vb::Transform* aim = target->TargetTransform();
    vb::Vector3 to = (aim ? aim->position() : target->transform()->position()) - transform()->position();
    // Flattened before the length test, so a target straight above counts as too close and the
    // start never pitches up or down.
    to.y = 0;
    // Too close horizontally to have a direction: keep the facing rather than invent one.
    if (to.magnitude() <= 0.00001f) return;
    transform()->SetForward(to.normalized());
}

void PlayerStart::SetLevelTarget(::Pellow::LevelTarget* target) { _levelTarget = target; }

void PlayerStart::Serialize(vb::FieldIO& io) {
    io("_levelTarget", _levelTarget);
    // The enum passes through an int and is copied back, so a value read by io reaches the field.
    int facing = static_cast<int>(_flipDirection);
    io("_flipDirection", facing);
    _flipDirection = static_cast<FacingDirection>(facing);
    io("_needsAddedCameraElevation", _needsAddedCameraElevation);
    io("_addedCameraElevation", _addedCameraElevation);
}

}  // namespace Pellow
