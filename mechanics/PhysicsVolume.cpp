/*
 * Tracks the bodies inside a trigger and acts on them in every physics step. The trigger callbacks
 * fill two lists, one for the player's rig and one for loose bodies, and FixedUpdate drops dead
 * references before it applies gravity changes and ApplyEffects to what is left. Character-layer
 * colliders count only when their body is the pelvis of the player's rig, and that one body then
 * stands for the whole ragdoll. A game reset empties both lists, and the stay callback fills them
 * again.
 */
#include "mechanics/PhysicsVolume.h"

#include <algorithm>

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "gameflow/PlayerController.h"

namespace Pellow {

VB_COMPONENT(PhysicsVolume);

void PhysicsVolume::Serialize(vb::FieldIO& io) {
    io("_spaceMode", _spaceMode);
    io("_physicsMode", _physicsMode);
    io("_forceDirection", _forceDirection);
    io("_radialCentre", _radialCentre);
    io("_forceSpeed", _forceSpeed);
    io("_turnOffGravity", _turnOffGravity);
    io("_addDamping", _addDamping);
    io("_positionDamping", _positionDamping);
    io("_isWater", _isWater);
    io("_useMaxExitSpeed", _useMaxExitSpeed);
    io("_maxExitSpeed", _maxExitSpeed);
}

void PhysicsVolume::CheckData(std::vector<std::string>& problems) const {
    // Without a centre ApplyEffects skips the radial push, so the volume would lose its force with
    // no other sign.
    if (_physicsMode == PhysicsMode::RadialForce && !_radialCentre)
        problems.push_back("field '_radialCentre': no centre set for the radial force");
}

void PhysicsVolume::Awake() {
    if (ConfigFinder* configs = ConfigFinder::Instance()) _playerConfig = configs->PlayerConfig();
    // The subscription lasts until OnDestroy, so disabling the volume does not give it up.
    _reset.Subscribe(this, [this] { OnReset(); });
}

void PhysicsVolume::OnDestroy() { _reset.Unsubscribe(); }

bool PhysicsVolume::IsInCharacterLayerMask(const vb::GameObject* object) const {
    // With no player config nothing counts as a character, and the trigger callbacks then treat
    // ragdoll parts as loose bodies.
    if (!object || !_playerConfig) return false;
    return vb::Layers::MaskContains(_playerConfig->CharacterLayers, object->layer());
}

HumanoidOutfit* PhysicsVolume::PlayerRigOfPelvis(const vb::Rigidbody* body) const {
    Character* player = PlayerController::PlayerFigure();
    HumanoidOutfit* rig = player ? player->Rig() : nullptr;
    // Compared by identity, so another figure's pelvis gives null, as do the player's own limbs.
    if (!rig || !body || rig->RagdollPelvis() != body) return nullptr;
    if (auto* owner = body->GetComponentInParent<HumanoidOutfit>(true)) return owner;
    return rig;
}

// Runs for entering as well as staying, so the same body arrives again and again; the searches
// below keep each one listed once. Because staying also adds, a body still inside after OnReset is
// picked up again.
void PhysicsVolume::OnTriggerStay(vb::Collider* other) {
    vb::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body) return;
    if (IsInCharacterLayerMask(other->gameObject())) {
        // Limbs and other figures do not count: the player's ragdoll is inside when its pelvis is.
        HumanoidOutfit* rig = PlayerRigOfPelvis(body);
        if (rig && std::none_of(_trackedCharacters.begin(), _trackedCharacters.end(),
                                [&](const vb::Ref<HumanoidOutfit>& r) { return r.get() == rig; }))
            _trackedCharacters.emplace_back(rig);
        return;
    }
    if (std::none_of(_trackedRigidbodies.begin(), _trackedRigidbodies.end(),
                     [&](const vb::Ref<vb::Rigidbody>& r) { return r.get() == body; }))
        _trackedRigidbodies.emplace_back(body);
}

void PhysicsVolume::OnTriggerExit(vb::Collider* other) {
    vb::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body) return;
    if (IsInCharacterLayerMask(other->gameObject())) {
        HumanoidOutfit* rig = PlayerRigOfPelvis(body);
        if (!rig) return;
        auto it = std::find_if(_trackedCharacters.begin(), _trackedCharacters.end(),
                               [&](const vb::Ref<HumanoidOutfit>& r) { return r.get() == rig; });
        // A rig that was not tracked keeps its gravity switches as they are.
        if (it == _trackedCharacters.end()) return;
        // Untracked before gravity comes back, so the next FixedUpdate does not switch it off
        // again. The whole ragdoll is restored, since FixedUpdate switches gravity off on each of
        // its bodies.
        _trackedCharacters.erase(it);
        for (vb::Rigidbody* rb : rig->RagdollRigidbodies())
            if (rb) rb->SetUseGravity(true);
        return;
    }
    std::erase_if(_trackedRigidbodies, [&](const vb::Ref<vb::Rigidbody>& r) { return r.get() == body; });
}

// In Local space each component scales one of the volume's own axes. If the volume is turned so
// that its right axis points along world z, a force of (2, 0, 0) becomes (0, 0, 2). The sum equals
// the three separate pushes in ApplyEffects.
vb::Vector3 PhysicsVolume::WorldLinearForce() const {
    if (_spaceMode == SpaceMode::World) return _forceDirection;
    const vb::Transform* t = transform();
    return t->right() * _forceDirection.x + t->up() * _forceDirection.y + t->forward() * _forceDirection.z;
}

// Works in a fixed order: push, damping, cap. The radial push has the same strength at any
// distance and points away from the centre: a body offset by (3, 4, 0) with speed 5 gets (3, 4,
// 0), and one offset by (6, 8, 0) gets the same.
void PhysicsVolume::ApplyEffects(vb::Rigidbody* body) const {
    if (_physicsMode == PhysicsMode::LinearForce) {
        if (_spaceMode == SpaceMode::World) {
            body->AddForce(_forceDirection);
        } else {
            const vb::Transform* t = transform();
            body->AddForce(t->right() * _forceDirection.x);
            body->AddForce(t->up() * _forceDirection.y);
            body->AddForce(t->forward() * _forceDirection.z);
        }
    } else if (_physicsMode == PhysicsMode::RadialForce && _radialCentre) {
        // normalized() gives zero at the centre itself: no push there.
        body->AddForce((body->position() - _radialCentre->position()).normalized() * _forceSpeed);
    }
    if (_addDamping) {
        // Damping removes a share of the velocity per call, separately on each world axis. With
        // 0.1 on x, a speed of 20 becomes 18 and then 16.2, so the effect per second depends on
        // the physics step length.
        vb::Vector3 v = body->velocity();
        body->SetVelocity({v.x * (1.0f - _positionDamping.x), v.y * (1.0f - _positionDamping.y),
                           v.z * (1.0f - _positionDamping.z)});
    }
    if (_useMaxExitSpeed) {
        // Read afresh so that the cap judges the damped velocity. With 0.1 damping and a cap of
        // 200, a speed of 300 along x drops to 270 and is then cut to 200; the direction stays.
        vb::Vector3 v = body->velocity();
        if (v.magnitude() > _maxExitSpeed) body->SetVelocity(v.normalized() * _maxExitSpeed);
    }
}

void PhysicsVolume::FixedUpdate() {
    // Dead references must go first, because the loops below use the entries without checking
    // them.
    std::erase_if(_trackedCharacters, [](const vb::Ref<HumanoidOutfit>& r) { return !r; });
    std::erase_if(_trackedRigidbodies, [](const vb::Ref<vb::Rigidbody>& r) { return !r; });
    for (const vb::Ref<HumanoidOutfit>& rig : _trackedCharacters)
        for (vb::Rigidbody* body : rig->RagdollRigidbodies()) {
            if (!body) continue;
            // Set again in every step while the rig is tracked; OnTriggerExit switches it back on.
            if (_turnOffGravity) body->SetUseGravity(false);
            ApplyEffects(body);
        }
    // The cancelling push is an acceleration, so it balances gravity whatever the body's mass.
    for (const vb::Ref<vb::Rigidbody>& body : _trackedRigidbodies) {
        // A loose body keeps its own gravity switch; the volume cancels gravity for it instead.
        if (_turnOffGravity) body->AddForce(-vb::Physics::gravity(), vb::ForceMode::Acceleration);
        ApplyEffects(body.get());
    }
    if (_physicsMode == PhysicsMode::LinearForce && ConfigFinder::Instance())
        if (DebugConfig* debug = ConfigFinder::Instance()->DebugConfig(); debug && debug->DrawPhysicsVolumes)
            vb::Draw::Ray(transform()->position(), WorldLinearForce() / 10.0f, vb::Color::yellow());
}

void PhysicsVolume::OnReset() {
    _trackedCharacters.clear();
    _trackedRigidbodies.clear();
}

}  // namespace Pellow
