#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class LimbIK;
class Transform;
}  // namespace vb

namespace Pellow {

class Character;

// Hand effectors over the model's own arm IK (a model may carry one per hand). Kept for models that
// reach for things with both hands; nothing in play uses it yet.
class HumanoidIK : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Init(Character* character);
    void EnableIK();
    void DisableIK();
    // That hand reaches for the node: position weight 1, rotation weight 0.3.
    void SetLeftHandTarget(vb::Transform* target);
    void SetRightHandTarget(vb::Transform* target);
    void DisableLeftHand();
    void DisableRightHand();

    vb::LimbIK* leftHand() const { return _leftHand.get(); }
    vb::LimbIK* rightHand() const { return _rightHand.get(); }
    Character* character() const { return _character.get(); }

private:
    vb::Ref<vb::LimbIK> _leftHand, _rightHand;
    vb::Ref<Character> _character;
};

}  // namespace Pellow
