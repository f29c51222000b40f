/*
 * Adds up the speeds of hard hits and, once the sum passes the vehicle's health, runs a delayed
 * explosion. A collision reaches TakeHit, which starts ExplodeRoutine, which shows the fire, waits
 * and calls Explode.
 */
#include "mechanics/VehicleDamage.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "mechanics/PlayRandom.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/Vehicle.h"
#include "mechanics/VehicleVisual.h"

namespace Pellow {

VB_COMPONENT(VehicleDamage);

void VehicleDamage::Serialize(vb::FieldIO& io) { io("_vehicle", _vehicle); }

void VehicleDamage::CheckData(std::vector<std::string>& problems) const {
    if (!_vehicle) problems.push_back("field '_vehicle': no vehicle set");
}

void VehicleDamage::Start() {
    if (!_vehicle) vb::Log::Error("No vehicle passed into VehicelDamage!");
}

bool VehicleDamage::MaxDamageReached() const { return _vehicle && _damageTaken > static_cast<float>(_vehicle->Health()); }

void VehicleDamage::OnCollisionEnter(const vb::Collision& collision) { TakeHit(collision.relativeVelocity().magnitude()); }

// Both limits are strict. With a health of 120, a hit at 10 is ignored, hits of 60 and 60 reach
// 120 without a fire, and a further 11 makes 131 and starts it. From then on MaxDamageReached
// turns hits away, so the routine is not started twice.
void VehicleDamage::TakeHit(float speed) {
    // Without a vehicle there is no health to measure against (reported at start).
    if (!_vehicle || speed <= cMinimumHit || MaxDamageReached()) return;
    _damageTaken += speed;
    if (static_cast<float>(_vehicle->Health()) < _damageTaken) _explodeRoutine = vb::StartRoutine(this, ExplodeRoutine());
}

vb::Routine VehicleDamage::ExplodeRoutine() {
    if (Vehicle* vehicle = _vehicle.get())
        if (VehicleVisual* visual = vehicle->VehicleVisual()) visual->ShowEngineFire(true);
    co_await vb::WaitForSeconds(cFireTime);
    // Cleared before exploding so that IsBurning no longer reports a fire once Exploded is true.
    _explodeRoutine = {};
    Explode();
}

// Also works when called without the fire first; the exploded flag is set even if there is no
// vehicle to push.
void VehicleDamage::Explode() {
    _exploded = true;
    Vehicle* vehicle = _vehicle.get();
    if (!vehicle) return;
    if (VehicleVisual* visual = vehicle->VehicleVisual()) visual->Explode();
    vehicle->SetDriveable(false);
    if (vb::Rigidbody* body = vehicle->RigidBody()) {
        body->AddForce(vb::Vector3::up() * 400.0f, vb::ForceMode::Acceleration);
        body->AddTorque(PlayRandom::Generator().insideUnitSphere() * 400.0f, vb::ForceMode::Acceleration);
    }
}

void VehicleDamage::Reset() {
    _exploded = false;
    _damageTaken = 0;
}

}  // namespace Pellow
