#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Pellow {

class Character;

// What one counted flip asks of the sound, vibration and incentive texts.
struct FlipFeedback {
    int flips = 0;        // the count reached
    bool whoosh = false;  // the body spun fast enough for the whoosh
    bool gold = false;    // the count reached the level's gold threshold
    bool fever = false;   // ... and a held prop's bonus was won with it
};

// Counts the figure's flips about its movement axis in one attempt. The windup is the signed turn of the
// ragdoll pelvis since the reset, positive in the level's flip direction; flip n counts once the windup
// passes (n - 1) x 360 + AngleToRegisterFlip.
class CharacterFlipCounter : public vb::Component {
public:
    void Init(Character* character);
    void Reset();
    void Update() override;

    // One measurement: the pelvis up vector, the axis to turn about and the pelvis angular speed
    // (radians/s). Every threshold the windup passed is counted, each with its own feedback, so a long
    // frame or a fast spin cannot skip a flip.
    void Measure(const vb::Vector3& pelvisUp, const vb::Vector3& axisRight, float angularSpeed);

    int Flips() const { return _registeredFlips; }
    float WindupRotation() const { return _windupRotation; }
    float DegreeOfRotation() const { return _windupRotation / static_cast<float>(_registeredFlips + 1); }

    // Raised once per counted flip, in order.
    vb::Event<const FlipFeedback&> OnFlip;

private:
    void CountFlip(float angularSpeed);
    void CompleteRevolution();

    vb::Ref<Character> _character;
    int _registeredFlips = 0;
    float _windupRotation = 0;
    int _lastFullRotations = 0;
    int _fullRotations = 0;
    vb::Vector3 _lastUp = vb::Vector3::up();
    bool _allowSFX = true;
};

}  // namespace Pellow
