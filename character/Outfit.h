#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class Transform;
}

namespace Pellow {

class Character;

// The rig of a character model: what the figure wearing it resets, celebrates with and looks at.
class Outfit : public vb::Component {
public:
    Character* character() const { return _character.get(); }

    // The start pose of an attempt, at the figure's position.
    virtual void Reset(const vb::Vector3& /*position*/) {}
    virtual vb::Transform* GetHeadTransform() { return transform(); }
    virtual void Celebrate() {}
    virtual void JustEquiped() {}

protected:
    vb::Ref<Character> _character;
};

}  // namespace Pellow
