#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class MeshRenderer;
}

namespace Pellow {

// Blinks its renderer's texture between its two halves, half a texture across every `blinkSpeed` seconds.
class UVAnimator : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    float Offset() const { return offset; }

private:
    vb::Routine Blink();

    float offset = 0;
    vb::Ref<vb::MeshRenderer> rend;
    float blinkSpeed = 0.2f;
};

}  // namespace Pellow
