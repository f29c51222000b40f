/*
 * Runs a hoop from the dunk to the reset. BallDunked plays the effects and starts BendHoopFX,
 * which bends the rim, smashes the board in fever mode, waits for the hands to let go and springs
 * the rim back. UpdateHoopNetWithBasketball hands the ball to the net and to Update, which slows
 * it once it has dropped through. Both routines are tracked by handles, so a new start or OnReset
 * can stop the earlier one.
 */
#include "mechanics/BasketballHoop.h"

#include "character/Character.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/HoopConfig.h"
#include "foundation/services/Service.h"
#include "mechanics/Backboard.h"
#include "mechanics/BasketballHoopRefs.h"
#include "mechanics/BasketballProp.h"
#include "mechanics/Hoop.h"
#include "mechanics/HoopTrigger.h"
#include "mechanics/IDunkSign.h"
#include "mechanics/IHoopExplosive.h"

namespace Pellow {

VB_COMPONENT(BasketballHoop);

namespace {
// Resumes once the tween has finished or was killed.
vb::WaitWhile UntilDone(const std::shared_ptr<vb::Tween>& tween) {
    return vb::WaitWhile([tween] { return tween->IsActive() && !tween->IsComplete(); });
}

// Emptying the handle as well means that a later call finds nothing to stop.
void StopAndClear(vb::RoutineHandle& handle) {
    if (vb::IsRunning(handle)) vb::StopRoutine(handle);
    handle = {};
}
}  // namespace

void BasketballHoop::Serialize(vb::FieldIO& io) {
    io("_hoopStyle", _hoopStyle);
    io("_hoopArrangement", _hoopArrangement);
    io("_hoopRefs", _hoopRefs);
    io("_hoopPivot", _hoopPivot);
    io("_hoopTrigger", _hoopTrigger);
    io("_hoopTriggerCollider", _hoopTriggerCollider);
    io("_hoopRimCollider", _hoopRimCollider);
    io("_dunkVFX", _dunkVFX);
    io("_dunkIncentive", _dunkIncentive);
    io("_confettiVFX", _confettiVFX);
    io("_handPointCenter", _handPointCenter);
    io("_leftHandPoint", _leftHandPoint);
    io("_rightHandPoint", _rightHandPoint);
    io("_landFromHoop", _landFromHoop);
}

void BasketballHoop::Awake() {
    if (::Pellow::HoopTrigger* trigger = _hoopTrigger.get()) trigger->Init(this);
    if (ConfigFinder* configs = ConfigFinder::Instance()) _hoopConfig = configs->HoopConfig();
    // Shows the serialized style and arrangement from the start.
    OnHoopStyleChanged();
}

void BasketballHoop::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
}

void BasketballHoop::OnDisable() { _reset.Unsubscribe(); }

void BasketballHoop::OnHoopStyleChanged() {
    BasketballHoopRefs* refs = _hoopRefs.get();
    if (!refs) return;
    // Everything is hidden first, so the parts of the previous style do not stay visible beside
    // the new one.
    refs->HideEverything();
    switch (_hoopStyle) {
        case HoopStyleType::Normal: refs->ShowNormalType(_hoopArrangement); break;
        case HoopStyleType::Wood: refs->ShowWoodType(_hoopArrangement); break;
        case HoopStyleType::Glass: refs->ShowGlassType(_hoopArrangement); break;
    }
}

vb::Vector3 BasketballHoop::HoopCenter() const {
    ::Pellow::HoopTrigger* trigger = _hoopTrigger.get();
    return trigger ? trigger->transform()->position() : transform()->position();
}

float BasketballHoop::HoopRadius() const {
    ::Pellow::HoopTrigger* trigger = _hoopTrigger.get();
    // Treats the trigger's x scale as the ring's diameter: a scale of 0.5 gives a radius of 0.25.
    // Without a trigger the radius is 0.
    return trigger ? 0.5f * trigger->transform()->localScale().x : 0.0f;
}

// The argument is ignored: the hand goes to its fixed point, or to the hoop's centre when none is
// set.
vb::Vector3 BasketballHoop::GetLeftHandGrabPosition(const vb::Vector3&) const {
    return _leftHandPoint ? _leftHandPoint->position() : HoopCenter();
}

vb::Vector3 BasketballHoop::GetRightHandGrabPosition(const vb::Vector3&) const {
    return _rightHandPoint ? _rightHandPoint->position() : HoopCenter();
}

// The particles and the sign play only on the first dunk after a reset, while the bend starts
// afresh on every dunk. A ball without a character leaves the previously remembered one in place.
void BasketballHoop::BallDunked(HeldProp* ball) {
    if (ball && ball->character()) _dunkingCharacter = ball->character();
    if (!_isDunked) {
        if (vb::ParticleSystem* p = _dunkVFX.get()) p->Play();
        if (_hoopArrangement == HoopArrangementType::Full)
            if (vb::ParticleSystem* p = _confettiVFX.get()) p->Play();
        if (auto* sign = dynamic_cast<IDunkSign*>(_dunkIncentive.get())) sign->StartSequence();
    }
    // An older bend still running would otherwise outlive the reset and smash the board later.
    StopAndClear(_bendHoopRoutine);
    _bendHoopRoutine = vb::StartRoutine(this, BendHoopFX());
    _isDunked = true;
}

void BasketballHoop::UpdateHoopNetWithBasketball(BasketballProp* basketball) {
    BasketballHoopRefs* refs = _hoopRefs.get();
    if (refs && refs->ActiveHoop()) refs->ActiveHoop()->SetBasketball(basketball);
    _basketballProp = basketball;
    // Each hand-over restarts the delay, so the rim collider is switched on 0.1 s after the latest
    // one.
    StopAndClear(_basketballHoopCollisionRoutine);
    _basketballHoopCollisionRoutine = vb::StartRoutine(this, EnableHoopRimCollisionAfterDelay());
}

vb::Routine BasketballHoop::EnableHoopRimCollisionAfterDelay() {
    co_await vb::WaitForSeconds(0.1f);
    if (vb::Collider* rim = _hoopRimCollider.get()) rim->SetEnabled(true);
    _basketballHoopCollisionRoutine = {};
}

void BasketballHoop::Update() {
    BasketballProp* ball = _basketballProp.get();
    if (!ball) return;
    vb::Vector3 up = _hoopTriggerCollider ? _hoopTriggerCollider->transform()->up() : transform()->up();
    // Distance of the ball below the centre, measured along the hoop's own up axis so that a
    // tilted hoop works too. With an upright hoop centred at height 3.0, a ball at 2.6 gives 0.4
    // and passes the 0.3 limit; one at 2.8 gives 0.2 and is still watched.
    float below = vb::Vector3::Dot(up, HoopCenter() - ball->transform()->position());
    if (below <= 0.3f) return;
    // Through the ring: slow the ball once, so that it drops out of the net instead of flying on.
    if (HeldProp* held = ball->HeldProp(); held && held->rigidbody())
        held->rigidbody()->SetVelocity(held->rigidbody()->velocity() * 0.1f);
    // Forgetting the ball is what makes the slowing happen once; otherwise its speed would be cut
    // to a tenth again on each frame.
    _basketballProp = nullptr;
}

// With the fallback tuning the rim turns to 15 degrees in 0.2 s and, in fever mode, rests 0.2 s
// and goes on to 30 degrees before the board breaks. Each way out empties the handle, so it never
// refers to a finished run.
vb::Routine BasketballHoop::BendHoopFX() {
    BasketballHoopRefs* refs = _hoopRefs.get();
    vb::Transform* pivot = refs ? refs->HoopPivot() : nullptr;
    if (!pivot) {
        _bendHoopRoutine = {};
        co_return;
    }
    // The tuning is read once, at the start of the bend.
    struct Tuning {
        float bend = 15, bendTime = 0.2f, fever = 30, feverTime = 0.2f, pause = 0.2f;
        float spring = 10, springTime = 0.2f, elasticity = 1;
        int vibrato = 5;
    } config;
    if (const HoopConfig* c = _hoopConfig) {
        // The values are assigned by position, so their order must follow the members of Tuning.
        config = {c->MaxAngleToBendTo,      c->TimeToReachMaxBend, c->MaxAngleToBendToFever,
                  c->TimeToReachMaxBendFever, c->TimeBeforeSmashing, c->HoopSpringAmount,
                  c->HoopSpringDuration,    c->HoopSpringElasticity, c->HoopSpringVibrato};
    }
    auto bend = vb::DOLocalRotate(pivot, vb::Vector3(config.bend, 0, 0), config.bendTime);
    bend->SetEase(vb::Ease::OutQuint);
    co_await UntilDone(bend);

    // Fever mode is read after the first bend has ended, so it is the state at that moment that
    // decides about the smash, not the state at the dunk.
    Character* figure = _dunkingCharacter.get();
    if (figure && figure->IsFeverMode()) {
        co_await vb::WaitForSeconds(config.pause);
        // The references are looked up again after a wait, because the objects may have gone or
        // changed while the routine was suspended.
        refs = _hoopRefs.get();
        pivot = refs ? refs->HoopPivot() : nullptr;
        if (!pivot) {
            _bendHoopRoutine = {};
            co_return;
        }
        auto fever = vb::DOLocalRotate(pivot, vb::Vector3(config.fever, 0, 0), config.feverTime);
        co_await UntilDone(fever);
        refs = _hoopRefs.get();
        if (Backboard* board = refs ? refs->ActiveBackboard() : nullptr) board->Smash();
        if (auto* sound = ServiceLocator::Service<SoundController>::Get())
            sound->PlayBackboardSmash(static_cast<int>(_hoopStyle));
        for (auto& c : gameObject()->components())
            if (auto* explosive = dynamic_cast<IHoopExplosive*>(c.get())) explosive->Explode();
    }

    // Holds the rim bent for as long as the dunker hangs on it. If the character or its rig is
    // missing, the condition is false and the routine goes on at once.
    co_await vb::WaitWhile([this] {
        Character* c = _dunkingCharacter.get();
        HumanoidOutfit* rig = c ? c->Rig() : nullptr;
        return rig && rig->IsGrabbing();
    });
    if (auto* sound = ServiceLocator::Service<SoundController>::Get()) sound->PlayHoopBoing();
    refs = _hoopRefs.get();
    if (vb::Transform* springing = refs ? refs->HoopPivot() : nullptr)
        vb::DOPunchRotation(springing, vb::Vector3(config.spring, 0, 0), config.springTime, config.vibrato,
                            config.elasticity);
    _bendHoopRoutine = {};
}

// Brings the hoop back to its state before the dunk, and also works in the middle of a bend. With
// `_isDunked` cleared, the next dunk plays its effects again.
void BasketballHoop::OnReset() {
    _isDunked = false;
    BasketballHoopRefs* refs = _hoopRefs.get();
    if (refs && refs->ActiveBackboard()) refs->ActiveBackboard()->Reset();
    if (vb::Transform* hands = _handPointCenter.get()) hands->SetLocalRotation(vb::Quaternion::identity());
    if (vb::ParticleSystem* confetti = _confettiVFX.get()) {
        // Nested systems are stopped one by one, inactive ones included.
        for (vb::ParticleSystem* p : confetti->gameObject()->GetComponentsInChildren<vb::ParticleSystem>(true))
            p->Stop(true);
    }
    if (vb::Transform* pivot = refs ? refs->HoopPivot() : nullptr) {
        // The tweens are killed before the angle is set to zero, since a live one would turn the
        // pivot again on its next step.
        vb::Tween::Kill(pivot, false);
        pivot->SetLocalEulerAngles(vb::Vector3::zero());
    }
    // Killing the tween also ends the wait in UntilDone, so the bend must be stopped here, or it
    // would carry on to the smash and the spring.
    StopAndClear(_bendHoopRoutine);
    StopAndClear(_basketballHoopCollisionRoutine);
    // The pending delay was stopped just before, so nothing switches the rim on again until
    // another ball is handed over.
    if (vb::Collider* rim = _hoopRimCollider.get()) rim->SetEnabled(false);
    _basketballProp = nullptr;
    // Clears the dunker, so that a later ball without a character does not take over this one's
    // fever mode or grip.
    _dunkingCharacter = nullptr;
}

}  // namespace Pellow
