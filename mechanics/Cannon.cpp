/*
 * Aims a cannon at a list of level targets in turn and works out how a figure leaves it.
 * CharacterReady starts a routine that picks a target, computes the pivots' rotations and records
 * them as turns; FixedUpdate then moves the pivots, while the routine merely waits out the
 * computed times. Fire ends the aiming, and OnReset also restores the barrel, the model's scale
 * and the first target. The target index is shared by the routine and the aiming queries, so both
 * must cope with it running past the list.
 */
#include "mechanics/Cannon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/config/CannonConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/RedirectRule.h"

namespace Pellow {

VB_COMPONENT(Cannon);

void Cannon::Serialize(vb::FieldIO& io) {
    int mode = static_cast<int>(_cannonFireMode);
    io("_cannonFireMode", mode);
    // The mode travels as an int and is clamped before the cast, so a stored 7 becomes 2 and a
    // stored -1 becomes 0.
    _cannonFireMode = static_cast<CannonMode>(std::clamp(mode, 0, 2));
    io("_customAngle", _customAngle);
    io("_fireForce", _fireForce);
    io("_cannonLevelTargets", _cannonLevelTargets);
    io("_fireParticles", _fireParticles);
    io("_firePoint", _firePoint);
    io("_cannonModel", _cannonModel);
    io("_barrelPivot", _barrelPivot);
    io("_basePivot", _basePivot);
    io("_alignWithEntryTrajectory", _alignWithEntryTrajectory);
    io("_isSideOnCannonSection", _isSideOnCannonSection);
}

void Cannon::Awake() {
    if (ConfigFinder* configs = ConfigFinder::Instance()) _cannonConfig = configs->CannonConfig();
    if (vb::Transform* barrel = _barrelPivot.get()) {
        // The barrel's local pose and the model's scale are kept here because OnReset returns to
        // them.
        _initialBarrelLocalPosition = barrel->localPosition();
        _initialBarrelLocalRotation = barrel->localRotation();
        vb::GameObject* point = vb::GameObject::Create("CharacterPoint", gameObject()->scene());
        point->transform()->SetParent(barrel, false);
        _characterPoint = point->transform();
    }
    if (vb::Transform* model = _cannonModel.get()) _initialModelScale = model->localScale();
    _levelTarget = GetComponent<LevelTarget>();
}

void Cannon::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
    if (_levelTarget && !_cannonLevelTargets.empty()) _levelTarget->SwitchNextLevelTarget(_cannonLevelTargets.front().get());
}

// The inert flag blocks the aiming routine and sends GetFireDirection to the custom angle.
// SetCannonLevelTargets does not clear it, so targets supplied from code must arrive before this
// runs.
void Cannon::Start() {
    // Checked once the map's fields are all in place; a broken cannon says so and then never aims.
    if (!_levelTarget) {
        vb::Log::Error("LevelTaget component required on: " + gameObject()->name());
        _inert = true;
    }
    bool anyTarget = std::any_of(_cannonLevelTargets.begin(), _cannonLevelTargets.end(),
                                 [](const vb::Ref<LevelTarget>& t) { return t.get() != nullptr; });
    if (!anyTarget) {
        vb::Log::Error("Cannon has no LevelTargets setup! " + gameObject()->name());
        _inert = true;
    }
}

void Cannon::OnDisable() { _reset.Unsubscribe(); }

// The target index is kept. If the new list is shorter, AimedTarget and the routine both fall back
// to its first entry.
void Cannon::SetCannonLevelTargets(std::vector<LevelTarget*> targets) {
    _cannonLevelTargets.clear();
    for (LevelTarget* t : targets) _cannonLevelTargets.emplace_back(t);
    if (_levelTarget && !_cannonLevelTargets.empty()) _levelTarget->SwitchNextLevelTarget(_cannonLevelTargets.front().get());
}

// The configured offset is in the barrel's own axes, so the point swings round as the barrel
// turns. Without a config it is the pivot itself, without a barrel the cannon's position.
vb::Vector3 Cannon::CharacterPointPosition() const {
    vb::Transform* barrel = _barrelPivot.get();
    if (!barrel) return transform()->position();
    vb::Vector3 offset = _cannonConfig ? _cannonConfig->PlayerOffsetFromPivot : vb::Vector3::zero();
    return barrel->position() + barrel->TransformDirection(offset);
}

// Moves the point before returning it, although the method is const, so that it matches the
// current offset. Without a point the barrel pivot stands in and may be null.
vb::Transform* Cannon::CharacterPoint() const {
    vb::Transform* point = _characterPoint.get();
    if (!point) return _barrelPivot.get();
    point->SetPosition(CharacterPointPosition());
    return point;
}

vb::Vector3 Cannon::CannonPosition() const { return transform()->position(); }

vb::Plane Cannon::Plane() const {
    vb::Vector3 normal = _cannonModel ? _cannonModel->forward().normalized() : transform()->forward();
    vb::Vector3 at = _firePoint ? _firePoint->position() : transform()->position();
    // The plane's distance is minus the dot product of normal and point: a normal of (0, 0, 1)
    // through z = 4 gives -4, and points at z = 4 then evaluate to zero.
    return vb::Plane(normal, -vb::Vector3::Dot(normal, at));
}

LevelTarget* Cannon::AimedTarget() const {
    if (_cannonLevelTargets.empty()) return nullptr;
    // The routine raises the index before it wraps it, so with three targets it can briefly be 3;
    // that reads as entry 0, the same one the routine takes next.
    int i = _cannonTargetIndex < static_cast<int>(_cannonLevelTargets.size()) ? _cannonTargetIndex : 0;
    return _cannonLevelTargets[i].get();
}

bool Cannon::CurrentTargetHasTargetTransform() const {
    LevelTarget* target = AimedTarget();
    if (target && target->TargetTransform()) return true;
    vb::Log::Error("No Target Transform passed in on " + (target ? target->gameObject()->name() : std::string("(none)")));
    return false;
}

// With a target this solves the throw from the character point at _fireForce, passing along the
// hoop if the next target has one. A target without a transform gives zero, which
// GetCannonRotationFromDirection takes as no turn.
vb::Vector3 Cannon::GetFireDirection() const {
    LevelTarget* own = _levelTarget.get();
    if (!_inert && own && own->NextTarget()) {
        if (!CurrentTargetHasTargetTransform()) return vb::Vector3::zero();
        LevelTarget* next = own->NextTarget();
        const BasketballHoop* hoop = next->gameObject()->GetComponent<BasketballHoop>();
        return TrajectoryPredictor::CalculateAngleForTarget(CharacterPointPosition(), _fireForce,
                                                            AimedTarget()->TargetTransform()->position(), true,
                                                            true, hoop);
    }
    return RedirectRule::Tilted(transform()->up(), transform()->right(), _customAngle);
}

vb::Vector3 Cannon::GetNewAxis() const { return RedirectRule::NewAxis(GetFireDirection()); }

// A straight shot with no arc: the unit direction times _fireForce. An aim point (3, 4, 0) away
// with a force of 10 gives (6, 8, 0).
vb::Vector3 Cannon::GetBulletVelocity() const {
    LevelTarget* own = _levelTarget.get();
    LevelTarget* next = own ? own->NextTarget() : nullptr;
    if (!next) return vb::Vector3::zero();
    vb::Vector3 from = _barrelPivot ? _barrelPivot->position() : transform()->position();
    return (next->AimPointOrOwnPosition() - from).normalized() * _fireForce;
}

bool Cannon::PelvisAtCorrectCannonAngle(const vb::Transform* pelvis, const PlayerConfig& config) const {
    if (!pelvis) return false;
    vb::Transform* barrel = _barrelPivot ? _barrelPivot.get() : transform();
    float a = RedirectRule::SignedAngle(barrel->forward(), pelvis->up(), barrel->right());
    // Both limits are inclusive: with 30 allowed, -30 passes and 31 does not.
    return a >= -config.CannonsAllowedPelvisAngle && a <= config.CannonsAllowedPelvisAngle;
}

InjuryType Cannon::GetInjuryType(const vb::Transform* pelvis) const {
    if (!pelvis) return InjuryType::Body;
    float b = RedirectRule::SignedAngle(transform()->up(), pelvis->up(), transform()->right());
    // Exactly 70 degrees either way still counts as Legs; 71 is Body, as is a missing pelvis.
    return (b > 70 || b < -70) ? InjuryType::Body : InjuryType::Legs;
}

// Gives world rotations: the base follows only the flat heading, while the barrel takes the full
// direction.
std::pair<vb::Quaternion, vb::Quaternion> Cannon::GetCannonRotationFromDirection(const vb::Vector3& direction) const {
    vb::Quaternion base = _basePivot ? _basePivot->rotation() : transform()->rotation();
    vb::Quaternion barrel = _barrelPivot ? _barrelPivot->rotation() : transform()->rotation();
    vb::Vector3 d = direction.normalized();
    // A zero direction has no rotation: the pivots stay where they point.
    if (d == vb::Vector3::zero()) return {base, barrel};
    vb::Vector3 flat = RedirectRule::NewAxis(d);
    // A direction without a flat part gives no heading, so the base keeps its rotation.
    if (flat != vb::Vector3::zero()) base = vb::Quaternion::LookRotation(flat, vb::Vector3::up());
    barrel = vb::Quaternion::LookRotation(d, vb::Vector3::up());
    return {base, barrel};
}

// The dot product of two unit quaternions is the cosine of half the angle, hence the doubling:
// 0.7071 gives 45 degrees, so 90 in all. The absolute value is needed because a quaternion and its
// negative are the same rotation, and the cap at 1 keeps acos in its domain. Differences below
// about 0.16 degrees return 0.
float Cannon::AngleBetween(const vb::Quaternion& a, const vb::Quaternion& b) {
    float d = std::min(std::fabs(vb::Quaternion::Dot(a, b)), 1.0f);
    if (d > 0.999999f) return 0;
    return 2.0f * std::acos(d) * 57.29578f;
}

void Cannon::PunchModel() {
    vb::Transform* model = _cannonModel.get();
    if (!model) return;
    // An earlier punch must end first, or two tweens would write the same scale.
    vb::Tween::Kill(this, false);
    // The value p swings about 1 and settles there; the model is squashed wide as it stretches tall.
    auto apply = [this](const float& t) {
        vb::Transform* m = _cannonModel.get();
        if (!m) return;
        const float swings = 5.0f;
        // Five half swings fade out over the run: t = 0.1 gives 1.9, t = 0.3 gives 0.3, and t = 1
        // gives 1. The tween's ease is linear because the motion is shaped here.
        _punch = 1.0f + std::sin(t * swings * 3.14159265f) * (1.0f - t);
        vb::Vector3 s = _initialModelScale;
        m->SetLocalScale({s.x * (1 + 0.1f * _punch), s.y * _punch, s.z * (1 + 0.1f * _punch)});
    };
    auto tween = vb::Tween::To<float>([] { return 0.0f; }, apply, 1.0f, 0.5f);
    tween->SetEase(vb::Ease::Linear).SetTarget(static_cast<vb::Object*>(this));
}

void Cannon::CharacterReady() {
    PunchModel();
    if (_inert) return;
    // Must be set before the routine starts, since the routine leaves its loop when the flag is
    // false.
    _shouldRotate = true;
    RotateCannon();
}

void Cannon::Fire() {
    if (vb::ParticleSystem* p = _fireParticles.get()) p->Play();
    if (auto* vibration = ServiceLocator::Service<VibrationController>::Get()) vibration->LargeVibration();
    if (_cannonModel) vb::Tween::Kill(_cannonModel.get(), false);
    // Stopping the routine alone would not hold the barrel, as FixedUpdate goes on advancing an
    // active turn.
    _barrelTurn.active = false;
    _shouldRotate = false;
    if (vb::IsRunning(_rotateCannonRoutine)) vb::StopRoutine(_rotateCannonRoutine);
    _rotateCannonRoutine = {};
    PunchModel();
}

void Cannon::RotateCannon() {
    // A second routine would raise the same index and overwrite the same turns.
    if (_inert || vb::IsRunning(_rotateCannonRoutine)) return;
    _rotateCannonRoutine = vb::StartRoutine(this, RotateCannonRoutine());
}

void Cannon::StartTurn(Turn& turn, vb::Transform* pivot, const vb::Quaternion& to, float duration, vb::Ease ease) {
    if (!pivot) return;
    turn = {true, pivot->rotation(), to, duration, 0, ease};
    // A turn without duration is applied at once and never left active, which keeps Advance from
    // dividing by zero.
    if (duration <= 0) {
        pivot->SetRotation(to);
        turn.active = false;
    }
}

void Cannon::Advance(Turn& turn, vb::Transform* pivot, float dt) {
    if (!turn.active || !pivot) return;
    turn.elapsed += dt;
    // Capped at 1 so that a late step ends exactly on the eased end value: 0.1 of 0.5 seconds is
    // 0.2, and 0.6 seconds is still 1. The unclamped slerp lets an ease that overshoots swing past
    // the target.
    float t = std::min(turn.elapsed / turn.duration, 1.0f);
    vb::Ease ease = turn.ease == vb::Ease::Unset ? vb::Tween::kDefaultEase : turn.ease;
    pivot->SetRotation(vb::Quaternion::SlerpUnclamped(turn.from, turn.to, vb::Easing::Evaluate(ease, t)));
    if (t >= 1.0f) turn.active = false;
}

void Cannon::FixedUpdate() {
    float dt = vb::Time::fixedDeltaTime();
    Advance(_baseTurn, _basePivot.get(), dt);
    Advance(_barrelTurn, _barrelPivot.get(), dt);
}

// Each pass aims at one target. Speeds are degrees per second: a base turn of 90 at 45 takes 2
// seconds, a barrel turn of 30 at 30 takes 1. With a delay of 1 the pass lasts 4 seconds one after
// the other, or 3 when both turn together.
vb::Routine Cannon::RotateCannonRoutine() {
    for (;;) {
        if (!_shouldRotate || _cannonLevelTargets.empty()) break;
        // Checked on every pass because the list can be replaced during the waits.
        if (_cannonTargetIndex >= static_cast<int>(_cannonLevelTargets.size())) _cannonTargetIndex = 0;
        // Has to come before the direction is computed, because GetFireDirection reads the next
        // target set here.
        if (_levelTarget) _levelTarget->SwitchNextLevelTarget(_cannonLevelTargets[_cannonTargetIndex].get());

        vb::Vector3 d;
        switch (_cannonFireMode) {
            case CannonMode::CannonBall: d = GetFireDirection(); break;
            case CannonMode::Bullet:
                if (CurrentTargetHasTargetTransform()) {
                    vb::Vector3 from = _barrelPivot ? _barrelPivot->position() : transform()->position();
                    d = (AimedTarget()->TargetTransform()->position() - from).normalized();
                }
                break;
            case CannonMode::None: break;
        }
        auto [baseRotation, barrelRotation] = GetCannonRotationFromDirection(d);
        const float delay = _cannonConfig ? _cannonConfig->CannonRotationDelay : 1.0f;
        const float baseSpeed = _cannonConfig ? _cannonConfig->BaseRotateSpeed : 0.5f;
        const float barrelSpeed = _cannonConfig ? _cannonConfig->BarrelRotateSpeed : 0.5f;
        const bool together = _cannonConfig && _cannonConfig->RotateBarrelAndBaseAtSameTime;
        const vb::Ease baseEase = _cannonConfig ? _cannonConfig->BaseTweenEaseType : vb::Ease::Unset;
        const vb::Ease barrelEase = _cannonConfig ? _cannonConfig->BarrelTweenEaseType : vb::Ease::Unset;

        float tBase = 0;
        if (vb::Transform* base = _basePivot.get()) {
            // A speed of zero or less means a duration of 0, so StartTurn snaps the pivot into
            // place.
            tBase = baseSpeed > 0 ? AngleBetween(base->rotation(), baseRotation) / baseSpeed : 0;
            StartTurn(_baseTurn, base, baseRotation, tBase, baseEase);
        }
        if (!together && tBase > 0) co_await vb::WaitForSeconds(tBase);
        float tBarrel = 0;
        if (vb::Transform* barrel = _barrelPivot.get()) {
            tBarrel = barrelSpeed > 0 ? AngleBetween(barrel->rotation(), barrelRotation) / barrelSpeed : 0;
            StartTurn(_barrelTurn, barrel, barrelRotation, tBarrel, barrelEase);
        }
        float wait = together ? std::max(tBarrel, tBase) : tBarrel;
        if (wait > 0) co_await vb::WaitForSeconds(wait);
        co_await vb::WaitForSeconds(delay);
        ++_cannonTargetIndex;
    }
    _rotateCannonRoutine = {};
}

void Cannon::OnReset() {
    // The turns, the routine and the punch are all stopped before the values they write are
    // restored; otherwise their next step would overwrite the start pose.
    _baseTurn.active = false;
    _barrelTurn.active = false;
    if (vb::IsRunning(_rotateCannonRoutine)) vb::StopRoutine(_rotateCannonRoutine);
    _rotateCannonRoutine = {};
    _shouldRotate = false;
    if (vb::Transform* barrel = _barrelPivot.get())
        barrel->SetLocalPositionAndRotation(_initialBarrelLocalPosition, _initialBarrelLocalRotation);
    vb::Tween::Kill(this, false);
    if (vb::Transform* model = _cannonModel.get()) model->SetLocalScale(_initialModelScale);
    _cannonTargetIndex = 0;
}

}  // namespace Pellow
