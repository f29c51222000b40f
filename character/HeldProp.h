#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace vb

namespace Pellow {

class Character;
class GameConfig;
class HeldSlicer;
class SoundController;

// A prop the figure carries in its right hand (the ball, a blade): kinematic while held, a free body
// once dropped, on the default layer shortly after the drop, with a bonus effect at fever mode.
class HeldProp : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;

    void Init(Character* character);
    void Reset();
    void Drop(const vb::Vector3& velocity, const vb::Vector3& angularVelocity);
    void Freeze();
    void MadeAction() { _hasMadeAction = true; }
    void SetCanSlice(bool canSlice);
    void PropBonusAchieved();
    vb::Routine PropBonuxFX();
    void ResetParticles();

    vb::Rigidbody* rigidbody() const { return _rigidbody.get(); }
    bool Dropped() const { return _dropped; }
    Character* character() const { return _character.get(); }
    bool HasMadeAction() const { return _hasMadeAction; }
    bool PropBonusAcheived() const { return _propBonusAcheived; }
    float TimeSinceDrop() const;
    int defaultPropLayer() const { return _defaultPropLayer; }
    // The slicer among the prop's active descendants at the last Init (nothing for a ball).
    HeldSlicer* heldSlicer() const { return _heldSlicer.get(); }

private:
    vb::Ref<vb::ParticleSystem> _lightningParticles;
    vb::Ref<vb::ParticleSystem> _flameParticles;
    vb::Ref<vb::GameObject> _fireTrail;
    vb::Ref<vb::Transform> _lightningPoint;
    vb::Ref<vb::Rigidbody> _rigidbody;
    bool _dropped = false;
    vb::Ref<Character> _character;
    vb::Vector3 _initialLocalPosition;
    vb::Vector3 _initialScale = vb::Vector3::one();
    vb::Quaternion _initialLocalRotation;
    bool _initiated = false;
    double _timeOfDrop = 0;
    bool _hasMadeAction = false;
    bool _propBonusAcheived = false;
    vb::Ref<HeldSlicer> _heldSlicer;
    int _defaultPropLayer = 0;
    GameConfig* _gameConfig = nullptr;
    SoundController* _soundController = nullptr;
};

}  // namespace Pellow
