// How a Character's attempt ends: death and injuries, the dunk, the hang on the rim and the landing.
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
constexpr float kHangReleaseSpeed = 0.4f;
constexpr float kHangReleaseAlignment = 0.5f;
}  // namespace

// ---- Death and injuries ----

void Character::Kill(InjuryType type, float delay) {
    // An attempt already decided by a landing or a dunk cannot turn into a death, and neither can
    // one outside play or on a vessel. Nothing below runs in those cases, so OnKilled is not
    // raised either.
    HumanoidOutfit* rig = Rig();
    if (!IsGameInProgress() || _landed || _hasDunked || (rig && rig->IsAttachedToVessel())) return;
    _alive = false;
    _tucked = false;
    _lastInjury = type;
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    if (VibrationController* v = Vibration()) v->LargeVibration();
    if (CharacterProps* props = Props()) props->DropProp();
    if (rig) {
        rig->PlayInjuryAnimation(type);
        rig->ToggleRagdollGravity(true);
    }
    PlayDeathVFX(type);
    vb::StartRoutine(this, KillRoutine(delay));
    vb::Log::Info(std::string("Character died, type = ") + std::string(vb::EnumToString(type)));
    // Puts the rig's bodies back on their default layers, in case the figure died while set to
    // pass through portal frames.
    SetCharacterCollision(true);
    OnKilled.Invoke(type);
}

// Only head injuries have effects here. One effect is parented to the head and moves with it; the
// other is placed once in the world and stays where the impact happened.
void Character::PlayDeathVFX(InjuryType type) {
    if (type != InjuryType::Head) return;
    HumanoidOutfit* rig = Rig();
    vb::Transform* head = rig ? rig->GetHeadTransform() : nullptr;
    if (!head) return;
    if (_headInjuryVFX) {
        vb::Transform* t = _headInjuryVFX->transform();
        t->SetParent(head, false);
        t->SetLocalPosition({-0.2f, 0, 0});
        t->SetLocalRotation(vb::Quaternion::Euler(0, 90, 90));
        _headInjuryVFX->Play();
    }
    if (_injuryImpactVFX) {
        vb::Transform* t = _injuryImpactVFX->transform();
        vb::Vector3 pelvis = rig->RagdollPelvis() ? rig->RagdollPelvis()->transform()->position() : head->position();
        // Aims from the head to the pelvis. With the head at (0, 2, 0) and the pelvis at (0, 1, 0)
        // the facing is (0, -1, 0), so stepping back 0.75 along it puts the effect at (0, 2.75,
        // 0).
        vb::Vector3 facing = (pelvis - head->position()).normalized();
        t->SetPosition(head->position());
        // Without a pelvis body both points coincide and the direction is zero, so the effect
        // keeps the rotation it had.
        if (facing.magnitude() > 0) t->SetForward(facing);
        // Back along its own facing: beyond the head, away from the pelvis.
        t->SetPosition(head->position() - t->forward() * 0.75f);
        _injuryImpactVFX->Play();
    }
}

// Reports the failure after the wait. Even a zero delay waits one frame, so the level does not
// fail in the middle of the Kill call that started this.
vb::Routine Character::KillRoutine(float delay) {
    if (delay > 0) {
        co_await vb::WaitForSeconds(delay);
    } else {
        co_await vb::WaitForNextFrame();
    }
    // An AI figure's death ends here: it neither fails the level nor marks its rig as killed.
    if (!_isPlayer) co_return;
    if (GameController* game = Game()) game->FailedLevel();
    if (HumanoidOutfit* rig = Rig()) rig->SetKilled();
}

// CharacterCollider forwards its contacts here as well, so one volume may arrive more than once.
// The level-complete and Collected() checks keep a repeat from winning or counting again.
void Character::OnTriggerEnter(vb::Collider* other) {
    if (!other) return;
    vb::GameObject* object = other->gameObject();
    if (object->CompareTag("LevelWin")) {
        if (IsGameInProgress() && !IsLevelComplete()) {
            vb::Log::Info("win lvl 1");
            WonLevel();
        }
    } else if (object->CompareTag("Collectable")) {
        ICollectable* collectable = CharacterUtils::FindHandoff<ICollectable>(object, false);
        if (collectable && !collectable->Collected()) {
            collectable->Collect();
            ++_collected;
            if (IncentiveTextManager* texts = Incentives()) texts->ShowIncentive();
        }
    }
}

// Covers win surfaces that are solid instead of triggers. A dead figure that falls onto one does
// not win.
void Character::OnCollisionEnter(const vb::Collision& collision) {
    vb::GameObject* other = collision.gameObject();
    if (IsGameInProgress() && _alive && other && other->CompareTag("LevelWin")) {
        vb::Log::Info("win lvl 2");
        WonLevel();
    }
}

// ---- Dunk and win ----

void Character::WonLevel() {
    // Set for an AI figure too, but only the player's win reaches the game controller.
    _levelComplete = true;
    if (!_isPlayer) return;
    vb::Log::Info("Level complete");
    if (GameController* game = Game()) game->LevelComplete();
}

// Runs once per attempt, guarded by _hasDunked. It tells the hoop, sends the ball off, wins the
// level and then starts the hang on the rim, which goes on after the win.
void Character::Dunk(HeldProp* ball, IDunkHoop* hoop) {
    if (_hasDunked || !hoop) return;
    HumanoidOutfit* rig = Rig();
    _basketballHoopDunked = hoop;
    hoop->BallDunked(ball);
    CharacterFlipCounter* counter = FlipCounter();
    if (IncentiveTextManager* texts = Incentives()) texts->ShowDunkIncentive(counter ? counter->Flips() : 0);
    if (ball) {
        // The ball leaves towards the ring at the hand's speed, whichever way the hand was moving.
        vb::Vector3 direction = (hoop->HoopCenter() - ball->transform()->position()).normalized();
        vb::Muscle* hand = rig ? rig->RightHandMuscle() : nullptr;
        // Only the length of the hand's velocity is used: a hand moving at (3, 0, 4) has speed 5,
        // so with the ring straight below, the ball leaves at (0, -5, 0). Without a hand body the
        // speed is 0 and the ball is dropped with no push.
        float speed = hand && hand->rigidbody() ? hand->rigidbody()->velocity().magnitude() : 0.0f;
        ball->Drop(direction * speed, vb::Vector3::zero());
    }
    if (rig && rig->RagdollPelvis())
        _pelvisHoopDunkDistance = vb::Vector3::Distance(rig->RagdollPelvis()->transform()->position(), hoop->HoopCenter());
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    if (SoundController* sound = Sound()) sound->PlayDunk();
    _tucked = false;
    vb::Log::Info("win lvl 3");
    WonLevel();
    // IsHangingOnHoop reads this handle, so it is true while the routine runs.
    _releaseHoopRoutine = vb::StartRoutine(this, ReleaseHoopRoutine(_basketballHoopDunked));
    if (rig) rig->ToggleRagdollGravity(true);
    if (VibrationController* v = Vibration()) v->LargeVibration();
    // From here on Kill is ignored and a second Dunk returns at once.
    _hasDunked = true;
    OnDunked.Invoke();
}

// Renews the grip on the rim each frame until the swing has died down and the body hangs upright,
// then lets go and hands over to LandRoutine. A hoop that does not allow landing keeps the figure
// hanging, undamped, for as long as the figure, its rig and the hoop exist.
vb::Routine Character::ReleaseHoopRoutine(HandoffRef<IDunkHoop> hoop) {
    vb::Ref<Character> self(this);
    auto measure = [self](float& speed, float& alignment) {
        HumanoidOutfit* rig = self ? self->Rig() : nullptr;
        vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
        speed = pelvis ? pelvis->velocity().magnitude() : 0.0f;
        alignment = rig ? vb::Vector3::Dot(vb::Vector3::up(), rig->RagdollUp()) : 1.0f;
    };
    float speed = 0, alignment = 0;
    measure(speed, alignment);
    for (;;) {
        // The figure or the hoop may be destroyed during the wait, so both are checked on each
        // pass before any member is used.
        if (!self || !hoop) co_return;
        HumanoidOutfit* rig = Rig();
        if (!rig) co_return;
        const bool landFromHoop = hoop->LandFromHoop();
        // Judges the values measured on the previous pass, or before the loop on the first one.
        // Speed 0.3 with alignment 0.8 lets go; speed 0.3 with alignment 0.4 holds on, because the
        // body is still tilted about 66 degrees.
        if (speed < kHangReleaseSpeed && alignment >= kHangReleaseAlignment && landFromHoop) {
            rig->ReleaseRightHand();
            rig->ReleaseLeftHand();
            rig->PlayDropFromHoopAnimation();
            vb::StartRoutine(this, LandRoutine());
            // Cleared at the release so that IsHangingOnHoop turns false; the landing runs as a
            // separate routine outside this handle.
            _releaseHoopRoutine = {};
            co_return;
        }
        if (landFromHoop) rig->DampenPelvisVelocity(Config().HoopHangDamping);
        // Measured after the damping and before the grip is renewed; the next pass decides on
        // these numbers.
        measure(speed, alignment);
        rig->GrabOntoHoop(hoop.get(), true, true, false);
        co_await vb::WaitForNextFrame();
    }
}

// Keeps righting the falling figure and looks for ground below the pelvis once a frame. There is
// no time limit: it ends on a hit, when the jump flag is cleared, or when the figure, its rig or
// the pelvis is gone.
vb::Routine Character::LandRoutine() {
    vb::Ref<Character> self(this);
    for (;;) {
        if (!self || !_jumped) co_return;
        HumanoidOutfit* rig = Rig();
        if (!rig || !rig->RagdollPelvis()) co_return;
        const PlayerConfig& config = Config();
        rig->SelfCorrect(config.GrabHoopReleaseSelfCorrectForce, config.GrabHoopReleaseSelfCorrectLeanAmount);
        vb::RaycastHit hit;
        // Trigger colliders on the trajectory layers count as ground too, because the query asks
        // for them.
        if (vb::Physics::Raycast(rig->RagdollPelvis()->transform()->position(), vb::Vector3::down(), &hit,
                                 config.LandingCheckRayLength, config.TrajectoryCheckLayers,
                                 vb::QueryTriggerInteraction::Collide)) {
            if (_landingVFX) _landingVFX->transform()->SetPosition(hit.point);
            rig->Land(hit.point, false);
            // Blocks any later Kill, and the time stamp below starts TimeSinceLand.
            _landed = true;
            _timeOfLand = vb::Time::exactTime();
            co_return;
        }
        co_await vb::WaitForNextFrame();
    }
}

// Subtracts in double and narrows only the difference, so a long-running clock costs no precision:
// landing at 98 and asking at 100.5 gives 2.5. While the stamp still holds its initial 0, the
// result is the whole clock time.
float Character::TimeSinceLand() const { return static_cast<float>(vb::Time::exactTime() - _timeOfLand); }

}  // namespace Pellow
