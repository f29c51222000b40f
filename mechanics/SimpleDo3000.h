#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class AudioSource;
class ClipPlayer;
class Material;
class ParticleSystem;
class Transform;
}  // namespace vb

namespace Pellow {

class GameController;
class PlayerController;
class SoundController;
class SplineFollower;
class UIService;

// The action kind of a designer's event-action component.
enum class DoType { DoTransform = 0, DoRigidbody = 1, DoColor = 2, DoFollowSpline = 3, DoAnimation = 4 };
VB_ENUM_NAMES(DoType, {DoType::DoTransform, "DoTransform"}, {DoType::DoRigidbody, "DoRigidbody"},
              {DoType::DoColor, "DoColor"}, {DoType::DoFollowSpline, "DoFollowSpline"},
              {DoType::DoAnimation, "DoAnimation"})

// Events that start the action (flags).
namespace DoOnEvent {
constexpr int OnCollision = 2, OnTrigger = 4, OnDunk = 8, OnGameBegin = 16, OnGameLoaded = 32, OnTap = 64, All = 126;
}
// Which transform actions run (flags).
namespace DoTransformType {
constexpr int MoveTransform = 2, RotateTransform = 4, ScaleTransform = 8, All = 14;
}
// Which body actions run (flags).
namespace DoRigidBodyType {
constexpr int AddForceRigidbody = 2, AddTorqueRigidBody = 4;
}

// Makes any scene object act once when a chosen event happens (or on every tap): move, turn or scale a
// transform, push or spin a body, swap a colour or material, follow a spline or play a clip; with an
// optional sound and effect. Every game reset puts back the state it recorded when created.
class SimpleDo3000 : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    // The design aid, while the debug configuration's switch is on.
    void Update() override;
    void OnCollisionEnter(const vb::Collision& collision) override;
    void OnTriggerEnter(vb::Collider* other) override;

    // Starts the action unless it has run this attempt (tap-only components act on every qualifying tap).
    void Do();
    // Puts back the start state (the game reset).
    void Reset();
    bool ContainsTag(const std::string& tag) const;
    bool ContainsLayer(int layer) const;

    bool HasDone() const { return _hasDone; }
    int NumberOfTaps() const { return _numberOfTaps; }
    float SecondsBeforeRepeating() const { return _secondsBeforeRepeating; }
    // The per-step clock since creation or the last reset.
    float ClockTime() const { return _time; }
    bool AddingForce() const { return _addForce; }
    bool AddingTorque() const { return _addTorque; }
    vb::Transform* TransformToEffect() const { return _transformToEffect.get(); }
    // The tween id of an action ("DoMoveTransform", "DoRotation", "DoScale") for this object.
    std::string TweenId(const char* action) const;
    // Draws the force direction (blue), the torque axis (green) and the move target (a red cross) it
    // would act with; returns how many shapes it drew.
    int DrawTargets() const;

private:
    void CheckInitialValues();
    void ContactTest(vb::GameObject* other);
    void TapTest();
    vb::Routine ActionRoutine();
    void DoTransformActions();
    void Move();
    void Rotate();
    void Scale();
    void ConfigureTween(vb::Tween& tween, const char* action, void (SimpleDo3000::*again)());
    void BodyActions();
    void ApplyContinuous();
    void ColourSwap();
    vb::Routine AnimationRoutine();
    vb::Routine ParticleRoutine();
    vb::Routine SoundRoutine();
    void ParticleRepeat();
    float LongestDuration() const;
    vb::Vector3 BodyVector(const vb::Vector3& v) const;
    const std::string& ObjectName() const;

    // Designer fields.
    DoType _doType = DoType::DoTransform;
    int _doEventType = 0;
    float _doDelay = 0;
    bool _doOnRelease = false;
    bool _useWorldSpace = false;
    int _doTransformType = 0;
    bool _doPunch = false;
    int _punchVibrato = 0;
    float _punchElasticity = 1.0f;
    vb::Ref<vb::Transform> _transformToEffect;
    vb::Vector3 _offsetToMoveTo;
    float _timeToReachTarget = 0;
    vb::Vector3 _rotationAmount;
    float _timeToReachRotation = 1.0f;
    vb::Vector3 _scaleToAdd;
    float _timeToReachScale = 0;
    vb::Ref<vb::Rigidbody> _rigidbodyToEffect;
    int _doRigidbodyType = 0;
    vb::Vector3 _forceToAdd;
    vb::Vector3 _torqueToAdd;
    float _timeToAddForceFor = 0;
    bool _addForceOnce = false;
    bool _takeOffConstraints = false;
    vb::ForceMode _forceMode = vb::ForceMode::Force;
    bool _useMaterials = false;
    vb::MaterialDescription _materialToSwapTo;
    vb::Color _color = vb::Color::white();
    vb::Ref<SplineFollower> _splineFollower;
    vb::Ref<vb::ClipPlayer> _clipPlayer;
    std::string _idleAnimation;
    std::string _animationClipToDo;
    float _idleSpeed = 1.0f;
    float _animationSpeed = 1.0f;
    bool _loopAnimationClip = false;
    bool _turnOffClipPlayerOnDo = false;
    vb::Ref<vb::ParticleSystem> _particles;
    bool _stopParticlesOnceDone = true;
    bool _playOneTimeSound = false;
    int _soundType = 0;
    bool _playSoundFromAudioSource = false;
    bool _stopSoundOnceDone = false;
    std::vector<std::string> _tags;
    int32_t _layers = 0;
    vb::UpdateType _updateType = vb::UpdateType::Fixed;
    vb::Ease _easeType = vb::Ease::Linear;
    bool _doContinuous = false;
    float _secondsBeforeRepeating = 0;
    vb::LoopType _loopType = vb::LoopType::Restart;

    // Run-time state.
    DoType _doTypeCurrent = DoType::DoTransform;
    bool _hasDone = false;
    int _numberOfTaps = 0;
    bool _addForce = false, _addTorque = false;
    bool _initialKinematic = false;
    bool _tapHeld = false;
    bool _missingScreenReported = false;
    float _initialAudioSourceVolume = 1.0f;
    float _time = 0;
    vb::Vector3 _initialPos;
    vb::Vector3 _initialScale = vb::Vector3::one();
    vb::Quaternion _initialRotation;
    vb::RigidbodyConstraints _initialConstraints = vb::RigidbodyConstraints::None;
    std::shared_ptr<vb::Material> _initialMaterial;
    std::shared_ptr<vb::Material> _swapMaterial;
    vb::Color _initialColor = vb::Color::white();
    vb::Ref<vb::MeshRenderer> _meshRenderer;
    vb::Ref<vb::AudioSource> _audioSource;
    vb::Ref<GameController> _gameController;
    vb::Ref<SoundController> _soundController;
    vb::Ref<PlayerController> _playerController;
    vb::Ref<UIService> _uiService;
    ResetSubscription _reset;
    int _gameBeginSubscription = 0;
};

}  // namespace Pellow
