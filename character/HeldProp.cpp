/*
 * Switches a carried object between two states: kinematic under the hand, and a free body after
 * Drop. Init records the rest pose that Reset later restores, so Init has to run before the first
 * Reset. Drop stamps the time from which Update decides when to leave the held layer. The bonus
 * effect runs beside this as a routine that starts its particles in stages.
 */
#include "character/HeldProp.h"

#include "character/Character.h"
#include "character/HeldSlicer.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "rendering/cameras/CameraShakeCustom.h"

namespace Pellow {

VB_COMPONENT(HeldProp);

void HeldProp::Serialize(vb::FieldIO& io) {
    io("lightningParticles", _lightningParticles);
    io("flameParticles", _flameParticles);
    io("fireTrail", _fireTrail);
    io("lightningPoint", _lightningPoint);
    io("rigidbody", _rigidbody);
}

void HeldProp::Awake() {
    // The config may be absent; Update then falls back to its own delay.
    if (ConfigFinder* configs = ConfigFinder::Instance()) _gameConfig = configs->GameConfig();
    ResetParticles();
}

void HeldProp::Init(Character* character) {
    // The rest pose is taken on the first Init alone. A later Init may find the prop moved by a
    // drop, and recording that pose would make Reset return it to the wrong place.
    if (!_initiated) {
        _initialLocalPosition = transform()->localPosition();
        _initialLocalRotation = transform()->localRotation();
        _initialScale = transform()->localScale();
        if (!_rigidbody) _rigidbody = GetComponent<vb::Rigidbody>();
    }
    _soundController = ServiceLocator::Service<SoundController>::Get();
    if (!character) vb::Log::Error("NUll Character passed into HeldProp '" + gameObject()->name() + "'");
    _heldSlicer = GetComponentInChildren<HeldSlicer>();
    _character = character;
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    // Remembered because Update moves a dropped prop to layer 0; Reset puts this layer back.
    _defaultPropLayer = gameObject()->layer();
    _dropped = false;
    _hasMadeAction = false;
    _initiated = true;
    ResetParticles();
}

void HeldProp::Reset() {
    transform()->SetLocalPositionAndRotation(_initialLocalPosition, _initialLocalRotation);
    transform()->SetLocalScale(_initialScale);
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    ResetParticles();
    gameObject()->SetLayer(_defaultPropLayer);
    _dropped = false;
    _hasMadeAction = false;
    _propBonusAcheived = false;
}

void HeldProp::ResetParticles() {
    if (_lightningParticles) _lightningParticles->Stop(true);
    if (_flameParticles) _flameParticles->Stop(true);
    if (_fireTrail) _fireTrail->SetActive(false);
}

void HeldProp::Drop(const vb::Vector3& velocity, const vb::Vector3& angularVelocity) {
    _dropped = true;
    // Stamped before the rigidbody check, so the layer change in Update also works for a prop
    // without a body.
    _timeOfDrop = vb::Time::exactTime();
    if (!_rigidbody) return;
    // The body becomes dynamic first, so that the velocities go to a body that the simulation
    // moves.
    _rigidbody->SetIsKinematic(false);
    _rigidbody->SetVelocity(velocity);
    _rigidbody->SetAngularVelocity(angularVelocity);
}

void HeldProp::Freeze() {
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
}

void HeldProp::SetCanSlice(bool canSlice) {
    if (HeldSlicer* slicer = _heldSlicer.get()) slicer->SetCanSlice(canSlice);
}

float HeldProp::TimeSinceDrop() const { return static_cast<float>(vb::Time::exactTime() - _timeOfDrop); }

void HeldProp::Update() {
    float timer = _gameConfig ? _gameConfig->PropLayerChangeTimer : 0.5f;
    // Off the hand's layer once clear of the figure, so the ball can hit everything the world holds.
    if (_dropped && gameObject()->layer() != 0 && TimeSinceDrop() > timer) gameObject()->SetLayer(0);
    // The particles would otherwise turn with their parent; setting the world rotation each frame
    // keeps them upright while the prop spins.
    if (_propBonusAcheived && _lightningParticles) _lightningParticles->transform()->SetRotation(vb::Quaternion::identity());
}

void HeldProp::PropBonusAchieved() {
    _propBonusAcheived = true;
    vb::StartRoutine(this, PropBonuxFX());
}

// Lightning comes at once, flames after 0.2 s and the trail after 0.4 s. A stage whose particles
// are not set is skipped, yet its wait still runs, so the timing of the others holds.
vb::Routine HeldProp::PropBonuxFX() {
    vb::Ref<HeldProp> self(this);
    if (_lightningParticles) {
        if (_soundController) _soundController->PlayLightning();
        _lightningParticles->Play();
        CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    }
    co_await vb::WaitForSeconds(0.2f);
    // The prop can be destroyed during a wait; the weak reference is tested before any member is
    // touched again.
    if (!self) co_return;
    if (_flameParticles) {
        if (_soundController) _soundController->PlayBurstFlames();
        _flameParticles->Play();
    }
    co_await vb::WaitForSeconds(0.2f);
    if (!self) co_return;
    if (_fireTrail) _fireTrail->SetActive(true);
}

}  // namespace Pellow
