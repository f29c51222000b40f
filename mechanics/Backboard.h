#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class GameObject;
class Rigidbody;
}  // namespace vb

namespace Pellow {

class HoopConfig;

// One style's backboard: an intact board and its pre-broken pieces, which fly apart on a fever dunk.
class Backboard : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Smash();
    // The intact board back, the pieces home, kinematic and hidden. `Smashed` stays as it was.
    void Reset();
    bool Smashed() const { return _smashed; }
    const std::vector<vb::Ref<vb::Rigidbody>>& Fractures() const { return _fractures; }
    vb::GameObject* BackboardFull() const { return _backboardFull.get(); }
    vb::GameObject* FractureContainer() const { return _backboardFractureContainer.get(); }

private:
    void CollectFractures();

    vb::Ref<vb::GameObject> _backboardFull;
    vb::Ref<vb::GameObject> _backboardFractureContainer;
    bool _smashed = false;
    bool _collected = false;
    std::vector<vb::Ref<vb::Rigidbody>> _fractures;
    std::vector<vb::Vector3> _initialFracturePositions;
    std::vector<vb::Quaternion> _initialFractureRotations;
    HoopConfig* _hoopConfig = nullptr;
};

}  // namespace Pellow
