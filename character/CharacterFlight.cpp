// The Character's lean, jump and flight: from the first touch to the landing, step by step.
#include "character/Character.h"
#include "rendering/portals/PortalCharacterTraveller.h"

#include "liveops/AnalyticsService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "character/CharacterCollider.h"
#include "character/CharacterDetails.h"
#include "character/CharacterFlipCounter.h"
#include "character/CharacterLeanHelper.h"
#include "character/CharacterUtils.h"
#include "character/ISlideRide.h"
#include "character/IVesselRide.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "character/CharacterShadow.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "character/CharacterInternals.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/puppet/Muscle.h"
#include "engine/text/Localization.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/ObjectivesBar.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/puppet/Puppet.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/audio/SoundController.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "rendering/cameras/CameraShakeCustom.h"
#include "ui/IncentiveTextManager.h"
#include "ui/UIService.h"

namespace Pellow {

using namespace character_internals;

namespace {
// Durations and gates in seconds. The three gates are compared with TimeSinceJump(), and not all
// alike: the tuck and look-ahead gates need strictly more than their value, while the release pose
// is allowed at exactly 0.5.
constexpr float kTapToJumpDuration = 0.5f;
constexpr float kShotDelay = 0.1f;
constexpr float kTuckGate = 0.1f;
constexpr float kReleasePoseGate = 0.5f;
constexpr float kLookAheadGate = 0.25f;

// Null both when no LevelController is registered and when no level is active, so callers test one
// pointer for both cases.
Level* ActiveLevel() {
    LevelController* levels = ServiceLocator::Service<LevelController>::Get();
    return levels ? levels->ActiveLevel() : nullptr;
}
}  // namespace

// ---- Lean and jump ----

vb::Transform* Character::LeanPivotParent() const {
    // The reference frame for lean and launch angles. Without a rig or pivot the figure's own
    // transform stands in. A pivot that has no parent gives null, which JumpRotationFromAngle
    // answers with the identity rotation.
    HumanoidOutfit* rig = Rig();
    vb::Transform* pivot = rig ? rig->LeanPivot() : nullptr;
    return pivot ? pivot->parent() : transform();
}

// Builds the tilt on the parent's rotation, not the pivot's. SetLeanFromAngle writes the result
// back to the pivot, so starting from the pivot itself would add each frame's angle to the last.
// An angle of 30 with _leanDirection 1 becomes Euler(-30, 0, 0), and an angle of 0 leaves the
// parent's own up as the launch direction.
vb::Quaternion Character::JumpRotationFromAngle(vb::Transform* leanPivotParent, float angle) const {
    if (!leanPivotParent) return vb::Quaternion::identity();
    return leanPivotParent->rotation() * vb::Quaternion::Euler(-_leanDirection * angle, 0, 0);
}

// The launch angle is stored before the pivot is looked up, so a jump still has its angle when
// there is no rig to pose. With an AddedLeanAmount of 5, an angle of 20 poses the pivot at 25
// while _launchAngle stays 20.
void Character::SetLeanFromAngle(float angle) {
    _launchAngle = angle;
    HumanoidOutfit* rig = Rig();
    vb::Transform* pivot = rig ? rig->LeanPivot() : nullptr;
    if (!pivot) return;
    // The pose leans a little further than the launch so that the figure reads as leaning into it.
    pivot->SetRotation(JumpRotationFromAngle(pivot->parent(), Config().AddedLeanAmount + angle));
}

// Sets the flag even without a rig, since the lean tween runs regardless. Tweens still running on
// the pivot are killed because they would compete with the rotation SetLeanFromAngle writes during
// the lean.
void Character::StartLean() {
    _leaning = true;
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    rig->PlayLeaningAnimation();
    if (vb::Transform* pivot = rig->LeanPivot()) vb::Tween::Kill(TweenKey(pivot));
}

// Sweeps _leanValue from 0 to `to`, poses the figure on each update and ends in Jump. The
// callbacks hold a Ref and test it, because the tween can outlive the figure.
void Character::LeanTween(float to, float duration, bool inSine, float perfectAngle, float forceMultiplier,
                          bool endWithFinalAngle) {
    vb::Ref<Character> self(this);
    _leanValue = 0;
    auto tween = vb::Tween::To<float>([self] { return self ? self->_leanValue : 0.0f; },
                                      [self](const float& a) {
                                          if (self) self->_leanValue = a;
                                      },
                                      to, duration);
    tween->SetEase(inSine ? vb::Ease::InSine : vb::Ease::InQuad);
    // The id under which Jump kills the sweep when the jump comes before the lean has run its
    // course.
    tween->SetId(kLeanTweenId);
    tween->SetTarget(static_cast<vb::Object*>(this));
    tween->OnUpdate([self] {
        if (self) self->SetLeanFromAngle(self->_leanValue);
    });
    // With endWithFinalAngle the sweep's target also serves as the perfect angle. Otherwise the
    // caller's perfect angle is the measure, so a lean that runs to its end is judged by how far
    // MaxLean lies from it.
    tween->OnComplete([self, to, perfectAngle, forceMultiplier, endWithFinalAngle] {
        if (self) self->Jump(endWithFinalAngle ? to : perfectAngle, forceMultiplier);
    });
}

// When OverideLeanAndReturnJumpVelocity has fixed the angle, only the leaning state starts. No
// sweep runs, so the preset angle is not overwritten and nothing here leads to Jump.
void Character::StartLeaning(float perfectAngle) {
    StartLean();
    if (_angleOveride) return;
    const PlayerConfig& config = Config();
    // Held to the end of the lean: the figure tips over without launch speed.
    LeanTween(config.MaxLean, config.LeanDuration, true, perfectAngle, 0.0f, false);
}

// The force multiplier passed in is ignored: the tap jump launches at full force once the
// half-second sweep ends.
void Character::TapToJump(float perfectAngle, float /*forceMultiplier*/) {
    StartLean();
    LeanTween(perfectAngle, kTapToJumpDuration, false, perfectAngle, 1.0f, true);
}

// Unlike StartLeaning, this runs its sweep even when the angle was overridden, and it ends in a
// full-force jump.
void Character::StartLeaningWithPreDefinedAngle(float targetAngle) {
    StartLean();
    LeanTween(targetAngle, Config().LeanDuration, true, targetAngle, 1.0f, true);
}

// Turns the current lean into a launch. The state and direction are fixed here at once, while the
// physical shot follows in JumpRoutine after kShotDelay.
void Character::Jump(float perfectAngle, float forceMultiplier) {
    const PlayerConfig& config = Config();
    _leaning = false;
    _jumped = true;
    _jumpTime = vb::Time::exactTime();

    vb::Transform* parent = LeanPivotParent();
    // A near miss is snapped to the perfect angle. With a PerfectRange of 3 and a perfect angle of
    // 40, a launch angle of 38.5 is 1.5 off and flies at 40. One of 37 is exactly 3 off, fails the
    // strict comparison and flies at 37.
    const bool perfect = config.PerfectRange > std::fabs(_launchAngle - perfectAngle);
    _launchDirection = JumpRotationFromAngle(parent, perfect ? perfectAngle : _launchAngle) * vb::Vector3::up();
    if (perfect) {
        GameConfig* game = ConfigFinder::Instance()->GameConfig();
        // Only the praise and the event depend on the control scheme. The snapped direction above
        // applies with tap-to-jump too, and also when no GameConfig is loaded.
        if (game && !game->UseTapToJump) {
            if (IncentiveTextManager* texts = Incentives()) texts->ShowPerfectIncentive();
            OnPerfectJump.Invoke();
        }
    }
    // Stops the sweep so that its completion cannot call Jump a second time after an early
    // release.
    vb::Tween::Kill(kLeanTweenId);
    if (HumanoidOutfit* rig = Rig()) rig->PlayJumpAnimation();
    _jumpRoutine = vb::StartRoutine(this, JumpRoutine(_launchDirection, forceMultiplier));
    // Reports the angle actually reached, not the one a perfect jump was snapped to.
    AnalyticsService::TrackJumped(perfect, perfectAngle, _launchAngle);
}

// The arguments are taken by value because the routine suspends, so the shot uses the direction
// and force as they were at the jump.
vb::Routine Character::JumpRoutine(vb::Vector3 direction, float forceMultiplier) {
    if (HumanoidOutfit* rig = Rig()) rig->ActivateRagdoll();
    co_await vb::WaitForSeconds(kShotDelay);
    // The rig is looked up again after the wait instead of being kept across it, since the
    // figure's model may have changed meanwhile. OnLaunched is raised below even if there is no
    // rig to shoot.
    if (HumanoidOutfit* rig = Rig()) rig->ShootRagdoll(direction * (Config().JumpForce * forceMultiplier), true);
    if (VibrationController* v = Vibration()) v->MediumVibration();
    if (SoundController* sound = Sound()) {
        sound->PlayJumpGrunt();
        sound->PlayAirFalling();
    }
    OnLaunched.Invoke();
}

// Fixes the lean from outside and returns the matching full-force launch velocity. The override
// flag stays set on return, which keeps a later StartLeaning from sweeping the angle away.
vb::Vector3 Character::OverideLeanAndReturnJumpVelocity(float angle) {
    _angleOveride = true;
    if (HumanoidOutfit* rig = Rig()) rig->PlayLeaningAnimation();
    SetLeanFromAngle(angle);
    // The same reference as the jump itself, so the preview is the arc the jump will fly.
    return JumpRotationFromAngle(LeanPivotParent(), angle) * vb::Vector3::up() * Config().JumpForce;
}

float Character::HoldTimeForAngle(float angle, const PlayerConfig& config) {
    return CharacterUtils::HoldTimeForAngle(angle, config);
}

// ---- Flight ----

void Character::Flip() {
    // Before the jump there is no flight to tuck in.
    if (!_jumped || !(TimeSinceJump() > kTuckGate) || _hasDunked || _isInWormhole) return;
    // Set even while the figure is attached to a vessel, where only the tuck pose is withheld.
    // FixedUpdate picks TuckedStep by this flag.
    _tucked = true;
    HumanoidOutfit* rig = Rig();
    if (rig && !rig->IsAttachedToVessel()) rig->PlayTuckAnimation();
}

// Untucking is unconditional; only the pose is gated. A release 0.3 seconds after the jump ends
// the tucked step but plays no release animation.
void Character::Release() {
    _tucked = false;
    HumanoidOutfit* rig = Rig();
    if (rig && TimeSinceJump() >= kReleasePoseGate && !_isInWormhole && !_isApproachingVessel &&
        !rig->IsAttachedToVessel())
        rig->PlayReleaseAnimation();
}

void Character::Update() {
    HumanoidOutfit* rig = Rig();
    if (rig && rig->Initiated()) {
        if (CharacterCollider* collider = Collider()) collider->transform()->SetPosition(rig->GetCenterOfMass());
    }
    if (rig && _isInWormhole) rig->PlayWormhole();
    if (IsGameInProgress()) UpdateLandingSpotDistances();
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    CharacterLeanHelper* arc = LeanHelper();
    if (arc) {
        // A missing GameConfig counts as the helper being switched on.
        if (_leaning && (!game || game->UseLeanHelper) && rig && rig->CenterOfMassTransform()) {
            // Uses the raw launch angle, without the added lean of the pose and without the snap
            // to the perfect angle that Jump may apply.
            vb::Vector3 direction = JumpRotationFromAngle(LeanPivotParent(), _launchAngle) * vb::Vector3::up();
            arc->ShowLeanHelper(rig->CenterOfMassTransform()->position(), direction, Config().JumpForce);
        } else {
            arc->HideLeanHelper();
        }
    }
}

// Keeps two measures: the full distance from pelvis to final target, and the horizontal distance
// from centre of mass to goal centre. When an input is missing, the measure that needs it keeps
// its last value.
void Character::UpdateLandingSpotDistances() {
    HumanoidOutfit* rig = Rig();
    ::Pellow::Level* level = ActiveLevel();
    if (!rig || !level) return;
    if (LevelTarget* target = level->FinalTarget(); target && rig->RagdollPelvis())
        _distanceToLandingSpot = vb::Vector3::Distance(rig->RagdollPelvis()->transform()->position(),
                                                       target->transform()->position());
    // A level without goals has no goal centre: the flat distance stays as it is.
    if (level->TotalGoals() == 0 || !rig->CenterOfMassTransform()) return;
    vb::Vector3 d = rig->CenterOfMassTransform()->position() - level->GoalCenter();
    // Height is dropped, so an offset of (3, 10, 4) counts as 5.
    d.y = 0;
    _distanceToLandingSpotFlat = d.magnitude();
}

void Character::LateUpdate() {
    HumanoidOutfit* rig = Rig();
    if (!rig || !rig->Initiated()) return;
    vb::Puppet* puppet = rig->Puppet();
    if (!puppet || !puppet->initiated()) return;
    if (CharacterProps* props = Props()) props->PositionProp();
    // Update reads this transform for the lean arc and the flat distance, so it works with the
    // position stored here at the end of the previous frame.
    if (vb::Transform* com = rig->CenterOfMassTransform()) com->SetPosition(rig->GetCenterOfMass());
}

void Character::FixedUpdate() {
    HumanoidOutfit* rig = Rig();
    // The rig drives nothing until its set-up has built the pelvis joint and the body list.
    if (!rig || !rig->Initiated()) return;
    if (CharacterShadow* shadow = _shadow.Get(gameObject(), true)) shadow->CastShadow(rig);
    // The branches are in order of priority: hanging on the rim beats the cannon modes, which beat
    // tucking. A tuck flag left set therefore has no effect while the figure grabs. Bullet mode
    // counts only while there is a cannon being fired from.
    if (rig->IsGrabbing()) {
        // Hanging on the rim: firm arms, no spin and no damping.
        if (vb::Puppet* puppet = rig->Puppet()) {
            puppet->SetMuscleSpring(300);
            puppet->SetMuscleDamper(100);
        }
        rig->SetShouldersMuscleWeight(0.3f);
    } else if (_currentCannonMode == CannonMode::CannonBall ||
               (_currentCannonMode == CannonMode::Bullet && _cannonBeingFiredFrom)) {
        CannonStep(rig);
    } else if (_tucked) {
        TuckedStep(rig);
    } else {
        StretchedStep(rig);
    }
    // Looking ahead starts a quarter second after the jump and stops on landing or death.
    if (_alive && !_landed && _jumped && TimeSinceJump() > kLookAheadGate) {
        PerceptionCheck();
        TrajectoryCheck();
    }
    SliceCheck();
    if (_alive) PortalExitCheck();
}

// Keeps the pelvis in the movement plane when the tuning asks for it.
void Character::LockToAxis(HumanoidOutfit* rig) {
    const PlayerConfig& config = Config();
    vb::Rigidbody* pelvis = rig->RagdollPelvis();
    if (!pelvis) return;
    // The two locks are switched separately and use different helpers. The forward lock is skipped
    // while the eased helper does not exist.
    if (config.LockVelocityToAxis) CharacterUtils::LockVelocityToAxis(pelvis, AxisHelperY());
    if (config.LockForwardToAxis && _axisHelperXYZEased)
        CharacterUtils::LockTransformForwardToAxis(pelvis->transform(), _axisHelperXYZEased.get());
}

void Character::TuckedStep(HumanoidOutfit* rig) {
    const PlayerConfig& config = Config();
    // The pelvis joint is the puppet's root: the puppet writes its drive every step, so the spin goes
    // through it. RotateForce is about the joint's x axis, the figure's right; the windup counts a
    // turn of -RotateDirection about the right vector as positive.
    if (vb::Puppet* puppet = rig->Puppet()) {
        vb::Vector3 spin = AxisHelperY()->right() * (-_rotateDirection * config.RotateForce.x);
        puppet->SetRootSpin(spin, config.RotateForceMax, config.AngularXDrivePositionDamper);
    }
    if (vb::Rigidbody* pelvis = rig->RagdollPelvis()) {
        // Acceleration mode leaves the pelvis mass out, so the tuned value has the same effect on
        // light and heavy rigs.
        pelvis->AddForce(vb::Vector3(0, 0, -config.TuckVelocityResistance), vb::ForceMode::Acceleration);
        pelvis->SetAngularDrag(config.TuckAngularDrag);
    }
    if (vb::Puppet* puppet = rig->Puppet()) {
        puppet->SetMuscleSpring(config.TuckMuscleSpring);
        puppet->SetMuscleDamper(config.TuckMuscleDamping);
    }
    LockToAxis(rig);
    // The held prop can slice only in the tuck; StretchedStep withdraws it again.
    if (CharacterProps* props = Props())
        if (HeldProp* prop = props->ActiveProp()) prop->SetCanSlice(true);
}

// Ends the spin at each source: the puppet's root drive, the joint's target and the pelvis's own
// angular velocity. Stopping just one would let the others carry the turn on. In a wormhole the
// body is left alone, but the prop still stops slicing.
void Character::StretchedStep(HumanoidOutfit* rig) {
    const PlayerConfig& config = Config();
    if (!_isInWormhole) {
        if (vb::Puppet* puppet = rig->Puppet()) puppet->StopRootSpin();
        if (vb::ConfigurableJoint* joint = rig->PelvisJoint()) joint->targetAngularVelocity = vb::Vector3::zero();
        vb::Rigidbody* pelvis = rig->RagdollPelvis();
        if (pelvis && !pelvis->isKinematic()) pelvis->SetAngularVelocity(vb::Vector3::zero());
        rig->DampenAngular(config.StretchedAngularDrag);
        if (vb::Puppet* puppet = rig->Puppet()) {
            puppet->SetMuscleSpring(config.StretchedMuscleSpring);
            puppet->SetMuscleDamper(config.StretchedMuscleDamping);
        }
        // Locking needs a puppet that is not in kinematic mode, whereas TuckedStep locks without
        // asking.
        if (rig->Puppet() && rig->Puppet()->mode() != vb::PuppetMode::Kinematic) LockToAxis(rig);
    }
    if (CharacterProps* props = Props())
        if (HeldProp* prop = props->ActiveProp()) prop->SetCanSlice(false);
}

// ---- Flip feedback ----

void Character::FeedbackFlip(const FlipFeedback& flip) {
    // The objectives bar is refreshed for every flip, before the gold case can return early.
    UIService* ui = ServiceLocator::Service<UIService>::Get();
    if (ui && ui->ViewStack())
        if (InGameViewModel* screen = ui->ViewStack()->GetViewModel<InGameViewModel>())
            if (ObjectivesBar* bar = screen->ObjectivesBar()) bar->UpdateObjectives();
    SoundController* sound = Sound();
    if (flip.whoosh && sound) sound->PlayFlipWhoosh();
    VibrationController* vibration = Vibration();
    IncentiveTextManager* texts = Incentives();
    // Gold replaces the ordinary feedback. A gold flip without fever gives just the small
    // vibration and no text, and fever is not looked at unless gold is set.
    if (flip.gold) {
        if (flip.fever) {
            if (sound) sound->PlayBonusAcheived();
            if (texts) texts->ShowFeverIncentiveCombo(flip.flips);
        }
        if (vibration) vibration->SmallVibration();
        return;
    }
    // The English word stands in when the term has no translation entry, so a count of 3 then
    // shows as "+3 flips".
    std::string term = vb::Localization::HasTerm("flips") ? vb::Localization::Get("flips") : std::string("flips");
    if (texts) texts->ShowTextIncentive("+" + std::to_string(flip.flips) + " " + term);
    if (vibration) vibration->LargeVibration();
}

}  // namespace Pellow
