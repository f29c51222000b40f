/*
 * Builds one limb solver per arm and leg from a humanoid rig's bones and gives each a target node
 * that callers move in world space. Init has to run first: it creates the solvers and nodes and
 * leaves all weights at 0. The setters then only move targets, while the Enable and Disable
 * methods set how strongly a solver acts, so moving a target leaves the weights as they were.
 * Before Init the references are empty and those calls do nothing.
 */
#include "character/OutfitIK.h"

#include "character/HumanoidOutfit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ik/LimbIK.h"

namespace Pellow {

VB_COMPONENT(OutfitIK);

namespace {
// The false keeps the new node's local pose rather than its world pose, so it starts on the
// parent's origin. The parent must not be null, as its scene is read first.
vb::Transform* MakeNode(const std::string& name, vb::Transform* parent) {
    vb::GameObject* go = vb::GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    return go->transform();
}
}  // namespace

vb::LimbIK* OutfitIK::BuildArm(HumanoidOutfit* rig, bool left) {
    auto* ik = gameObject()->AddComponent<vb::LimbIK>();
    ik->kind = vb::LimbKind::Arm;
    ik->isLeft = left;
    vb::Transform* upper = left ? rig->LeftUpperArmTransform() : rig->RightUpperArmTransform();
    vb::Transform* lower = left ? rig->LeftLowerArmTransform() : rig->RightLowerArmTransform();
    vb::Transform* hand = left ? rig->LeftHandTransform() : rig->RightHandTransform();
    // Shoulder and chest are not asked from the rig but reached from the upper arm: its parent,
    // then that one's parent. A missing bone leaves the rest of the climb null.
    vb::Transform* shoulder = upper ? upper->parent() : nullptr;
    ik->SetChain(upper, lower, hand);
    ik->shoulder = shoulder;
    ik->chest = shoulder ? shoulder->parent() : nullptr;
    ik->root = rig->PelvisTransform();
    vb::Transform* target = MakeNode(left ? "OutfitIKTargetLeftArm" : "OutfitIKTargetRightArm", transform());
    ik->target = target;
    (left ? _targetLeftArm : _targetRightArm) = target;
    return ik;
}

vb::LimbIK* OutfitIK::BuildLeg(HumanoidOutfit* rig, bool left) {
    // Each leg solver sits on its own child node, unlike the arm solvers, which share this object;
    // the leg's target and bend goal hang under that node.
    vb::Transform* legNode = MakeNode(left ? "LeftLegIK" : "RightLegIK", transform());
    auto* ik = legNode->gameObject()->AddComponent<vb::LimbIK>();
    ik->kind = vb::LimbKind::Leg;
    ik->isLeft = left;
    vb::Transform* upper = left ? rig->LeftUpperLegTransform() : rig->RightUpperLegTransform();
    vb::Transform* lower = left ? rig->LeftLowerLegTransform() : rig->RightLowerLegTransform();
    vb::Transform* toe = left ? rig->LeftToeTransform() : rig->RightToeTransform();
    // The chain ends at the toe's parent; without a toe the end is null.
    ik->SetChain(upper, lower, toe ? toe->parent() : nullptr);
    ik->toe = toe;
    ik->root = rig->PelvisTransform();
    vb::Transform* target = MakeNode(left ? "OutfitIKTargetLeftLeg" : "OutfitIKTargetRightLeg", legNode);
    vb::Transform* bend = MakeNode(left ? "OutfitIKBendGoalLeftLeg" : "OutfitIKBendGoalRightLeg", legNode);
    ik->target = target;
    ik->bendGoal = bend;
    (left ? _targetLeftLeg : _targetRightLeg) = target;
    (left ? _bendGoalLeftLeg : _bendGoalRightLeg) = bend;
    return ik;
}

void OutfitIK::Init(HumanoidOutfit* rig) {
    if (!rig) return;
    _leftArmIK = BuildArm(rig, true);
    _rightArmIK = BuildArm(rig, false);
    _leftLegIK = BuildLeg(rig, true);
    _rightLegIK = BuildLeg(rig, false);
    DisableLegsIK();
    DisableArmIK();
}

void OutfitIK::Reset() {
    DisableArmIK();
    // Only local poses are cleared, so arm targets return to this object's origin, and leg targets
    // and bend goals to their leg node's. Leg weights keep their values.
    for (vb::Transform* t : {_targetLeftArm.get(), _targetRightArm.get(), _targetLeftLeg.get(), _targetRightLeg.get(),
                             _bendGoalLeftLeg.get(), _bendGoalRightLeg.get()})
        if (t) t->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
}

void OutfitIK::SetLeftArmTarget(const vb::Vector3& p) {
    if (_targetLeftArm) _targetLeftArm->SetPosition(p);
}
void OutfitIK::SetRightArmTarget(const vb::Vector3& p) {
    if (_targetRightArm) _targetRightArm->SetPosition(p);
}
void OutfitIK::SetLeftLegTarget(const vb::Vector3& p) {
    if (_targetLeftLeg) _targetLeftLeg->SetPosition(p);
}
void OutfitIK::SetRightLegTarget(const vb::Vector3& p) {
    if (_targetRightLeg) _targetRightLeg->SetPosition(p);
}

void OutfitIK::EnableLeftArmIK() {
    if (_leftArmIK) _leftArmIK->positionWeight = _leftArmIK->rotationWeight = 1;
}
void OutfitIK::EnableRightArmIK() {
    if (_rightArmIK) _rightArmIK->positionWeight = _rightArmIK->rotationWeight = 1;
}
// The leg component's switch is left as it is: a disabled leg stays disabled.
void OutfitIK::EnableLeftLegIK() {
    if (!_leftLegIK) return;
    _leftLegIK->positionWeight = 1;
    _leftLegIK->rotationWeight = 0;
}
void OutfitIK::EnableRightLegIK() {
    if (!_rightLegIK) return;
    _rightLegIK->positionWeight = 1;
    _rightLegIK->rotationWeight = 0;
}

void OutfitIK::DisableArmIK() {
    for (vb::LimbIK* ik : {_leftArmIK.get(), _rightArmIK.get()})
        if (ik) ik->positionWeight = ik->rotationWeight = 0;
}

// Arms are silenced by weight alone, legs also by switching the component off, which no method
// here undoes.
void OutfitIK::DisableLegsIK() {
    for (vb::LimbIK* ik : {_leftLegIK.get(), _rightLegIK.get()})
        if (ik) {
            ik->positionWeight = ik->rotationWeight = 0;
            ik->SetEnabled(false);
        }
}

}  // namespace Pellow
