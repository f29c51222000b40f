/*
 * Stages a word's letters flying in, its change to the fractured version and the final smash.
 * StartSequence puts the letters in their start pose and hands over to a routine, which moves them
 * to local zero and times the later steps. Reset can cut in at any point while the component is
 * enabled: it stops that routine, hides both versions and puts the letters at rest. The routine
 * handle is what tells both methods whether a sequence is under way.
 */
#include "mechanics/DunkIncentive.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "mechanics/ISmashable.h"

namespace Pellow {

VB_COMPONENT(DunkIncentive);

void DunkIncentive::Serialize(vb::FieldIO& io) {
    io("_originalLetters", _originalLetters);
    io("_fracturedLetters", _fracturedLetters);
    io("_startLocalSize", _startLocalSize);
    io("_startLocalPosition", _startLocalPosition);
    io("_timeBetweenMovingLetters", _timeBetweenMovingLetters);
    io("_timeToReachTarget", _timeToReachTarget);
    io("_startOffsetRandomizer", _startOffsetRandomizer);
    io("_moveSpeedRandomizer", _moveSpeedRandomizer);
    io("_timeBeforeSmashing", _timeBeforeSmashing);
    io("_letters", _letters);
}

void DunkIncentive::OnEnable() {
    _reset.Subscribe(this, [this] { Reset(); });
}

void DunkIncentive::OnDisable() { _reset.Unsubscribe(); }

ISmashable* DunkIncentive::Smashable() const {
    // ISmashable is an interface, so the components are tested by cast; the first match in their
    // order wins.
    for (const auto& c : gameObject()->components())
        if (auto* s = dynamic_cast<ISmashable*>(c.get())) return s;
    return nullptr;
}

void DunkIncentive::StartSequence() {
    if (_originalLetters) _originalLetters->SetActive(true);
    for (auto& letter : _letters)
        if (vb::Transform* t = letter.get()) {
            t->SetLocalScale(_startLocalSize);
            t->SetLocalPosition(_startLocalPosition);
        }
    // Two routines at once would each swap the word and smash it, so a repeated start replaces the
    // earlier one.
    if (vb::IsRunning(_startSequenceRoutine)) vb::StopRoutine(_startSequenceRoutine);
    _startSequenceRoutine = vb::StartRoutine(this, StartSequenceRoutine());
}

vb::Routine DunkIncentive::StartSequenceRoutine() {
    for (auto& letter : _letters) {
        // The flight is started but not awaited: with 0.1 s per flight and 0.05 s between letters,
        // the second sets off when the first is halfway. Even a gap of 0 leaves a frame between
        // them.
        if (vb::Transform* t = letter.get()) vb::DOLocalMove(t, vb::Vector3::zero(), _timeToReachTarget);
        co_await vb::WaitForNextFrame();
        co_await vb::WaitForSeconds(_timeBetweenMovingLetters);
    }
    if (_originalLetters) _originalLetters->SetActive(false);
    if (_fracturedLetters) _fracturedLetters->SetActive(true);
    co_await vb::WaitForSeconds(_timeBeforeSmashing);
    if (ISmashable* smashable = Smashable()) smashable->Smash();
    _startSequenceRoutine = {};
}

void DunkIncentive::Reset() {
    if (_originalLetters) _originalLetters->SetActive(false);
    if (_fracturedLetters) _fracturedLetters->SetActive(false);
    for (auto& letter : _letters)
        if (vb::Transform* t = letter.get()) {
            // A flight still under way would carry the letter off its rest pose again.
            vb::Tween::Kill(t, false);
            t->SetLocalScale(vb::Vector3::one());
            t->SetLocalPosition(vb::Vector3::zero());
        }
    // Without this stop, a routine still waiting would show the fractured word and smash it after
    // the reset.
    if (vb::IsRunning(_startSequenceRoutine)) vb::StopRoutine(_startSequenceRoutine);
    _startSequenceRoutine = {};
}

}  // namespace Pellow
