/*
 * Moves a particle material's main texture offset a little each frame. Start takes the material
 * and its current offset, and LateUpdate advances its own copy of that offset and writes it back.
 */
#include "mechanics/CircuitTextureScroll.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace Pellow {

VB_COMPONENT(CircuitTextureScroll);

void CircuitTextureScroll::Serialize(vb::FieldIO& io) { io("partTextureScrollSpeed", partTextureScrollSpeed); }

void CircuitTextureScroll::CheckData(std::vector<std::string>& problems) const {
    if (!GetComponent<vb::ParticleSystem>())
        problems.push_back("CircuitTextureScroll: no particle system on its object to scroll");
}

void CircuitTextureScroll::Start() {
    ps = GetComponent<vb::ParticleSystem>();
    particleMaterial = ps ? ps->material() : nullptr;
    if (particleMaterial) partOffset = particleMaterial->mainTextureOffset();
}

void CircuitTextureScroll::LateUpdate() {
    float y = partOffset.y + partTextureScrollSpeed * vb::Time::deltaTime();
    // The wrap drops the remainder: -0.99 less a step of 0.02 is -1.01, which becomes 0 and not
    // -0.01.
    if (y <= -1.0f) y = 0.0f;
    partOffset.y = y;
    if (vb::ParticleSystem* p = ps.get(); p && p->material() == particleMaterial && particleMaterial)
        particleMaterial->SetMainTextureOffset(partOffset);
}

}  // namespace Pellow
