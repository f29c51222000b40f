#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace vb {
struct RaycastHit;
}

namespace Pellow {

class HumanoidOutfit;

// The figure's blob shadow: lies on the ground below the ragdoll, lifts off it with height and stretches
// to the body's horizontal length.
class CharacterShadow : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Every physics step (the figure calls it).
    void CastShadow(HumanoidOutfit* rig);
    void SetShadowPosition(const vb::Vector3& point, const vb::RaycastHit& hit);
    void SetShadowLength(HumanoidOutfit* rig);

    float maxCastDistance = 15;
    int32_t layerMask = -1;
    vb::Vector3 initialScale() const { return _initialScale; }

private:
    vb::Vector3 _initialScale = vb::Vector3::one();
};

}  // namespace Pellow
