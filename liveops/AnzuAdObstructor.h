#pragma once
#include "engine/core/Component.h"
#include "hosted/AnzuObstructions.h"

namespace Pellow {

// Tells the texture-streaming network which screen rectangle of the interface covers its 3D
// advertisements: the four corners of the own interface rectangle, kept up to date when the screen
// changes size (or every frame with `_updateElement`).
class AnzuAdObstructor : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool _updateElement = false;
    const vb::hosted::AnzuObstruction& obstructor() const { return _obstructor; }

private:
    void ComputeShape();

    int _prevScreenWidth = 0, _prevScreenHeight = 0;
    vb::hosted::AnzuObstruction _obstructor;
};

}  // namespace Pellow
