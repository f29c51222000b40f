#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "mechanics/IDunkSign.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class GameObject;
class Transform;
}  // namespace vb

namespace Pellow {

class ISmashable;

// A word a hoop may carry: hidden during the attempt, at the hoop's first dunk its letters fly one
// after another into place, the word turns into its broken version and then bursts (the smashable
// on the sign's own object does the burst).
class DunkIncentive : public vb::Component, public IDunkSign {
public:
    void Serialize(vb::FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;

    void StartSequence() override;
    void Reset();

    bool IsSequenceRunning() const { return vb::IsRunning(_startSequenceRoutine); }
    vb::GameObject* OriginalLetters() const { return _originalLetters.get(); }
    vb::GameObject* FracturedLetters() const { return _fracturedLetters.get(); }
    const std::vector<vb::Ref<vb::Transform>>& Letters() const { return _letters; }
    // The smashable on the sign's own object, if any.
    ISmashable* Smashable() const;

private:
    vb::Routine StartSequenceRoutine();

    vb::Ref<vb::GameObject> _originalLetters;
    vb::Ref<vb::GameObject> _fracturedLetters;
    vb::Vector3 _startLocalSize;
    vb::Vector3 _startLocalPosition;
    float _timeBetweenMovingLetters = 0;
    float _timeToReachTarget = 0.1f;
    float _startOffsetRandomizer = 1.0f;
    float _moveSpeedRandomizer = 1.0f;
    float _timeBeforeSmashing = 1.0f;
    std::vector<vb::Ref<vb::Transform>> _letters;
    vb::RoutineHandle _startSequenceRoutine;
    ResetSubscription _reset;
};

}  // namespace Pellow
