/*
 * Drives up to two arm solvers, one per hand, each of which may be absent. Enabling switches the
 * solver components themselves, while reaching and releasing only change target and weights. Init
 * leaves both solvers disabled, so a target takes effect once EnableIK has run.
 */
#include "character/HumanoidIK.h"

#include "character/Character.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ik/LimbIK.h"

namespace Pellow {

VB_COMPONENT(HumanoidIK);

void HumanoidIK::Serialize(vb::FieldIO& io) {
    io("leftHand", _leftHand);
    io("rightHand", _rightHand);
}

void HumanoidIK::Init(Character* character) {
    _character = character;
    DisableIK();
}

void HumanoidIK::EnableIK() {
    for (vb::LimbIK* ik : {_leftHand.get(), _rightHand.get()})
        if (ik) ik->SetEnabled(true);
}

void HumanoidIK::DisableIK() {
    for (vb::LimbIK* ik : {_leftHand.get(), _rightHand.get()})
        if (ik) ik->SetEnabled(false);
}

namespace {
void Reach(vb::LimbIK* ik, vb::Transform* target) {
    if (!ik) return;
    ik->target = target;
    ik->positionWeight = 1;
    ik->rotationWeight = 0.3f;
}
// Only the weights drop to zero: the solver stays enabled and keeps its last target until Reach
// sets a new one.
void Release(vb::LimbIK* ik) {
    if (ik) ik->positionWeight = ik->rotationWeight = 0;
}
}  // namespace

void HumanoidIK::SetLeftHandTarget(vb::Transform* target) { Reach(_leftHand.get(), target); }
void HumanoidIK::SetRightHandTarget(vb::Transform* target) { Reach(_rightHand.get(), target); }
void HumanoidIK::DisableLeftHand() { Release(_leftHand.get()); }
void HumanoidIK::DisableRightHand() { Release(_rightHand.get()); }

}  // namespace Pellow
