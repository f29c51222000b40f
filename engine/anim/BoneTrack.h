#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

// The keys of one bone in a clip: local positions and local rotations at times (seconds), sampled
// linearly (rotations by slerp). "times" in a file serves both lists; "positionTimes" and
// "rotationTimes" give them separately. A bone is named by its object name or a path "a/b" below the
// animator's object.
struct BoneTrack {
    std::string bone;
    std::vector<float> positionTimes;
    std::vector<Vector3> positions;
    std::vector<float> rotationTimes;
    std::vector<Quaternion> rotations;

    bool hasPosition() const { return !positions.empty(); }
    bool hasRotation() const { return !rotations.empty(); }
    float endTime() const;
    Vector3 SamplePosition(float time) const;
    Quaternion SampleRotation(float time) const;
    // Adds keys in time order (replacing a key at the same time).
    void AddPositionKey(float time, const Vector3& value);
    void AddRotationKey(float time, const Quaternion& value);

    void Serialize(FieldIO& io);
    // Problems of a read track (lengths that do not match, times out of order); empty when sound.
    std::string Validate() const;
};

}  // namespace vb
