/*
 * Runs a looping routine that waits, then spawns a pooled copy of the template and launches it.
 * Enabling and restarting share one path and one routine handle, so a new loop starts only after
 * the old one is stopped.
 */
#include "mechanics/LevelCannon.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/RePooler.h"

namespace Pellow {

VB_COMPONENT(LevelCannon);

void LevelCannon::Serialize(vb::FieldIO& io) {
    io("_projectileTemplate", _projectileTemplate);
    io("_fireRate", _fireRate);
    io("_fireSpeed", _fireSpeed);
    io("_objectLifetime", _objectLifetime);
}

void LevelCannon::CheckData(std::vector<std::string>& problems) const {
    if (!_projectileTemplate) problems.push_back("field '_projectileTemplate': no projectile body set");
}

void LevelCannon::OnEnable() { RestartFiring(); }

void LevelCannon::RestartFiring() {
    vb::StopRoutine(_firing);
    _firing = vb::StartRoutine(this, FireRoutine());
}

// A disabled launcher is silent: the routine would otherwise outlive the disable and a second one would
// start with the next enable.
void LevelCannon::OnDisable() { vb::StopRoutine(_firing); }

vb::Routine LevelCannon::FireRoutine() {
    while (true) {
        // The value is a wait in seconds, not shots per second: 0.5 fires about twice a second. It
        // is read again on every turn, so a change counts from the next wait.
        co_await vb::WaitForSeconds(_fireRate);
        Fire();
    }
}

void LevelCannon::Fire() {
    vb::Rigidbody* templateBody = _projectileTemplate.get();
    if (!templateBody) return;
    vb::Transform* t = transform();
    vb::GameObject* copy = vb::ObjectPool::Spawn(templateBody->gameObject(), t->position(), t->rotation());
    if (!copy) return;
    if (auto* body = copy->GetComponent<vb::Rigidbody>()) {
        // A copy from the pool may still carry the motion of its last flight, so both velocities
        // are overwritten.
        body->SetVelocity(t->forward() * _fireSpeed);
        body->SetAngularVelocity(vb::Vector3::zero());
    }
    RePooler* repooler = copy->GetComponent<RePooler>();
    if (!repooler) repooler = copy->AddComponent<RePooler>();
    repooler->RePool(_objectLifetime);
}

}  // namespace Pellow
