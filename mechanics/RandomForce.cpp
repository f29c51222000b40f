/*
 * Shoves and spins a rigid body once on being enabled, using two draws from the play stream.
 */
#include "mechanics/RandomForce.h"

#include "engine/core/GameObject.h"
#include "mechanics/PlayRandom.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace Pellow {

VB_COMPONENT(RandomForce);

void RandomForce::CheckData(std::vector<std::string>& problems) const {
    if (!GetComponent<vb::Rigidbody>()) problems.push_back("RandomForce: no rigid body on its object to shove");
}

void RandomForce::OnEnable() {
    vb::Rigidbody* body = GetComponent<vb::Rigidbody>();
    if (!body) return;
    vb::Vector3 p = PlayRandom::Generator().insideUnitSphere();
    // Only the vertical part is clamped to 0 to 1: a draw of (0.5, -0.4, 0.2) pushes with (50, 0,
    // 20).
    body->AddForce({p.x * cForce, vb::Mathf::Clamp01(p.y) * cForce, p.z * cForce}, vb::ForceMode::Acceleration);
    body->AddTorque(PlayRandom::Generator().insideUnitSphere() * cSpin, vb::ForceMode::Acceleration);
}

}  // namespace Pellow
