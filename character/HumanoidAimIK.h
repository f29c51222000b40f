#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Transform;
}

namespace Pellow {

class Character;

// An aim target for a model that carries an aiming limb; nothing in play uses it yet. Holds the target
// and the on/off switch that an aim solver would read.
class HumanoidAimIK : public vb::Component {
public:
    void Init(Character* character);
    void EnableIK() { _enabledIK = true; }
    void DisableIK() { _enabledIK = false; }
    void SetAimTarget(vb::Transform* target) { _target = target; }

    bool ikEnabled() const { return _enabledIK; }
    vb::Transform* aimTarget() const { return _target.get(); }
    Character* character() const { return _character.get(); }

private:
    vb::Ref<vb::Transform> _target;
    vb::Ref<Character> _character;
    bool _enabledIK = true;
};

}  // namespace Pellow
