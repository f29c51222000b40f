#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class GameObject;
class ParticleSystem;
class TrailRenderer;
class Transform;
}  // namespace vb

namespace Pellow {

class PrefabsConfig;

// What a vehicle shows: tyre tracks behind its tyres, the engine fire once it burns, the explosion.
class VehicleVisual : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;

    void ShowEngineFire(bool showing);
    void Explode();
    bool FieldsValid() const;

    const std::vector<vb::Ref<vb::TrailRenderer>>& TireTracks() const { return _tireTracks; }
    vb::ParticleSystem* EngineFire() const { return _engineFire.get(); }

private:
    vb::Ref<vb::Transform> _vehicleBody;
    vb::Ref<vb::Transform> _enginePosition;
    std::vector<vb::Ref<vb::Transform>> _tires;
    PrefabsConfig* _prefabsConfig = nullptr;
    std::vector<vb::Ref<vb::TrailRenderer>> _tireTracks;
    vb::Ref<vb::ParticleSystem> _engineFire;
};

}  // namespace Pellow
