#pragma once
#include <optional>

#include "character/CannonMode.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class Collider;
class Transform;
}  // namespace vb

namespace Pellow {

// A volume around the flight of a straight cannon shot seen from the side: while the fired figure is
// inside it the camera target may follow at a set height; once the figure leaves, the game camera is
// freed from any camera volume again.
class SideOnCannonSection : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void FixedUpdate() override;

    // One physics step's test: `pelvis` is the player's ragdoll pelvis (none without a figure).
    void UpdateSection(const std::optional<vb::Vector3>& pelvis, CannonMode mode);
    bool PlayerEntered() const { return _playerEntered; }

private:
    bool _scrollWithPlayer = false;
    float _yOffsetFromPlayer = 0;
    vb::Ref<vb::Transform> _cameraConfigTarget;
    vb::Ref<vb::Collider> _collider;
    bool _playerEntered = false;
};

}  // namespace Pellow
