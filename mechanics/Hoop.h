#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Cloth;
class Mesh;
}  // namespace vb

namespace Pellow {

class BasketballProp;

// The hoop's net: a cloth tube hanging from the rim that gives way to the ball. Drawn as lines along
// the cloth's edges when the net's object has a mesh filter.
class Hoop : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void LateUpdate() override;

    // The net collides with exactly this ball's sphere from now on.
    void SetBasketball(BasketballProp* basketball);
    vb::Cloth* Cloth() const { return _cloth.get(); }

private:
    vb::Ref<vb::Cloth> _cloth;
    // The net's shape when the cloth holds no particles of its own.
    float _netTopRadius = 0.23f;
    float _netBottomRadius = 0.15f;
    float _netHeight = 0.45f;
    int _netAround = 12;
    int _netRings = 5;
    std::shared_ptr<vb::Mesh> _lines;
    uint64_t _drawnNetVersion = 0;  // the net's particle version the lines show
};

}  // namespace Pellow
