/*
 * Works out where a figure landing on the pad is thrown, judges whether its pose lets it bounce,
 * and plays the pad's reaction. Bounce gives the particles, sound, vibration and squash, counts
 * the bounce and restarts the cooldown, but does not move the figure: the caller takes the throw
 * from GetBounceVelocity. Directions come from RedirectRule, fed with the pad's target, force and
 * angle. Awake must run before Bounce or OnReset, as both put the model back to the pose recorded
 * there.
 */
#include "mechanics/Trampoline.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "foundation/audio/SoundController.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/PlayerController.h"
#include "mechanics/RedirectRule.h"

namespace Pellow {

VB_COMPONENT(Trampoline);

namespace {
// The right direction of the player's figure's ragdoll pelvis, if there is such a figure.
std::optional<vb::Vector3> PlayerPelvisRight() {
    if (Character* c = PlayerController::PlayerFigure())
        if (HumanoidOutfit* rig = c->Rig(); rig && rig->RagdollPelvis()) return rig->RagdollPelvis()->transform()->right();
    return std::nullopt;
}
}  // namespace

void Trampoline::Serialize(vb::FieldIO& io) {
    io("_customAngle", _customAngle);
    io("_model", _model);
    io("_bounceForce", _bounceForce);
    io("_bounceParticles", _bounceParticles);
    io("_overideTweenValues", _overideTweenValues);
    io("_scaleOveride", _scaleOveride);
    io("_timeOveride", _timeOveride);
    io("_centerPoint", _centerPoint);
    io("_levelTarget", _levelTarget);
}

void Trampoline::Awake() {
    if (ConfigFinder* configs = ConfigFinder::Instance()) _gameConfig = configs->GameConfig();
    if (vb::GameObject* model = _model.get()) {
        _initialModelLocalPosition = model->transform()->localPosition();
        _initialModelLocalRotaion = model->transform()->localRotation();
        _initialModelScale = model->transform()->localScale();
    }
    // A target already set is kept. Otherwise it is looked for on the grandparent, and stays empty
    // if there is no grandparent or it has no LevelTarget.
    if (!_levelTarget) {
        vb::Transform* parent = transform()->parent();
        vb::Transform* grandparent = parent ? parent->parent() : nullptr;
        if (grandparent) _levelTarget = grandparent->gameObject()->GetComponent<LevelTarget>();
    }
}

void Trampoline::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
}

void Trampoline::OnDisable() { _reset.Unsubscribe(); }

// Read from the clock as it is kept, so that the same frames of an attempt cross the cooldown however
// long the game has run.
float Trampoline::TimeSinceLastBounce() const { return static_cast<float>(vb::Time::exactTime() - _timeOfLastBounce); }

vb::Vector3 Trampoline::GetBounceDirection(const std::optional<vb::Vector3>& landingPosition, bool debugMode) const {
    RedirectRule::Input in;
    in.ownTarget = _levelTarget.get();
    in.launchPoint = landingPosition;
    in.force = _bounceForce;
    in.customAngle = _customAngle;
    in.debugMode = debugMode;
    // Built from the pad's up and right at the moment of the call, so the fallback follows a pad
    // that has been turned.
    in.fallbackDirection = RedirectRule::Tilted(transform()->up(), transform()->right(), _customAngle);
    return RedirectRule::Direction(in);
}

// Uses the same direction as GetBounceVelocity, so for one landing position the new axis and the
// throw agree.
vb::Vector3 Trampoline::GetNewAxis(const std::optional<vb::Vector3>& landingPosition) const {
    return RedirectRule::NewAxis(GetBounceDirection(landingPosition, false));
}

void Trampoline::Bounce() {
    if (vb::ParticleSystem* p = _bounceParticles.get()) p->Play();
    if (auto* sound = ServiceLocator::Service<SoundController>::Get()) sound->PlayTrampoline();
    if (auto* vibration = ServiceLocator::Service<VibrationController>::Get()) vibration->MediumVibration();
    ++_numberOfBouncesOnAttempt;
    // Restarts the cooldown that ReadyForBounce tests; a bounce counts even when the pad has no
    // model to squash.
    _timeOfLastBounce = vb::Time::exactTime();
    vb::GameObject* model = _model.get();
    if (!model) return;
    vb::Transform* t = model->transform();
    // A bounce during the previous punch starts again from the recorded pose, never from a squashed one.
    vb::Tween::Kill(t, false);
    t->SetLocalPositionAndRotation(_initialModelLocalPosition, _initialModelLocalRotaion);
    t->SetLocalScale(_initialModelScale);
    // The data's scale and time replace the built-in punch only when the override flag is set; the
    // last two arguments are the same either way.
    if (_overideTweenValues)
        vb::DOPunchScale(t, _scaleOveride, _timeOveride, 5, 1.0f);
    else
        vb::DOPunchScale(t, {0.3f, 2.5f, 0.3f}, 0.5f, 5, 1.0f);
}

bool Trampoline::PelvisAngleAccepted(const vb::Vector3& pelvisHeadDirection, const vb::Vector3& pelvisRight,
                                     const PlayerConfig& config, bool easyTrampolines) const {
    // The angle is 0 when pelvisHeadDirection points straight against the pad's up, and its sign
    // depends on pelvisRight, so a flipped right direction mirrors the result.
    float a = RedirectRule::SignedAngle(transform()->up(), -pelvisHeadDirection, pelvisRight);
    if (easyTrampolines) {
        // Easy mode refuses one band of angles and accepts the rest. Wrapping to 0..360 keeps a
        // band around 180 in one piece: with a death angle of 180 and a threshold of 40, say, -170
        // becomes 190 and is refused, while -30 becomes 330 and passes. The band's exact ends
        // pass.
        if (a < 0) a += 360.0f;
        float lo = config.EasyTrampolineDeathAngle - config.EasyTrampolineDeathAngleThreshold;
        float hi = config.EasyTrampolineDeathAngle + config.EasyTrampolineDeathAngleThreshold;
        return !(a > lo && a < hi);
    }
    // Normal mode works the other way round: only a range centred on 0 passes, its limits
    // included.
    return a >= -config.TrampolineAllowedPelvisAngle && a <= config.TrampolineAllowedPelvisAngle;
}

bool Trampoline::PelvisAtCorrectTrampolineAngle(const vb::Vector3& pelvisHeadDirection,
                                                const PlayerConfig& config) const {
    // Without a player figure that has a ragdoll pelvis, the pad's own right stands in as the axis
    // of the angle.
    vb::Vector3 right = PlayerPelvisRight().value_or(transform()->right());
    // With no game config the easy rule applies.
    bool easy = _gameConfig ? _gameConfig->UseEasyTrampolines : true;
    return PelvisAngleAccepted(pelvisHeadDirection, right, config, easy);
}

InjuryType Trampoline::GetInjuryType(const vb::Transform* pelvis) const {
    // With no pelvis to measure, the landing counts as a body injury.
    if (!pelvis) return InjuryType::Body;
    // Compares the pelvis's up with the pad's up: a tilt of 70 degrees or less either way hurts
    // the legs, anything beyond it the body, so 70 gives Legs and 71 gives Body.
    float b = RedirectRule::SignedAngle(transform()->up(), pelvis->up(), transform()->right());
    return (b > 70 || b < -70) ? InjuryType::Body : InjuryType::Legs;
}

void Trampoline::OnReset() {
    // Bounces are counted per attempt, so the count starts over with each reset.
    _numberOfBouncesOnAttempt = 0;
    if (vb::GameObject* model = _model.get())
        model->transform()->SetLocalPositionAndRotation(_initialModelLocalPosition, _initialModelLocalRotaion);
}

}  // namespace Pellow
