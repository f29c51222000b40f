#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class GameObject;
class ParticleSystem;
class Rigidbody;
}  // namespace vb

namespace Pellow {

class GameConfig;
class VehicleDamage;
class VehicleVisual;

// A car-like prop with a rigid body: it resists sliding sideways and, with its damage component,
// burns and explodes after hard hits. It can also be occupied and driven, though nothing in the game
// does either, so in play it is a physical obstacle.
class Vehicle : public vb::Component {
public:
    static constexpr float cDriftRemoval = 0.02f;
    static constexpr float cTractionRay = 1.2f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    void SetOccupied(bool occupied) { _occupied = occupied; }
    void SetDriveable(bool drivable) { _drivable = drivable; }
    void MoveInDirection(const vb::Vector3& direction);
    void TurnFrontWheels(float /*turnAmount*/) {}

    bool Occupied() const { return _occupied; }
    bool Drivable() const { return _drivable; }
    bool HasTraction() const { return _hasTranction; }
    float Speed() const;
    ::Pellow::VehicleVisual* VehicleVisual() const { return _visuals.get(); }
    vb::Rigidbody* RigidBody() const { return _rigidBody.get(); }
    int Health() const { return _health; }
    void SetHealth(int health) { _health = health; }
    ::Pellow::VehicleDamage* VehicleDamage() const { return _vehicleDamage.get(); }

private:
    bool _occupied = false;
    bool _drivable = true;
    bool _hasTranction = false;
    vb::Ref<::Pellow::VehicleVisual> _visuals;
    vb::Ref<vb::Rigidbody> _rigidBody;
    float _acceleration = 15.0f;
    float _maxSpeed = 15.0f;
    float _brakeDamping = 0.01f;
    int _health = 120;
    vb::Ref<::Pellow::VehicleDamage> _vehicleDamage;
    vb::Ref<vb::GameObject> _frontLeftWheel, _frontRightWheel;
    vb::Ref<vb::ParticleSystem> _exhaustVFX;
    GameConfig* _gameConfig = nullptr;
    vb::Vector3 _lastRotation;
    float _lastSpeed = 0;
};

}  // namespace Pellow
