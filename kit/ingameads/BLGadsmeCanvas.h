#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vb {
class Camera;
}
namespace vb::hosted {
class GadsmePlacement;
}

namespace Brightloop {

// Clicks on the screen-measured network's placements seen behind an interface canvas: a press that no
// interface element takes is cast from the measuring camera into the world; its release is a click on
// the placement hit when it comes within maxDelay seconds and maxDist pixels on each axis.
class BLGadsmeCanvas : public vb::Component {
public:
    float maxDist = 50.0f;
    float maxDelay = 0.3f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    vb::hosted::GadsmePlacement* placement() const { return _placement.get(); }

private:
    float _startTime = 0.0f;
    vb::Vector2 _pressPosition;
    vb::Ref<vb::hosted::GadsmePlacement> _placement;
    vb::Ref<vb::Camera> _mainCamera;
};

}  // namespace Brightloop
