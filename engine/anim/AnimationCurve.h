#pragma once
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/core/FieldIO.h"

namespace vb {

// A keyframed float curve: cubic Hermite between keys by their tangents, constant before the first and
// after the last key. Used for weight curves, tuning curves and anywhere a designer shapes a value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve between two keys with flat ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Adds a key in time order; returns its index.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int i) const { return _keys[i]; }

    // Tangents that make each segment a straight line (piecewise linear curve).
    void SetLinearTangents();
    // Smooth tangents through every key (Catmull-Rom slopes; flat at both ends).
    void SetSmoothTangents();

    void Serialize(FieldIO& io) { io("keys", _keys); }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace vb
