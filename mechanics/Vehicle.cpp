/*
 * Moves a car-like rigid body: each physics step damps sideways sliding, slows it while it has
 * traction and, if occupied, rights it in the air. Update probes the ground and stores the
 * traction that FixedUpdate and MoveInDirection then rely on. MoveInDirection is the driving
 * input, turning the body towards a direction and pushing it. The car's front is its negative Z
 * axis, hence the minus signs before forward vectors.
 */
#include "mechanics/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "mechanics/VehicleDamage.h"
#include "mechanics/VehicleVisual.h"

namespace Pellow {

VB_COMPONENT(Vehicle);

namespace {
// fmod keeps the sign of its input, so negative results are lifted by a full turn: -30 gives 330
// and 725 gives 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
vb::Vector3 Wrap360(const vb::Vector3& e) { return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)}; }
}  // namespace

void Vehicle::Serialize(vb::FieldIO& io) {
    io("_drivable", _drivable);
    io("_acceleration", _acceleration);
    io("_maxSpeed", _maxSpeed);
    io("_brakeDamping", _brakeDamping);
    io("_health", _health);
    io("_vehicleDamage", _vehicleDamage);
    io("_frontLeftWheel", _frontLeftWheel);
    io("_frontRightWheel", _frontRightWheel);
    io("_exhaustVFX", _exhaustVFX);
}

void Vehicle::CheckData(std::vector<std::string>& problems) const {
    if (!GetComponent<vb::Rigidbody>()) problems.push_back("the vehicle has no Rigidbody on its object");
    if (!GetComponent<::Pellow::VehicleVisual>()) problems.push_back("the vehicle has no VehicleVisual on its object");
}

void Vehicle::Awake() {
    if (ConfigFinder* configs = ConfigFinder::Instance()) _gameConfig = configs->GameConfig();
    _rigidBody = GetComponent<vb::Rigidbody>();
    // The qualified type name is needed because the class has a method also called VehicleVisual,
    // which hides the type here.
    _visuals = GetComponent<::Pellow::VehicleVisual>();
}

float Vehicle::Speed() const { return _rigidBody ? _rigidBody->velocity().magnitude() : 0.0f; }

void Vehicle::FixedUpdate() {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body || body->isKinematic()) return;
    const vb::Vector3 local = transform()->InverseTransformDirection(body->velocity());
    // Local x is the sideways speed. The impulse carries the mass, so each step takes off 2% of it
    // whatever the car weighs: sliding right at 5 gives a change of 0.1 to the left.
    const float s = -local.x;
    body->AddForce(transform()->right() * s * body->mass() * cDriftRemoval, vb::ForceMode::Impulse);
    if (_hasTranction) {
        vb::Vector3 v = body->velocity();
        // Vertical speed is left alone so that damping does not slow a fall.
        body->SetVelocity({v.x * (1.0f - _brakeDamping), v.y, v.z * (1.0f - _brakeDamping)});
    }
    if (_occupied && !_hasTranction) {
        // The vector part's length is the sine of half the tilt, so the torque grows with the
        // tilt: at 90 degrees it is about 0.71 of the full value, upside down all of it.
        const vb::Quaternion q = vb::Quaternion::FromToRotation(transform()->up(), vb::Vector3::up());
        const float torque = _gameConfig ? _gameConfig->VehicleUprightTorque : 5.0f;
        body->AddTorque(vb::Vector3(q.x, q.y, q.z) * torque);
    }
}

void Vehicle::Update() {
    if (!_occupied || !_rigidBody) return;
    const float speed = Speed();
    // A puff marks pulling away: still slow, but at least 0.2 faster than at the previous update,
    // as from 0.1 to 0.4. _lastSpeed must therefore be stored after this test.
    if (speed <= 1.0f && speed - _lastSpeed >= 0.2f)
        if (vb::ParticleSystem* puff = _exhaustVFX.get()) puff->Play();
    _lastRotation = Wrap360(_rigidBody->rotation().eulerAngles());
    _lastSpeed = speed;
    const vb::Vector3 down = -transform()->up();
    // The ray follows the car's own down, so a car on its roof does not get traction from the
    // ground beneath it.
    _hasTranction = vb::Physics::Raycast(transform()->position(), down, nullptr, cTractionRay);
    vb::Draw::Ray(transform()->position(), down * cTractionRay, _hasTranction ? vb::Color::green() : vb::Color::red());
}

void Vehicle::MoveInDirection(const vb::Vector3& direction) {
    vb::Rigidbody* body = _rigidBody.get();
    if (!_drivable || !body) return;
    const float n = direction.magnitude();
    // A near-zero direction becomes exactly zero, which avoids the division and skips the turn
    // below.
    const vb::Vector3 u = n > 0.00001f ? direction / n : vb::Vector3::zero();
    if (u != vb::Vector3::zero()) {
        const vb::Vector3 current = Wrap360(body->rotation().eulerAngles());
        const vb::Vector3 target = Wrap360(vb::Quaternion::LookRotation(-u, vb::Vector3::up()).eulerAngles());
        // Yaw and roll come from the target while the current pitch is kept, so steering does not
        // level a car on a slope.
        const vb::Quaternion goal = vb::Quaternion::Euler(current.x, target.y, target.z);
        const vb::Quaternion from = body->rotation();
        // Turns at most 4 degrees a call with traction and 2 without: at 40 degrees from the goal,
        // 4 / 40 gives a slerp fraction of 0.1. The checks avoid dividing by zero and skip turns
        // too small to matter; the absolute value is there because q and -q are the same rotation.
        const float angle = vb::Quaternion::Angle(from, goal);
        const float step = _hasTranction ? 4.0f : 2.0f;
        if (angle > 0 && std::fabs(vb::Quaternion::Dot(from, goal)) < 0.999999f)
            body->SetRotation(vb::Quaternion::SlerpUnclamped(from, goal, std::min(1.0f, step / angle)));
    }
    if (_hasTranction && Speed() < _maxSpeed) {
        // The push is flattened to the ground plane and scaled by the direction's length, so a
        // half-length input accelerates half as hard.
        const vb::Vector3 forward = -transform()->forward();
        body->AddForce(vb::Vector3(forward.x, 0, forward.z) * n * _acceleration, vb::ForceMode::Acceleration);
    }
}

}  // namespace Pellow
