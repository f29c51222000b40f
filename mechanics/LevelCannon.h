#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vb {
class Rigidbody;
}

namespace Pellow {

// A scenery launcher: while enabled it fires a pooled copy of a projectile body along its forward at a
// fixed interval, forever. It takes no part in the game reset (retries leave it firing as it was);
// a level's first attempt starts its firing over, so that every visit of the level shoots the same.
class LevelCannon : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    // Each enable starts the firing (the first shot one interval later); disabling stops it.
    void OnEnable() override;
    void OnDisable() override;
    // Starts the firing over (the next shot one interval from now), as a level's first attempt does.
    void RestartFiring();

    // One shot: a copy of the template from the pool, at the launcher, along its forward.
    void Fire();

    float FireRate() const { return _fireRate; }
    float FireSpeed() const { return _fireSpeed; }
    float ObjectLifetime() const { return _objectLifetime; }
    vb::Rigidbody* ProjectileTemplate() const { return _projectileTemplate.get(); }

private:
    vb::Routine FireRoutine();

    vb::Ref<vb::Rigidbody> _projectileTemplate;
    float _fireRate = 1.0f;
    float _fireSpeed = 10.0f;
    float _objectLifetime = 10.0f;
    vb::RoutineHandle _firing;
};

}  // namespace Pellow
