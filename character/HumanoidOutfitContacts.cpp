// The HumanoidOutfit against the world: hoop grabs, vessels, landing, slides and body contacts.
#include "character/HumanoidOutfit.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "character/IHoopGrabPoints.h"
#include "character/ISlideRide.h"
#include "character/IVesselRide.h"
#include "character/OutfitIK.h"
#include "character/RDCollisionDetector.h"
#include "character/RootMotionRedirect.h"
#include "character/TargetPosePhysics.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "foundation/utils/TransformDeepChildExtension.h"

namespace Pellow {

// ---------------------------------------------------------------- hoop, vessel, landing

void HumanoidOutfit::SelfCorrect(float force, float leanAmount) {
    // The vector part of a shortest-arc quaternion is its axis times the sine of half the angle,
    // so the torque fades to zero as `target` nears world up and grows with the tilt, to about
    // 0.71 of full at 90 degrees. `leanAmount` shifts the rest pose: at 0 the pelvis settles
    // upright, at 1 it settles pitched 45 degrees toward its own forward axis.
    if (!_ragdollPelvis) return;
    vb::Transform* p = _ragdollPelvis->transform();
    vb::Vector3 target = p->up() - p->forward() * leanAmount;
    vb::Quaternion q = vb::Quaternion::FromToRotation(target, vb::Vector3::up());
    // Scaling by mass keeps the torque per kilogram constant when the mass is changed: `force`
    // applies as given at 10 kg and is halved at 5 kg.
    _ragdollPelvis->AddTorque(vb::Vector3(q.x, q.y, q.z) * force * (_ragdollPelvis->mass() / 10.0f), vb::ForceMode::Force);
}

void HumanoidOutfit::Land(const vb::Vector3& position, bool /*slice*/) {
    Character* c = character();
    // A character that has already landed is left alone, while an outfit with no character goes on
    // and only skips the steps that need one.
    if (c && c->Landed()) return;
    if (!_initiated) return;
    PlayLandingAnimation();
    // The target pose is moved and stood upright first, and the model's local offset is cleared
    // next, so that the heading set last on the container turns a figure standing exactly on
    // `position`.
    _targetPosePhysics->transform()->SetPosition(position);
    _targetPosePhysics->transform()->SetUp(vb::Vector3::up());
    AnimatedModel()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
    if (c) _animatorContainer->SetForward(c->AxisHelperY()->forward());
    PlayLandingAnimation();
    _targetPosePhysics->EnablePhysics(_ragdollPelvis ? _ragdollPelvis->velocity() : vb::Vector3::zero());

    // Tweens of an earlier landing would go on writing the same two weights, so they are stopped
    // before new ones start.
    for (auto& t : _weightTweens) t->Kill();
    _weightTweens.clear();
    // The setters hold their own reference to the puppet and test it at each step, so they need
    // nothing from this object while they run.
    vb::Ref<vb::Puppet> puppet = _puppet;
    float mappingTime = _playerConfig ? _playerConfig->LandingMappingWeightTime : 2.0f;
    float pinTime = _playerConfig ? _playerConfig->LandingPinWeightTime : 2.0f;
    // Mapping runs downward as the tween rises: at t = 0.25 the weight is 0.75, and it ends at 0.
    // The pin weight below goes the other way, from 0 to 1, each over its own configured time.
    auto mapping = vb::Tween::To<float>([] { return 0.0f; },
                                        [puppet](const float& t) {
                                            if (puppet) puppet->SetMappingWeight(1 - t);
                                        },
                                        1.0f, mappingTime);
    mapping->SetTarget(static_cast<vb::Object*>(this));
    auto pin = vb::Tween::To<float>([] { return 0.0f; },
                                    [puppet](const float& p) {
                                        if (puppet) puppet->SetPinWeight(p);
                                    },
                                    1.0f, pinTime);
    pin->SetTarget(static_cast<vb::Object*>(this));
    _weightTweens.push_back(mapping);
    _weightTweens.push_back(pin);
    vb::StartRoutine(this, LandRoutine());
}

// Waits up to two seconds, or less if the game stops being in progress, then plays the fist bump
// only for a character that jumped and completed the level. The character is fetched anew after
// each wait, since it may have gone between frames.
vb::Routine HumanoidOutfit::LandRoutine() {
    float elapsed = 0;
    for (;;) {
        Character* c = character();
        if (!(elapsed < 2.0f && c && c->IsGameInProgress())) break;
        co_await vb::NextFrame();
        elapsed += vb::Time::deltaTime();
    }
    Character* c = character();
    if (c && c->Jumped() && c->LevelComplete()) PlayFistBumpAnimation();
}

void HumanoidOutfit::GrabOntoHoop(IHoopGrabPoints* hoop, bool leftHand, bool rightHand, bool rotateHandCenter) {
    Character* c = character();
    if (!hoop || !c) return;
    // Both grab points are worked out from the heading of the axis helper, not from the pelvis,
    // which may be turned any way in flight.
    vb::Vector3 center = hoop->HoopCenter();
    vb::Vector3 forward = c->AxisHelperY()->forward();
    if (rotateHandCenter)
        if (vb::Transform* hpc = hoop->HandPointCenter()) hpc->SetRotation(vb::Quaternion::LookRotation(-forward, hpc->up()));
    vb::Vector3 leftPos = hoop->GetLeftHandGrabPosition(forward);
    vb::Vector3 rightPos = hoop->GetRightHandGrabPosition(forward);
    // With the pelvis flipped the two points trade places, so each hand takes the one the other
    // would have had.
    if (IsPelvisRightFlipped()) std::swap(leftPos, rightPos);
    auto place = [&](vb::ConfigurableJoint* joint, const vb::Vector3& at) {
        if (!joint) return;
        joint->transform()->SetPosition(at);
        // A joint placed on the hoop's center has no direction to face, so it keeps its rotation
        // rather than normalizing a near-zero vector.
        vb::Vector3 d = center - at;
        if (d.magnitude() >= 0.00001f) joint->transform()->SetForward(d.normalized());
    };
    // The joint must be placed before the grab, because `GrabOntoPoints` reads its position for
    // the arm's IK target and connects the hand to it there.
    if (leftHand) {
        place(c->LeftHandJoint(), leftPos);
        GrabOntoPoints(c->LeftHandJoint(), nullptr, nullptr);
    }
    if (rightHand) {
        place(c->RightHandJoint(), rightPos);
        GrabOntoPoints(nullptr, c->RightHandJoint(), nullptr);
    }
    PlayGrabbedHoopClip();
}

// A null joint leaves that hand's state untouched, which lets `GrabOntoHoop` take hold with one
// hand at a time.
void HumanoidOutfit::GrabOntoPoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right, vb::Collider* /*grab*/) {
    auto grab = [&](vb::ConfigurableJoint* joint, vb::Muscle* hand, bool isLeft) {
        if (!joint) return;
        (isLeft ? _isGrabbingLeftHand : _isGrabbingRightHand) = true;
        if (_outfitIK) {
            if (isLeft)
                _outfitIK->SetLeftArmTarget(joint->transform()->position());
            else
                _outfitIK->SetRightArmTarget(joint->transform()->position());
        }
        // Taking the rim again with the hand that holds it keeps the hold: a new connection would rebuild
        // the joint at the hand's current pose and let the figure slip.
        vb::Rigidbody* body = hand ? hand->rigidbody() : nullptr;
        if (joint->connectedBody() != body) joint->SetConnectedBody(body);
        // The two angular axes are locked after the hand is connected, and `ApplyLimits` comes
        // last so that it sees both new settings.
        joint->angularZMotion = vb::ConfigurableJointMotion::Locked;
        joint->angularYMotion = vb::ConfigurableJointMotion::Locked;
        joint->ApplyLimits();
    };
    grab(left, _leftHandMuscle, true);
    grab(right, _rightHandMuscle, false);
    PlayGrabbedHoopClip();
}

// The flag is cleared even without a character or joint, so `IsGrabbing` cannot stay true on
// account of this hand. The other hand keeps its hold.
void HumanoidOutfit::ReleaseLeftHand() {
    _isGrabbingLeftHand = false;
    if (Character* c = character(); c && c->LeftHandJoint()) c->LeftHandJoint()->SetConnectedBody(nullptr);
}

void HumanoidOutfit::ReleaseRightHand() {
    _isGrabbingRightHand = false;
    if (Character* c = character(); c && c->RightHandJoint()) c->RightHandJoint()->SetConnectedBody(nullptr);
}

void HumanoidOutfit::AttachToVessel(IVesselRide* vessel) {
    if (!vessel || vessel->Detached()) return;
    // The state and the kinematic mode are set before `Attach`, so the vessel receives a figure
    // that already reports itself attached.
    _isAttachedToVessel = true;
    _activeVessel = vessel;
    _puppet->SetMode(vb::PuppetMode::Kinematic);
    vessel->Attach(this);
}

// Only the outfit's side is undone here; the vessel is not told.
void HumanoidOutfit::DetachFromVessel() {
    _isAttachedToVessel = false;
    _activeVessel = nullptr;
    _puppet->SetMode(vb::PuppetMode::Active);
}

// ---------------------------------------------------------------- slide

void HumanoidOutfit::SlideUpdate() {
    if (!_isOnSlide || !_activeSlide || !_initiated || !_ragdollPelvis) return;
    Character* c = character();
    ISlideRide* slide = _activeSlide;
    vb::Vector3 v = slide->GetFireVelocity(GetCenterOfMass());
    // The fraction of the slide covered scales the speed asked for: with a fire speed of 20 and
    // half the slide done, a pelvis slower than 10 is raised to 10, and a faster one is not
    // slowed.
    float p = slide->ProjectFraction(_pelvisTransform->position());
    float pelvisSpeed = _ragdollPelvis->velocity().magnitude();
    if (slide->ModifyPlayerVelocityToReachNextTarget() && pelvisSpeed < v.magnitude() * p)
        ModifyPelvisVelocity(v.magnitude() * p);
    // At the end the slide's collision goes off and later calls return at the top. `_activeSlide`
    // stays set because `OnPelvisColliderExit` needs it to switch the collision back on. The rest
    // of this call still steers the figure once more.
    if (p == 1.0f) {
        c->ReachedEndOfSlide();
        slide->ToggleSlideCollision(false);
        _isOnSlide = false;
    }
    vb::Vector3 forward = c->AxisHelperY()->forward();
    vb::Vector3 at = _ragdollPelvis->position();
    float turn = slide->GetTurnAmountOnSlide(forward, at);
    // The look-ahead offset uses the size of the turn, so left and right bends count alike, while
    // the roll below keeps the sign and leans to either side. With tilting 40 and a maximum of 15,
    // a turn of 0.5 gives 20 and is clamped to 15.
    vb::Vector3 axis = slide->GetForwardPositionFromOffset(forward, at, std::fabs(turn) * _gameConfig->SlideCharacterTurnAxisOffset);
    float roll = std::clamp(turn * _gameConfig->SlideCharacterTilting, -_gameConfig->SlideCharacterTiltingMax,
                            _gameConfig->SlideCharacterTiltingMax);
    vb::Quaternion rotation = vb::Quaternion::LookRotation(axis, vb::Quaternion::AngleAxis(roll, axis) * vb::Vector3::up());
    c->ChangeAxis(rotation, nullptr, _gameConfig->SlideAxisEasing, _gameConfig->SlideAxisEasing);

    // Every frame at or above the minimum speed refills the timer, so separate slow spells do not
    // add up.
    if (_ragdollPelvis->velocity().magnitude() < _gameConfig->MinimumSlideMagnitude) {
        if (_slideKillTimer > 0) _slideKillTimer -= vb::Time::deltaTime();
        if (_slideKillTimer <= 0) {
            _lastFailObjectName = "Slide";
            c->Kill(InjuryType::Body, 1.0f);
            if (_soundController)
                _soundController->PlayInjury(static_cast<int>(InjuryType::Body), static_cast<int>(InjuryIntensity::Low), name());
        }
    } else {
        _slideKillTimer = _gameConfig->IdleSlideKillTimer;
    }
}

// ---------------------------------------------------------------- contacts

bool HumanoidOutfit::CharacterReadyForCollision() const {
    // The gate for all the contact handlers except the pelvis exit. Contacts in the first half
    // second after the jump are ignored, as are those while a hand holds on, so a touch at 0.3 s
    // does nothing and one at 0.5 s counts.
    Character* c = character();
    return c && c->Alive() && !(c->TimeSinceJump() < 0.5f) && !IsGrabbing() && !c->Landed() && c->Jumped();
}

// Callers must have passed `CharacterReadyForCollision`, since the character is used here without
// a null check.
void HumanoidOutfit::HandleDeadlyHit(const vb::Collision& collision, InjuryType type) {
    Character* c = character();
    vb::GameObject* other = collision.gameObject();
    // The name is stored before `Kill`, so anything that reacts to the death can already read it.
    _lastFailObjectName = other ? other->name() : std::string();
    c->Kill(type, 1.0f);
    // These cases silence only the injury sound; `Kill` has been called by then.
    if (c->IsLevelComplete() || c->IsApproachingVessel() || _isAttachedToVessel) return;
    InjuryIntensity intensity = _playerConfig ? _playerConfig->DefineInjuryIntensity(collision.impulse().magnitude())
                                              : InjuryIntensity::Low;
    if (_soundController) _soundController->PlayInjury(static_cast<int>(type), static_cast<int>(intensity), name());
}

// The figure's own limbs are not something it can crash into.
bool HumanoidOutfit::IsOwnBody(const vb::Collision& collision) const {
    // A collider without a rigidbody, such as fixed scenery, is never the figure's own.
    vb::Rigidbody* other = collision.rigidbody();
    return other && std::find(_ragdollRigidbodies.begin(), _ragdollRigidbodies.end(), other) != _ragdollRigidbodies.end();
}

void HumanoidOutfit::OnHeadCollision(const vb::Collision& collision) {
    if (!CharacterReadyForCollision() || IsOwnBody(collision)) return;
    vb::GameObject* other = collision.gameObject();
    // The tag can only excuse a hit: without a config or an object to ask about, the contact
    // counts as deadly.
    if (_gameConfig && other && !_gameConfig->TagKillsPlayer(other->tag())) return;
    HandleDeadlyHit(collision, InjuryType::Head);
}

void HumanoidOutfit::OnLegCollision(const vb::Collision& collision) {
    // The readiness check comes first because it also proves the character is there for the next
    // call. Unlike head hits, leg hits count only while the game is in progress.
    if (!CharacterReadyForCollision() || !character()->IsGameInProgress() || IsOwnBody(collision)) return;
    vb::GameObject* other = collision.gameObject();
    if (_gameConfig && other && !_gameConfig->TagKillsPlayer(other->tag())) return;
    HandleDeadlyHit(collision, InjuryType::Legs);
}

void HumanoidOutfit::OnPelvisCollider(vb::Collider* other) {
    if (!other || !CharacterReadyForCollision()) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == "Slide") {
        // A slide's collider may sit on a child object, so the trigger component is sought on the
        // object that carries the rigidbody, if there is one.
        vb::Rigidbody* body = other->attachedRigidbody();
        vb::GameObject* owner = body ? body->gameObject() : other->gameObject();
        auto* trigger = owner->GetComponent<ISlideTrigger>();
        if (!trigger) {
            vb::Log::Error("Slide Generator component not found!");
            return;
        }
        _isOnSlide = true;
        ToggleRagdollGravity(true);
        _activeSlide = trigger->Slide();
    } else if (tag == "Pipe") {
        _isInPipe = true;
        vb::Log::Error("InPipe");
    } else if (tag == "Coin") {
        // A coin touched again after being hit is skipped, so passing through it with several
        // contacts collects it once.
        if (auto* coin = other->gameObject()->GetComponent<ICoinPickup>(); coin && !coin->HasBeenHit()) coin->Hit();
    }
}

void HumanoidOutfit::OnPelvisColliderExit(vb::Collider* other) {
    // Leaving is not gated by readiness, so the pipe flag and the slide's collision are restored
    // even if the figure has died, landed or grabbed something since entering.
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == "Slide" && _activeSlide)
        _activeSlide->ToggleSlideCollision(true);
    else if (tag == "Pipe")
        _isInPipe = false;
}

}  // namespace Pellow
