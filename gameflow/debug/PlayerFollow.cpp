/*
 * Measures the offset from target to camera once in Start, then moves the camera towards target
 * plus offset on each update. A target set after Start is followed at the offset measured then.
 */
#include "gameflow/debug/PlayerFollow.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(PlayerFollow);

void PlayerFollow::Serialize(vb::FieldIO& io) {
    io("PlayerTransform", PlayerTransform);
    io("SmoothFactor", SmoothFactor);
    io("LookAtPlayer", LookAtPlayer);
}

void PlayerFollow::Start() {
    if (vb::Transform* target = PlayerTransform.get()) _cameraOffset = transform()->position() - target->position();
}

void PlayerFollow::Update() {
    vb::Transform* target = PlayerTransform.get();
    if (!target) return;
    // SmoothFactor is a share per call, not per second; 1 would put the camera straight on its
    // goal.
    transform()->SetPosition(vb::Vector3::Slerp(transform()->position(), target->position() + _cameraOffset, SmoothFactor));
    if (LookAtPlayer) transform()->LookAt(target->position());
}

}  // namespace Pellow
