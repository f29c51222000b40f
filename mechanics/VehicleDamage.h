#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Pellow {

class Vehicle;

// A vehicle's damage: hard hits add up; past the vehicle's health its engine catches fire and ten
// seconds later it explodes. Nothing is restored by the attempt reset.
class VehicleDamage : public vb::Component {
public:
    static constexpr float cMinimumHit = 10.0f;
    static constexpr float cFireTime = 10.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void OnCollisionEnter(const vb::Collision& collision) override;

    // A hit at relative speed `speed`, as a collision gives it.
    void TakeHit(float speed);
    void Explode();
    // Clears the damage and the explosion (an editor reset of the component).
    void Reset();

    float DamageTaken() const { return _damageTaken; }
    bool Exploded() const { return _exploded; }
    bool MaxDamageReached() const;
    bool IsBurning() const { return vb::IsRunning(_explodeRoutine); }
    void SetVehicle(Vehicle* vehicle) { _vehicle = vehicle; }

private:
    vb::Routine ExplodeRoutine();

    vb::Ref<Vehicle> _vehicle;
    float _damageTaken = 0;
    bool _exploded = false;
    vb::RoutineHandle _explodeRoutine;
};

}  // namespace Pellow
