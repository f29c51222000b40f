/*
 * Turns the pelvis's rotation into counted flips. Each frame Update hands the pelvis's pose to
 * Measure, which adds the turn since the last measurement to a running windup and then works off
 * the thresholds it has passed. Counting a flip raises OnFlip with its feedback, and finishing a
 * revolution re-arms the whoosh. Reset must run before each attempt, because the windup and
 * counters carry over between frames.
 */
#include "character/CharacterFlipCounter.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

VB_COMPONENT(CharacterFlipCounter);

namespace {
constexpr float kWhooshAngularSpeed = 5.5f;

float FlipAngle() {
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    return config ? config->AngleToRegisterFlip : 310.0f;
}
}  // namespace

void CharacterFlipCounter::Init(Character* character) {
    _character = character;
    Reset();
}

void CharacterFlipCounter::Reset() {
    _registeredFlips = 0;
    _windupRotation = 0;
    _lastFullRotations = 0;
    _fullRotations = 0;
    _allowSFX = true;
    // The first measurement is taken against world up, so a lean already present then goes into
    // the windup.
    _lastUp = vb::Vector3::up();
}

void CharacterFlipCounter::Update() {
    Character* c = _character.get();
    // Nothing is measured in these states and _lastUp stays put, so the next measurement spans the
    // whole gap.
    if (!c || !c->Alive() || c->CurrentCannonMode() != CannonMode::None || c->IsInWormhole()) return;
    CharacterOutfit* outfit = c->Outfit();
    HumanoidOutfit* rig = outfit && outfit->Ready() ? outfit->Outfit() : nullptr;
    vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
    if (!pelvis) return;
    Measure(pelvis->transform()->up(), c->AxisHelperY()->right(), pelvis->angularVelocity().magnitude());
}

void CharacterFlipCounter::Measure(const vb::Vector3& pelvisUp, const vb::Vector3& axisRight, float angularSpeed) {
    // The signed angle lies within 180 degrees either way, so the body must turn less than half a
    // revolution between measurements for the sign to hold.
    float delta = vb::Vector3::SignedAngle(pelvisUp, _lastUp, axisRight);
    _lastUp = pelvisUp;
    float direction = _character ? _character->RotateDirection() : -1.0f;
    // With direction -1, a delta of -20 adds 20 to the windup.
    _windupRotation += direction * delta;
    // Turning backwards gives a negative floor, which is held at 0; a windup of 725 gives 2.
    _fullRotations = std::max(0, static_cast<int>(std::floor(_windupRotation / 360.0f)));

    // Flip n counts at (n - 1) x 360 + angle; the end of revolution r at r x 360 re-arms the whoosh.
    // A frame that passes both counts its flips first: the end of a revolution re-arms the whoosh for
    // the flips of later frames, never for one counted in the same frame.
    const float angle = FlipAngle();
    // Each pass raises one counter, so the loop ends. With angle 310, going from 300 to 400 counts
    // flip 1 (310), then completes revolution 1 (360), and stops because flip 2 needs 670.
    for (;;) {
        float nextFlip = static_cast<float>(_registeredFlips) * 360.0f + angle;
        bool flipPassed = _windupRotation > nextFlip;
        bool revolutionPassed = _lastFullRotations < _fullRotations;
        if (flipPassed) {
            CountFlip(angularSpeed);
        } else if (revolutionPassed) {
            CompleteRevolution();
        } else {
            break;
        }
    }
}

void CharacterFlipCounter::CountFlip(float angularSpeed) {
    ++_registeredFlips;
    FlipFeedback feedback;
    feedback.flips = _registeredFlips;
    // Clearing _allowSFX limits the whoosh to one until a revolution completes.
    if (_allowSFX && angularSpeed > kWhooshAngularSpeed) {
        feedback.whoosh = true;
        _allowSFX = false;
    }
    Character* c = _character.get();
    // Flips are counted singly, so equality cannot be stepped over and gold comes once per attempt
    // for a fixed threshold.
    if (c && _registeredFlips == c->Level().flipsForGold) {
        feedback.gold = true;
        CharacterProps* props = c->Props();
        HeldProp* prop = props ? props->ActiveProp() : nullptr;
        // The two similar names differ in role: this one asks whether the bonus is already won,
        // the one below awards it.
        if (prop && !prop->PropBonusAcheived()) {
            feedback.fever = true;
            prop->PropBonusAchieved();
            c->ReachedFeverMode();
            c->SetFeverMode();
        }
    }
    // Raised last, so listeners find fever mode already set.
    OnFlip.Invoke(feedback);
}

void CharacterFlipCounter::CompleteRevolution() {
    // Advances even for a dead figure, or the loop in Measure would not end.
    ++_lastFullRotations;
    if (_character && _character->Alive()) _allowSFX = true;
}

}  // namespace Pellow
