/*
 * Places effect prefabs on a vehicle's parts and plays them. Start fetches the prefabs config and
 * puts tyre tracks under the tyres; the fire and the explosion are created later, when asked for.
 * All three depend on that config, so until Start has found it, requests for a fire or a blast
 * show nothing.
 */
#include "mechanics/VehicleVisual.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PrefabsConfig.h"

namespace Pellow {

VB_COMPONENT(VehicleVisual);

namespace {
// An instance of a template placed at the origin of `parent`, unturned.
vb::GameObject* PlaceUnder(const std::string& prefab, vb::Transform* parent) {
    // An empty prefab name or a missing parent gives null, which the callers treat as an effect to
    // leave out.
    if (prefab.empty() || !parent) return nullptr;
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab(prefab, parent);
    if (go) go->transform()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
    return go;
}
}  // namespace

void VehicleVisual::Serialize(vb::FieldIO& io) {
    io("_vehicleBody", _vehicleBody);
    io("_enginePosition", _enginePosition);
    io("_tires", _tires);
}

void VehicleVisual::CheckData(std::vector<std::string>& problems) const {
    if (!_vehicleBody) problems.push_back("field '_vehicleBody': no vehicle body set");
}

// Only the vehicle body is required; a missing engine position or tyre just goes without its
// effect.
bool VehicleVisual::FieldsValid() const {
    if (!_vehicleBody) {
        vb::Log::Error("No vehicle body passed in!");
        return false;
    }
    return true;
}

void VehicleVisual::Start() {
    if (!FieldsValid()) {
        vb::Log::Error("INVALID FIELDS IN VEHICLE VISUALS!");
        return;
    }
    if (ConfigFinder* configs = ConfigFinder::Instance()) _prefabsConfig = configs->PrefabsConfig();
    if (!_prefabsConfig) return;
    // Tyres left empty, and prefabs without a trail renderer, add no entry, so _tireTracks can be
    // shorter than _tires and its indices need not match.
    for (auto& tire : _tires)
        if (vb::GameObject* track = PlaceUnder(_prefabsConfig->TireTrackPrefab, tire.get()))
            if (auto* trail = track->GetComponentInChildren<vb::TrailRenderer>(true)) _tireTracks.emplace_back(trail);
}

void VehicleVisual::ShowEngineFire(bool showing) {
    if (showing) {
        // The fire is created on the first request and kept, so later calls only play or stop the
        // same particle system.
        if (!_engineFire && _prefabsConfig)
            if (vb::GameObject* fire = PlaceUnder(_prefabsConfig->EngineFirePrefab, _enginePosition.get()))
                _engineFire = fire->GetComponentInChildren<vb::ParticleSystem>(true);
        if (vb::ParticleSystem* fire = _engineFire.get()) fire->Play();
    } else if (vb::ParticleSystem* fire = _engineFire.get()) {
        fire->Stop();
    }
}

void VehicleVisual::Explode() {
    if (!_prefabsConfig) return;
    // Unlike the fire, a new blast is placed under the body on each call.
    if (vb::GameObject* blast = PlaceUnder(_prefabsConfig->VehicleExplode, _vehicleBody.get()))
        for (vb::ParticleSystem* p : blast->GetComponentsInChildren<vb::ParticleSystem>(true)) p->Play();
}

}  // namespace Pellow
