#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class LimbIK;
class Transform;
}  // namespace vb

namespace Pellow {

class HumanoidOutfit;

// Inverse kinematics for the four limbs of the animated skeleton, built at run time from the rig's
// bones and switched off: only the arm targets move (to the hoop's grab points), so the IK weights stay
// 0 in play and the animated pose is never bent by it.
class OutfitIK : public vb::Component {
public:
    void Init(HumanoidOutfit* rig);
    // Arms off, and every target back on the IK system's origin where it was built.
    void Reset();

    void SetLeftArmTarget(const vb::Vector3& position);
    void SetRightArmTarget(const vb::Vector3& position);
    void SetLeftLegTarget(const vb::Vector3& position);
    void SetRightLegTarget(const vb::Vector3& position);
    void EnableLeftArmIK();
    void EnableRightArmIK();
    void EnableLeftLegIK();
    void EnableRightLegIK();
    void DisableArmIK();
    void DisableLegsIK();

    vb::LimbIK* leftArmIK() const { return _leftArmIK.get(); }
    vb::LimbIK* rightArmIK() const { return _rightArmIK.get(); }
    vb::LimbIK* leftLegIK() const { return _leftLegIK.get(); }
    vb::LimbIK* rightLegIK() const { return _rightLegIK.get(); }
    vb::Transform* targetLeftArm() const { return _targetLeftArm.get(); }
    vb::Transform* targetRightArm() const { return _targetRightArm.get(); }
    vb::Transform* targetLeftLeg() const { return _targetLeftLeg.get(); }
    vb::Transform* targetRightLeg() const { return _targetRightLeg.get(); }
    vb::Transform* bendGoalLeftLeg() const { return _bendGoalLeftLeg.get(); }
    vb::Transform* bendGoalRightLeg() const { return _bendGoalRightLeg.get(); }

private:
    vb::LimbIK* BuildArm(HumanoidOutfit* rig, bool left);
    vb::LimbIK* BuildLeg(HumanoidOutfit* rig, bool left);

    vb::Ref<vb::Transform> _targetLeftArm, _targetRightArm;
    vb::Ref<vb::Transform> _targetLeftLeg, _targetRightLeg;
    vb::Ref<vb::Transform> _bendGoalLeftLeg, _bendGoalRightLeg;
    vb::Ref<vb::LimbIK> _leftArmIK, _rightArmIK, _leftLegIK, _rightLegIK;
};

}  // namespace Pellow
