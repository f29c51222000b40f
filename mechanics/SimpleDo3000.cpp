/*
 * Runs one configured action when a chosen event arrives and undoes it on reset. Physics steps,
 * contacts and the game-begin signal all end in Do, which starts ActionRoutine; that waits out the
 * delay, performs the action and then starts the sound and particle routines. CheckInitialValues
 * records the start state in Awake, and both the tweens and Reset work from that record, so it has
 * to be filled before an action runs. Steady forces are merely flagged by the action and applied
 * from FixedUpdate. _hasDone holds back further runs until Reset clears it, except where tapping
 * is the sole event.
 */
#include "mechanics/SimpleDo3000.h"

#include <algorithm>

#include "character/Character.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Draw.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/PlayerController.h"
#include "mechanics/SplineFollower.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow {

VB_COMPONENT(SimpleDo3000);

namespace {
// These prefixes tie a tween to its action: ConfigureTween and Rotate set them through TweenId,
// and Reset kills by the same strings, so both sides must keep using the same constants.
constexpr const char* cMoveId = "DoMoveTransform";
constexpr const char* cRotationId = "DoRotation";
constexpr const char* cScaleId = "DoScale";
constexpr float cSoundFadeSeconds = 0.5f;
}  // namespace

void SimpleDo3000::Serialize(vb::FieldIO& io) {
    io("_doType", _doType);
    io("_doEventType", _doEventType);
    io("_doDelay", _doDelay);
    io("_doOnRelease", _doOnRelease);
    io("_useWorldSpace", _useWorldSpace);
    io("_doTransformType", _doTransformType);
    io("_doPunch", _doPunch);
    io("_punchVibrato", _punchVibrato);
    io("_punchElasticity", _punchElasticity);
    io("_transformToEffect", _transformToEffect);
    io("_offsetToMoveTo", _offsetToMoveTo);
    io("_timeToReachTarget", _timeToReachTarget);
    io("_rotationAmount", _rotationAmount);
    io("_timeToReachRotation", _timeToReachRotation);
    io("_scaleToAdd", _scaleToAdd);
    io("_timeToReachScale", _timeToReachScale);
    io("_rigidbodyToEffect", _rigidbodyToEffect);
    io("_doRigidbodyType", _doRigidbodyType);
    io("_forceToAdd", _forceToAdd);
    io("_torqueToAdd", _torqueToAdd);
    io("_timeToAddForceFor", _timeToAddForceFor);
    io("_addForceOnce", _addForceOnce);
    io("_takeOffConstraints", _takeOffConstraints);
    io("_forceMode", _forceMode);
    io("_useMaterials", _useMaterials);
    io("_materialToSwapTo", _materialToSwapTo);
    io("_color", _color);
    io("_splineFollower", _splineFollower);
    io("_clipPlayer", _clipPlayer);
    io("_idleAnimation", _idleAnimation);
    io("_animationClipToDo", _animationClipToDo);
    io("_idleSpeed", _idleSpeed);
    io("_animationSpeed", _animationSpeed);
    io("_loopAnimationClip", _loopAnimationClip);
    io("_turnOffClipPlayerOnDo", _turnOffClipPlayerOnDo);
    io("_particles", _particles);
    io("_stopParticlesOnceDone", _stopParticlesOnceDone);
    io("_playOneTimeSound", _playOneTimeSound);
    io("_soundType", _soundType);
    io("_playSoundFromAudioSource", _playSoundFromAudioSource);
    io("_stopSoundOnceDone", _stopSoundOnceDone);
    io("_tags", _tags);
    io("_layers", _layers);
    io("_updateType", _updateType);
    io("_easeType", _easeType);
    io("_doContinuous", _doContinuous);
    io("_secondsBeforeRepeating", _secondsBeforeRepeating);
    io("_loopType", _loopType);
}

void SimpleDo3000::CheckData(std::vector<std::string>& problems) const {
    // The mask 126 is the sum of the six event flags, 2 to 64. A value with none of those bits set
    // would leave the component without a trigger.
    if ((_doEventType & DoOnEvent::All) == 0) problems.push_back("field '_doEventType': no event starts the action");
    switch (_doType) {
        case DoType::DoTransform:
            if ((_doTransformType & DoTransformType::All) == 0)
                problems.push_back("field '_doTransformType': no transform action chosen");
            break;
        case DoType::DoRigidbody:
            if (!_rigidbodyToEffect) problems.push_back("field '_rigidbodyToEffect': no rigid body set");
            break;
        case DoType::DoColor:
            if (!GetComponent<vb::MeshRenderer>()) problems.push_back("field '_doType': a colour action needs a mesh renderer");
            break;
        case DoType::DoFollowSpline:
            if (!_splineFollower) problems.push_back("field '_splineFollower': no spline follower set");
            break;
        case DoType::DoAnimation:
            if (!_clipPlayer) problems.push_back("field '_clipPlayer': no clip player set");
            // An empty clip is accepted when the action is to switch the player off, since
            // ActionRoutine then never reads the clip name.
            if (_animationClipToDo.empty() && !_turnOffClipPlayerOnDo)
                problems.push_back("field '_animationClipToDo': no clip set");
            break;
    }
}

const std::string& SimpleDo3000::ObjectName() const { return gameObject()->name(); }

// The instance id keeps equal actions on different objects apart: for an object with id 42 the
// scale tween is called "DoScale42", and killing that name leaves other objects' tweens running.
std::string SimpleDo3000::TweenId(const char* action) const {
    return std::string(action) + std::to_string(gameObject()->GetInstanceID());
}

bool SimpleDo3000::ContainsTag(const std::string& tag) const {
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

bool SimpleDo3000::ContainsLayer(int layer) const { return vb::Layers::MaskContains(_layers, layer); }

// ---- Life cycle ----

void SimpleDo3000::Awake() {
    _hasDone = false;
    // Must come before CheckInitialValues, which reads the renderer to record the starting
    // material and colour.
    _meshRenderer = GetComponent<vb::MeshRenderer>();
    _doTypeCurrent = _doType;
    // Built once and kept, so that ColourSwap puts the same material instance on the renderer each
    // time it swaps.
    if (_useMaterials) _swapMaterial = _materialToSwapTo.Build();
    CheckInitialValues();
}

void SimpleDo3000::CheckInitialValues() {
    // An unset transform means the component acts on its own object. Filling the field here lets
    // the later code use it without a separate fallback.
    if (!_transformToEffect) _transformToEffect = transform();
    vb::Transform* t = _transformToEffect.get();
    _initialPos = t->position();
    _initialRotation = t->rotation();
    _initialScale = t->localScale();
    // For a body action the pose of the body replaces the one recorded above, because Reset moves
    // the body's transform and not _transformToEffect.
    if (_doType == DoType::DoRigidbody) {
        if (vb::Rigidbody* body = _rigidbodyToEffect.get()) {
            _initialConstraints = body->constraints();
            _initialRotation = body->transform()->rotation();
            _initialPos = body->transform()->position();
            _initialKinematic = body->isKinematic();
        } else {
            vb::Log::Error("SimpleDo3000 does not compute. No rigidbody passed in on " + ObjectName());
        }
    }
    if (_doType == DoType::DoColor) {
        if (vb::MeshRenderer* renderer = _meshRenderer.get(); renderer && renderer->material()) {
            // The colour changes this object only: it gets its own copy of the material.
            if (!_initialMaterial) {
                _initialMaterial = renderer->material()->Clone();
                renderer->SetMaterial(_initialMaterial);
            }
            // Reads back the instance the renderer holds, as ColourSwap tells the starting
            // material from the swapped one by comparing pointers with the first entry of this
            // same list.
            _initialMaterial = renderer->materials().front();
            _initialColor = _initialMaterial->color();
        }
    }
    if (_doType == DoType::DoAnimation && (!_clipPlayer || _animationClipToDo.empty()))
        vb::Log::Error("SimpleDo3000 does not compute. No animation component or clip passed in on " + ObjectName());
    if (_playSoundFromAudioSource) {
        vb::AudioSource* source = GetComponent<vb::AudioSource>();
        // A missing source is reported and then added, so the volume can be recorded below.
        // SoundRoutine still checks for a clip before it plays anything.
        if (!source) {
            vb::Log::Error("No Audio Source on SimpleDo 3000 on " + ObjectName());
            source = gameObject()->AddComponent<vb::AudioSource>();
        }
        _audioSource = source;
        // SoundRoutine can fade the volume down to zero, so Reset needs this value to make the
        // next attempt audible.
        _initialAudioSourceVolume = source->volume();
    }
    _numberOfTaps = 0;
    _tapHeld = false;
    _hasDone = false;
}

void SimpleDo3000::OnEnable() {
    _gameController = ServiceLocator::Service<GameController>::Get();
    _uiService = ServiceLocator::Service<UIService>::Get();
    // Subscribes only when the game-begin flag is chosen. If the game is already under way by now,
    // the check in FixedUpdate catches it instead.
    if (GameController* game = _gameController.get(); game && (_doEventType & DoOnEvent::OnGameBegin))
        _gameBeginSubscription = game->OnGameBegin.Subscribe(this, [this] { Do(); });
    _reset.Subscribe(this, [this] { Reset(); });
}

void SimpleDo3000::OnDisable() {
    if (GameController* game = _gameController.get(); game && _gameBeginSubscription)
        game->OnGameBegin.Unsubscribe(_gameBeginSubscription);
    // Zero stands for no subscription, so a second disable without an enable between does not
    // unsubscribe twice.
    _gameBeginSubscription = 0;
    _reset.Unsubscribe();
}

void SimpleDo3000::Start() {
    _playerController = ServiceLocator::Service<PlayerController>::Get();
    _soundController = ServiceLocator::Service<SoundController>::Get();
    // The idle clip runs from the start until the action replaces it; Reset starts it again at the
    // same speed.
    if (_doType == DoType::DoAnimation && !_idleAnimation.empty())
        if (vb::ClipPlayer* player = _clipPlayer.get())
            if (vb::ClipPlayback* idle = player->Play(_idleAnimation)) idle->SetSpeed(_idleSpeed);
}

// ---- Design aid ----

void SimpleDo3000::Update() {
    ConfigFinder* configs = ConfigFinder::Instance();
    DebugConfig* debug = configs ? configs->DebugConfig() : nullptr;
    if (debug && debug->DrawSimpleDoTargets) DrawTargets();
}

int SimpleDo3000::DrawTargets() const {
    int shapes = 0;
    // The body and transform drawings need different action kinds, so one call draws at most four
    // shapes: a ray and a label each for force and torque. A move target counts as three, one for
    // each line of the cross.
    if (vb::Rigidbody* body = _rigidbodyToEffect.get(); body && _doType == DoType::DoRigidbody) {
        vb::Vector3 centre = body->worldCenterOfMass();
        if (_doRigidbodyType & DoRigidBodyType::AddForceRigidbody) {
            vb::Draw::Ray(centre, BodyVector(_forceToAdd), vb::Color::blue());
            vb::Draw::Label(centre + BodyVector(_forceToAdd), "Force Direction", vb::Color::blue());
            shapes += 2;
        }
        if (_doRigidbodyType & DoRigidBodyType::AddTorqueRigidBody) {
            vb::Draw::Ray(centre, BodyVector(_torqueToAdd), vb::Color::green());
            vb::Draw::Label(centre + BodyVector(_torqueToAdd), "Torque Axis", vb::Color::green());
            shapes += 2;
        }
    }
    vb::Transform* t = _transformToEffect.get();
    if (t && _doType == DoType::DoTransform && (_doTransformType & DoTransformType::MoveTransform)) {
        // Worked out as in Move, from the recorded start position and not the current one, so the
        // cross stays at the destination while the object travels. A local offset follows the
        // object's present rotation.
        vb::Vector3 target = _initialPos + (_useWorldSpace ? _offsetToMoveTo : t->TransformDirection(_offsetToMoveTo));
        const float arm = 0.25f;
        // Each line reaches 0.25 to both sides of the target, which makes the cross 0.5 across on
        // every axis.
        for (const vb::Vector3& axis : {vb::Vector3::right(), vb::Vector3::up(), vb::Vector3::forward()})
            vb::Draw::Line(target - axis * arm, target + axis * arm, vb::Color::red());
        shapes += 3;
    }
    return shapes;
}

// ---- Events ----

void SimpleDo3000::FixedUpdate() {
    _time += vb::Time::fixedDeltaTime();
    // Runs before the event checks, so a steady force flagged by a check further down is first
    // applied in the next step.
    ApplyContinuous();
    // With this flag the action starts on the first physics step after creation, and again on the
    // first step after each reset, once _hasDone is clear.
    if ((_doEventType & DoOnEvent::OnGameLoaded) && !_hasDone) Do();
    // Polls the game state in addition to the OnGameBegin subscription. Whichever notices first
    // sets _hasDone in Do, and the other then has no effect.
    if ((_doEventType & DoOnEvent::OnGameBegin) && !_hasDone)
        if (GameController* game = _gameController.get(); game && game->IsGameInProgress()) Do();
    Character* figure = _playerController ? _playerController->Character() : nullptr;
    // HasDunked is tested on every step, so _hasDone is what keeps one dunk from starting the
    // action again and again.
    if ((_doEventType & DoOnEvent::OnDunk) && figure && figure->HasDunked() && !_hasDone) Do();
    if (_doType != _doTypeCurrent && !_hasDone) CheckInitialValues();
    if ((_doEventType & DoOnEvent::OnTap) && figure && figure->Jumped()) TapTest();
}

void SimpleDo3000::OnCollisionEnter(const vb::Collision& collision) {
    if ((_doEventType & DoOnEvent::OnCollision) && collision.gameObject()) ContactTest(collision.gameObject());
}

void SimpleDo3000::OnTriggerEnter(vb::Collider* other) {
    if ((_doEventType & DoOnEvent::OnTrigger) && other) ContactTest(other->gameObject());
}

void SimpleDo3000::ContactTest(vb::GameObject* other) {
    if (_hasDone) return;
    // Either a matching tag or a matching layer is enough. An object that matches both still
    // starts one action: a mask with a contact flag is never equal to OnTap alone, so the first Do
    // sets _hasDone and the second finds it set.
    if (ContainsTag(other->tag())) Do();
    if (ContainsLayer(other->layer())) Do();
}

void SimpleDo3000::TapTest() {
    UIService* ui = _uiService.get();
    // The service may not have been registered yet when OnEnable looked for it, so the lookup is
    // repeated until it succeeds.
    if (!ui) ui = _uiService = ServiceLocator::Service<UIService>::Get();
    InGameViewModel* screen = ui && ui->ViewStack() ? ui->ViewStack()->GetViewModel<InGameViewModel>() : nullptr;
    if (!screen) {
        // Without the in-level screen there is no hold state to follow.
        if (!_missingScreenReported) vb::Log::Warning("SimpleDo3000 on " + ObjectName() + ": no in-level screen to read taps from");
        _missingScreenReported = true;
        return;
    }
    // Reacts to changes of the hold state only. A finger held down over many physics steps counts
    // once, because _tapHeld already matches.
    if (screen->PlayerHoldingDown() == _tapHeld) return;
    _tapHeld = !_tapHeld;
    if (_doOnRelease) {
        Do();
        return;
    }
    ++_numberOfTaps;
    // Presses and releases both raise the count. From a released start, change 1 is a press and
    // acts, change 2 is the release and does not, change 3 is the next press and acts.
    if (_numberOfTaps % 2 == 1) Do();
}

void SimpleDo3000::Do() {
    if (!_hasDone) vb::StartRoutine(this, ActionRoutine());
    // Set at once and not when the routine ends, so a second event during _doDelay cannot start
    // another run. The test is for equality: a mask of 64 (OnTap alone) stays repeatable, while 66
    // (OnTap with OnCollision) runs once per attempt.
    if (_doEventType != DoOnEvent::OnTap) _hasDone = true;
}

// ---- Actions ----

vb::Routine SimpleDo3000::ActionRoutine() {
    // The delay holds back everything below, sound and particles included. Reset stops the
    // routine, so an action still waiting here does not spill into the next attempt.
    if (_doDelay > 0) co_await vb::WaitForSeconds(_doDelay);
    switch (_doType) {
        case DoType::DoTransform:
            if (!_transformToEffect)
                vb::Log::Error("SimpleDo3000 does not compute. No transform passed in on " + ObjectName());
            else
                DoTransformActions();
            break;
        case DoType::DoRigidbody:
            if (!_rigidbodyToEffect)
                vb::Log::Error("SimpleDo3000 does not compute. No rigidbody passed in on " + ObjectName());
            else
                BodyActions();
            break;
        case DoType::DoColor: ColourSwap(); break;
        case DoType::DoFollowSpline:
            if (SplineFollower* follower = _splineFollower.get())
                follower->SetFollow(true);
            else
                vb::Log::Error(
                    "Simple Do Does not computer. Pass in the spline follower into the Simple do on this game object " +
                    ObjectName());
            break;
        case DoType::DoAnimation:
            if (vb::ClipPlayer* player = _clipPlayer.get()) {
                // Switching off takes precedence: with this flag set, the action clip is not
                // played even if one is named.
                if (_turnOffClipPlayerOnDo) {
                    player->SetEnabled(false);
                    if (vb::Animator* animator = player->animator()) animator->SetEnabled(false);
                } else if (!_animationClipToDo.empty()) {
                    vb::StartRoutine(this, AnimationRoutine());
                }
            }
            break;
    }
    // Sound and particles get routines of their own because each may wait for the action's
    // duration, and neither wait should hold up the other.
    if (_playSoundFromAudioSource || _playOneTimeSound) vb::StartRoutine(this, SoundRoutine());
    if (_particles) vb::StartRoutine(this, ParticleRoutine());
}

void SimpleDo3000::DoTransformActions() {
    // The flags are tested independently, so a value of 10 (2 + 8) moves and scales at the same
    // time.
    if (_doTransformType & DoTransformType::MoveTransform) Move();
    if (_doTransformType & DoTransformType::RotateTransform) Rotate();
    if (_doTransformType & DoTransformType::ScaleTransform) Scale();
}

// Applies the shared settings to a tween made by Move, Rotate or Scale. The caller passes itself
// as `again`, which is how a continuous punch is repeated.
void SimpleDo3000::ConfigureTween(vb::Tween& tween, const char* action, void (SimpleDo3000::*again)()) {
    tween.SetEase(_easeType).SetUpdate(_updateType).SetDelay(_secondsBeforeRepeating).SetId(TweenId(action));
    tween.OnStart([this] { ParticleRepeat(); });
    if (_doPunch) {
        // A continuous punch is repeated by calling the action again on completion. Each repeat is
        // a new tween with its own delay, and its offset is worked out afresh from the object's
        // rotation at that time.
        if (_doContinuous) tween.OnComplete([this, again] { (this->*again)(); });
    } else if (_doContinuous) {
        // A loop count of -1 repeats without end, until Reset kills the tween by its id.
        tween.SetLoops(-1, _loopType);
    }
}

void SimpleDo3000::Move() {
    vb::Transform* t = _transformToEffect.get();
    if (!t) return;
    vb::Vector3 offset = _useWorldSpace ? _offsetToMoveTo : t->TransformDirection(_offsetToMoveTo);
    if (!_doPunch) {
        // The target is absolute, measured from the recorded start. With a start of x = 2 and an
        // offset of 3, every run heads for x = 5, so repeated taps do not push the object further
        // away.
        ConfigureTween(*vb::DOMove(t, _initialPos + offset, _timeToReachTarget), cMoveId, &SimpleDo3000::Move);
        return;
    }
    // A punch goes out by the offset and comes back: never by the start position itself, which would
    // throw an object far from the origin as far again. Punches work on the local position.
    vb::Vector3 local = t->parent() ? t->parent()->InverseTransformVector(offset) : offset;
    ConfigureTween(*vb::DOPunchPosition(t, local, _timeToReachTarget, _punchVibrato, _punchElasticity), cMoveId,
                   &SimpleDo3000::Move);
}

void SimpleDo3000::Rotate() {
    vb::Transform* t = _transformToEffect.get();
    if (!t) return;
    if (_doPunch) {
        ConfigureTween(*vb::DOPunchRotation(t, _rotationAmount, _timeToReachRotation, _punchVibrato, _punchElasticity),
                       cRotationId, &SimpleDo3000::Rotate);
        return;
    }
    // Added to the rotation the tween starts from, all the way round when the amount is a whole turn.
    auto start = std::make_shared<vb::Quaternion>(t->rotation());
    auto fraction = std::make_shared<float>(0.0f);
    vb::Vector3 amount = _rotationAmount;
    bool world = _useWorldSpace;
    vb::Ref<vb::Transform> target = t;
    // Tweens a fraction from 0 to 1 and builds the rotation from it. For an amount of 360 degrees,
    // fractions 0.25 and 0.5 give turns of 90 and 180; blending straight between the start and end
    // rotations would show no motion, as the two are equal.
    auto tween = vb::Tween::To<float>(
        [fraction] { return *fraction; },
        [fraction, start, amount, world, target](const float& f) {
            *fraction = f;
            vb::Transform* tr = target.get();
            if (!tr) return;
            vb::Quaternion turn = vb::Quaternion::Euler(amount * f);
            // The order of the product picks the axes: the turn on the left rotates about the
            // world's axes, on the right about the object's own.
            tr->SetRotation(world ? turn * *start : *start * turn);
        },
        1.0f, _timeToReachRotation);
    tween->SetTarget(static_cast<vb::Object*>(t));
    tween->OnStart([this, start, target] {
        // The start rotation is read again when the tween really begins, since the object may have
        // turned during the delay after this method captured it.
        if (vb::Transform* tr = target.get()) *start = tr->rotation();
        ParticleRepeat();
    });
    // Repeats the settings of ConfigureTween, which is not used here because this tween needs its
    // own OnStart. A change to the shared settings has to be made in both places.
    tween->SetEase(_easeType).SetUpdate(_updateType).SetDelay(_secondsBeforeRepeating).SetId(TweenId(cRotationId));
    if (_doContinuous) tween->SetLoops(-1, _loopType);
}

void SimpleDo3000::Scale() {
    vb::Transform* t = _transformToEffect.get();
    if (!t) return;
    if (!_doPunch) {
        // Based on the recorded scale, as with the move: a start of 1 and an addition of 0.5 lead
        // to 1.5 on every run, not to 2 on the second.
        ConfigureTween(*vb::DOScale(t, _initialScale + _scaleToAdd, _timeToReachScale), cScaleId, &SimpleDo3000::Scale);
        return;
    }
    // Out by the added scale and back, as with the move.
    ConfigureTween(*vb::DOPunchScale(t, _scaleToAdd, _timeToReachScale, _punchVibrato, _punchElasticity), cScaleId,
                   &SimpleDo3000::Scale);
}

// Local vectors are turned by the body's current rotation at each call, so a steady local force
// swings round with the body. Without a body the vector comes back unchanged.
vb::Vector3 SimpleDo3000::BodyVector(const vb::Vector3& v) const {
    vb::Rigidbody* body = _rigidbodyToEffect.get();
    return _useWorldSpace || !body ? v : body->transform()->TransformDirection(v);
}

void SimpleDo3000::BodyActions() {
    vb::Rigidbody* body = _rigidbodyToEffect.get();
    if (!body) return;
    // Freed before the pushes below, because a kinematic body does not respond to forces and an
    // impulse given first would be lost.
    if (_takeOffConstraints) {
        body->SetConstraints(vb::RigidbodyConstraints::None);
        body->SetIsKinematic(false);
    }
    if (_doRigidbodyType & DoRigidBodyType::AddForceRigidbody) {
        // A single push always uses Impulse; the configured _forceMode applies only to the steady
        // push made by ApplyContinuous.
        if (_addForceOnce)
            body->AddForce(BodyVector(_forceToAdd), vb::ForceMode::Impulse);
        else
            _addForce = true;
    }
    if (_doRigidbodyType & DoRigidBodyType::AddTorqueRigidBody) {
        // Torque chooses between one impulse and a steady push by _doContinuous, whereas the force
        // above goes by _addForceOnce. The two can therefore differ on one component.
        if (!_doContinuous)
            body->AddTorque(BodyVector(_torqueToAdd), vb::ForceMode::Impulse);
        else
            _addTorque = true;
    }
}

void SimpleDo3000::ApplyContinuous() {
    vb::Rigidbody* body = _rigidbodyToEffect.get();
    if (!body) return;
    if (_addForce) {
        body->AddForce(BodyVector(_forceToAdd), _forceMode);
        // Tested after the push, so a flagged force acts for at least one step even when
        // _timeToAddForceFor is zero.
        if (_time >= _timeToAddForceFor) _addForce = false;
    }
    if (_addTorque) {
        body->AddTorque(BodyVector(_torqueToAdd), _forceMode);
        if (_time >= _timeToAddForceFor) _addTorque = false;
    }
}

void SimpleDo3000::ColourSwap() {
    vb::MeshRenderer* renderer = _meshRenderer.get();
    if (!renderer || !renderer->material()) return;
    if (_useMaterials) {
        bool showingStart = renderer->materials().front() == _initialMaterial;
        // Alternates between the two materials on successive runs. If no swap material was built,
        // the starting one is kept.
        renderer->SetMaterial(showingStart && _swapMaterial ? _swapMaterial : _initialMaterial);
        return;
    }
    vb::Material* material = renderer->material();
    vb::Color d = material->color() - _color;
    // Compares by squared distance, since exact equality of floats is unreliable. The limit 1e-10
    // corresponds to a distance of 0.00001, so a difference of 0.001 in one channel (squared
    // 0.000001) still counts as another colour.
    bool showingOther = d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    material->SetColor(showingOther ? _initialColor : _color);
}

vb::Routine SimpleDo3000::AnimationRoutine() {
    vb::ClipPlayer* player = _clipPlayer.get();
    if (!player) co_return;
    if (vb::ClipPlayback* action = player->Play(_animationClipToDo)) action->SetSpeed(_animationSpeed);
    co_await vb::WaitForNextFrame();
    if (_loopAnimationClip || _idleAnimation.empty()) co_return;
    // Fetched again because the player may have been destroyed during the wait.
    if (vb::ClipPlayer* again = _clipPlayer.get())
        if (vb::ClipPlayback* idle = again->Play(_idleAnimation)) idle->SetSpeed(_idleSpeed);
}

float SimpleDo3000::LongestDuration() const {
    // Takes the longest of all three times, whichever actions are chosen. A move of 0.5 seconds
    // with a scale time of 0 and the default rotation time of 1 gives 1 second.
    return std::max({_timeToReachRotation, _timeToReachScale, _timeToReachTarget});
}

vb::Routine SimpleDo3000::ParticleRoutine() {
    if (vb::ParticleSystem* p = _particles.get()) p->Play();
    // Without the stop flag the effect is left running, and ParticleRepeat restarts it if it has
    // run out when a tween starts.
    if (!_stopParticlesOnceDone) co_return;
    co_await vb::WaitForSeconds(LongestDuration());
    if (vb::ParticleSystem* p = _particles.get()) p->Stop();
}

void SimpleDo3000::ParticleRepeat() {
    vb::ParticleSystem* p = _particles.get();
    if (p && !_stopParticlesOnceDone && !p->isPlaying()) p->Play();
}

vb::Routine SimpleDo3000::SoundRoutine() {
    // A one-time sound takes precedence: when both sound options are set, the audio source is not
    // played.
    if (_playOneTimeSound) {
        if (SoundController* sound = _soundController.get())
            sound->PlayBySoundType(static_cast<SoundController::OneTimeSounds>(_soundType), _transformToEffect.get());
        co_return;
    }
    vb::AudioSource* source = _audioSource.get();
    if (!source || !source->clip()) {
        vb::Log::Error("No Audio Clip passed into Audio Source on " + ObjectName());
        co_return;
    }
    if (!_playSoundFromAudioSource) co_return;
    source->Play();
    if (!_stopSoundOnceDone) co_return;
    co_await vb::WaitForSeconds(LongestDuration());
    if (vb::AudioSource* still = _audioSource.get()) {
        vb::Ref<vb::AudioSource> handle = still;
        // Fades from the current volume to silence after the wait: with a longest duration of 2
        // seconds the sound is gone at 2.5. The callbacks check the handle on each use, as the
        // source may be destroyed during the fade.
        vb::Tween::To<float>([handle] { return handle ? handle->volume() : 0.0f; },
                             [handle](const float& v) {
                                 if (handle) handle->SetVolume(v);
                             },
                             0.0f, cSoundFadeSeconds)
            ->SetTarget(static_cast<vb::Object*>(still));
    }
}

// ---- Reset ----

void SimpleDo3000::Reset() {
    // Tweens and routines are ended before the start state is put back, otherwise a running tween
    // or a delayed action could move the object away from it again.
    vb::Tween::Kill(TweenId(cScaleId));
    vb::Tween::Kill(TweenId(cRotationId));
    vb::Tween::Kill(TweenId(cMoveId));
    vb::StopAllRoutines(this);
    _hasDone = false;
    _addForce = false;
    _addTorque = false;
    _tapHeld = false;
    _time = 0;
    _numberOfTaps = 0;
    // Later attempts run their tweens at once; a continuous tween keeps its pause between repeats.
    if (!_doContinuous) _secondsBeforeRepeating = 0;
    if (_doType == DoType::DoRigidbody) {
        if (vb::Rigidbody* body = _rigidbodyToEffect.get()) {
            body->SetConstraints(_initialConstraints);
            // Both velocities are cleared along with the pose, or the body would leave its start
            // position with the speed of the last attempt.
            body->SetVelocity(vb::Vector3::zero());
            body->SetAngularVelocity(vb::Vector3::zero());
            body->transform()->SetPositionAndRotation(_initialPos, _initialRotation);
            body->SetIsKinematic(_initialKinematic);
        }
    }
    if (_doType == DoType::DoTransform) {
        if (vb::Transform* t = _transformToEffect.get()) {
            t->SetPositionAndRotation(_initialPos, _initialRotation);
            t->SetLocalScale(_initialScale);
            vb::Tween::Kill(static_cast<const void*>(t));
        }
    }
    if (_doType == DoType::DoColor) {
        if (vb::MeshRenderer* renderer = _meshRenderer.get()) {
            // The starting material goes back first, so the colour below is written to this
            // object's own copy and not to the swapped material.
            if (_useMaterials && _initialMaterial) renderer->SetMaterial(_initialMaterial);
            if (vb::Material* material = renderer->material()) material->SetColor(_initialColor);
        }
    }
    if (_doType == DoType::DoFollowSpline)
        if (SplineFollower* follower = _splineFollower.get()) {
            // Following stays off until the next event runs the action and switches it on again.
            follower->SetFollow(false);
            follower->Restart();
        }
    if (_doType == DoType::DoAnimation && !_idleAnimation.empty()) {
        if (vb::ClipPlayer* player = _clipPlayer.get()) {
            if (_turnOffClipPlayerOnDo) {
                player->SetEnabled(true);
                if (vb::Animator* animator = player->animator()) animator->SetEnabled(true);
            }
            if (vb::ClipPlayback* idle = player->Play(_idleAnimation)) idle->SetSpeed(_idleSpeed);
            // The clip may have moved or turned the object, so the recorded pose is restored as
            // well.
            if (vb::Transform* t = _transformToEffect.get()) t->SetPositionAndRotation(_initialPos, _initialRotation);
        }
    }
    if (_playSoundFromAudioSource)
        if (vb::AudioSource* source = _audioSource.get()) source->SetVolume(_initialAudioSourceVolume);
}

}  // namespace Pellow
