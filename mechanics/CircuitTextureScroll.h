#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vb {
class Material;
class ParticleSystem;
}  // namespace vb

namespace Pellow {

// Scrolls the texture of its particle system's material vertically; a scroll down wraps at -1 to 0.
class CircuitTextureScroll : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void LateUpdate() override;
    const vb::Vector2& Offset() const { return partOffset; }

private:
    vb::Ref<vb::ParticleSystem> ps;
    vb::Material* particleMaterial = nullptr;
    vb::Vector2 partOffset;
    float partTextureScrollSpeed = -1.0f;
};

}  // namespace Pellow
