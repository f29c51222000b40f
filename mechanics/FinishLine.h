#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class ParticleSystem;
}

namespace Pellow {

// A decorative finish line whose effect designers can set off.
class FinishLine : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void PlayVFX();

private:
    vb::Ref<vb::ParticleSystem> _vfx;
};

}  // namespace Pellow
