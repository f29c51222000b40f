/*
 * Stores a bone's keys as two pairs of parallel lists, one for positions and one for rotations,
 * and samples them at a time. Sampling, inserting and checking all rest on two rules: each time
 * list is sorted, and value n belongs to time n. Adding keys keeps both rules, but reading from a
 * file does not check them, so Validate is to be called after reading and before sampling.
 */
#include "engine/anim/BoneTrack.h"

#include <algorithm>

namespace vb {

namespace {
// Index of the key at or before `time` and the fraction towards the next key.
bool Segment(const std::vector<float>& times, float time, size_t& i, float& f) {
    // False tells the caller there is nothing to sample, so it falls back to a zero position or
    // the identity rotation.
    if (times.empty()) return false;
    if (time <= times.front()) {
        i = 0;
        f = 0;
        return true;
    }
    // Times outside the keys hold the first or last value. These two early returns also ensure
    // that the search below finds a key on both sides of the time.
    if (time >= times.back()) {
        i = times.size() - 1;
        f = 0;
        return true;
    }
    // The first key later than the time ends the segment, so the one before it starts it. With
    // times 0, 1, 3 and time 1.5 it finds index 2, giving i = 1 and f = 0.5 / 2 = 0.25.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    i = static_cast<size_t>(it - times.begin()) - 1;
    float span = times[i + 1] - times[i];
    f = span > 0 ? (time - times[i]) / span : 0.0f;
    return true;
}

template <class T> void Insert(std::vector<float>& times, std::vector<T>& values, float time, const T& value) {
    auto it = std::lower_bound(times.begin(), times.end(), time);
    size_t at = static_cast<size_t>(it - times.begin());
    // Only an exactly equal time replaces a key; otherwise time and value go in at the same index,
    // which keeps the lists parallel.
    if (it != times.end() && *it == time) {
        values[at] = value;
        return;
    }
    times.insert(it, time);
    values.insert(values.begin() + static_cast<long>(at), value);
}
}  // namespace

float BoneTrack::endTime() const {
    float end = 0;
    if (!positionTimes.empty()) end = std::max(end, positionTimes.back());
    if (!rotationTimes.empty()) end = std::max(end, rotationTimes.back());
    return end;
}

Vector3 BoneTrack::SamplePosition(float time) const {
    size_t i;
    float f;
    if (!Segment(positionTimes, time, i, f)) return Vector3::zero();
    // On the last key there is no following value to blend with, and f is 0 there.
    if (f <= 0 || i + 1 >= positions.size()) return positions[i];
    return Vector3::LerpUnclamped(positions[i], positions[i + 1], f);
}

Quaternion BoneTrack::SampleRotation(float time) const {
    size_t i;
    float f;
    if (!Segment(rotationTimes, time, i, f)) return Quaternion::identity();
    if (f <= 0 || i + 1 >= rotations.size()) return rotations[i];
    return Quaternion::Slerp(rotations[i], rotations[i + 1], f);
}

void BoneTrack::AddPositionKey(float time, const Vector3& value) { Insert(positionTimes, positions, time, value); }
void BoneTrack::AddRotationKey(float time, const Quaternion& value) { Insert(rotationTimes, rotations, time, value); }

void BoneTrack::Serialize(FieldIO& io) {
    io("bone", bone);
    if (io.reading()) {
        // Held apart from the track's own lists, so that it only fills in for a list that has
        // values but no times of its own.
        std::vector<float> shared;
        io("times", shared);
        io("positionTimes", positionTimes);
        io("rotationTimes", rotationTimes);
        io("positions", positions);
        io("rotations", rotations);
        if (positionTimes.empty() && !positions.empty()) positionTimes = shared;
        if (rotationTimes.empty() && !rotations.empty()) rotationTimes = shared;
        // A single value without times is a pose key at 0.
        if (positionTimes.empty() && positions.size() == 1) positionTimes = {0.0f};
        if (rotationTimes.empty() && rotations.size() == 1) rotationTimes = {0.0f};
    } else {
        // The shared "times" form is never written, and a list without keys leaves no fields
        // behind.
        if (!positions.empty()) {
            io("positionTimes", positionTimes);
            io("positions", positions);
        }
        if (!rotations.empty()) {
            io("rotationTimes", rotationTimes);
            io("rotations", rotations);
        }
    }
}

std::string BoneTrack::Validate() const {
    if (bone.empty()) return "a track needs its bone's name";
    if (positions.size() != positionTimes.size())
        return "bone '" + bone + "': " + std::to_string(positions.size()) + " positions for " +
               std::to_string(positionTimes.size()) + " times";
    if (rotations.size() != rotationTimes.size())
        return "bone '" + bone + "': " + std::to_string(rotations.size()) + " rotations for " +
               std::to_string(rotationTimes.size()) + " times";
    // Equal neighbouring times pass this check. They make a jump: with times 0, 1, 1, 2, sampling
    // at 1 gives the second of the two keys.
    if (!std::is_sorted(positionTimes.begin(), positionTimes.end()) ||
        !std::is_sorted(rotationTimes.begin(), rotationTimes.end()))
        return "bone '" + bone + "': times must rise";
    return "";
}

}  // namespace vb
