#pragma once
#include <cstdint>
#include <string>

namespace vb {

// A handle to one playing voice of a sound group. Stays valid after the voice ends (it then reads as
// not playing and ignores changes).
class SoundVoice {
public:
    SoundVoice() = default;
    SoundVoice(uint32_t id, std::string group) : _id(id), _group(std::move(group)) {}

    uint32_t id() const { return _id; }
    const std::string& group() const { return _group; }
    bool IsPlaying() const;
    void Stop() const;
    float volume() const;
    void SetVolume(float volume) const;
    float pitch() const;
    void SetPitch(float pitch) const;
    // Moves volume or pitch linearly to the target over the seconds.
    void GlideVolume(float target, float seconds) const;
    void GlidePitch(float target, float seconds) const;
    // Glides to silence, then stops.
    void FadeOut(float seconds) const;

private:
    uint32_t _id = 0;
    std::string _group;
};

}  // namespace vb
