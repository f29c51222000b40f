#pragma once
#include "engine/core/Component.h"

namespace vb {
class Graphic;
}

namespace Pellow {

// Makes a text pulse between a faint and a full alpha.
class TextFlash : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;

private:
    float _speed = 1;
    float _minAlpha = 0.3f;
    vb::Graphic* _text = nullptr;
};

}  // namespace Pellow
