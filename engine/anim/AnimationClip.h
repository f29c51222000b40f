#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/BoneTrack.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"

namespace vb {

// What playback does past the clip's end: hold the last frame, or start over.
enum class WrapMode { Clamp, Loop };
VB_ENUM_NAMES(WrapMode, {WrapMode::Clamp, "Clamp"}, {WrapMode::Loop, "Loop"})

// Keyframed local poses of bones over time, with named events and an optional root-motion track.
// A clip with one key per bone is a held pose. Clips are data: data/anim/<Name>.json, in the form
// {"length", "wrapMode", "bones": [{"bone", "times", "positions", "rotations"}], "rootMotion": {...},
// "events": [{"time", "name"}]}; rotations are Euler angles [x, y, z] or quaternions [x, y, z, w].
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : _name(std::move(name)) {}

    // The clip data/anim/<name>.json, read once and shared; nothing (and an error naming the file and
    // field) when it is missing or malformed.
    static std::shared_ptr<AnimationClip> Load(const std::string& name);
    // Reads a clip from JSON; false with the reason (naming context and field) in *error.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& name, const std::string& context,
                                                   std::string* error = nullptr);
    // Forgets the loaded clips (tests that change the data folder).
    static void ClearCache();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Seconds; the last key's time unless set.
    float length() const { return _length; }
    void SetLength(float seconds) { _length = seconds; }
    WrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }
    bool isLooping() const { return _wrapMode == WrapMode::Loop; }

    const std::vector<BoneTrack>& tracks() const { return _tracks; }
    // The track of a bone, made when missing.
    BoneTrack& Track(const std::string& bone);
    const BoneTrack* FindTrack(const std::string& bone) const;
    // Moves of the figure's root over the clip (local to the animator's object), for root motion.
    const BoneTrack& rootMotion() const { return _rootMotion; }
    BoneTrack& rootMotion() { return _rootMotion; }
    bool hasRootMotion() const { return _rootMotion.hasPosition() || _rootMotion.hasRotation(); }

    const std::vector<AnimationEvent>& events() const { return _events; }
    void AddEvent(float time, std::string name);

    // Sets the length to the last key's time when no length was given.
    void RecalculateLength();

    void Serialize(FieldIO& io);

private:
    std::string _name;
    float _length = -1;
    WrapMode _wrapMode = WrapMode::Clamp;
    std::vector<BoneTrack> _tracks;
    BoneTrack _rootMotion;
    std::vector<AnimationEvent> _events;
};

}  // namespace vb
