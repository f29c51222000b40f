#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerSnapshot.h"

namespace vb {

// Mixes playing voices into stereo float samples. Pure: nothing here touches a device, so tests render
// samples straight into a buffer. Every change (volume, glides, snapshots) advances with the samples
// rendered, never with a clock.
//
// A voice's sample = clip sample (linearly resampled at clip rate / output rate x pitch)
//   x volume x spatial gain x bus volume ("<bus>Volume" parameter, 1 when unset) x master volume,
// panned by a balance law: pan > 0 lowers the left channel by pan, pan < 0 lowers the right.
class AudioMixer {
public:
    using VoiceId = uint32_t;  // 0 is no voice; ids are not reused

    struct VoiceSettings {
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        std::string bus = "SFX";
    };

    explicit AudioMixer(int sampleRate = 48000) : _sampleRate(sampleRate) {}

    int sampleRate() const { return _sampleRate; }

    // Starts a voice; 0 when there is no clip or it is empty.
    VoiceId Play(const VoiceSettings& settings);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    int voiceCount() const { return static_cast<int>(_voices.size()); }

    void SetVolume(VoiceId id, float volume);
    float volume(VoiceId id) const;
    void SetPitch(VoiceId id, float pitch);
    float pitch(VoiceId id) const;
    void SetPan(VoiceId id, float pan);
    void SetLoop(VoiceId id, bool loop);
    // Distance attenuation and panning from the 3D position (set by the audio module each frame).
    void SetSpatial(VoiceId id, float gain, float pan);
    // Moves the volume (or pitch) linearly to the target over the time (seconds of rendered sound).
    void GlideVolume(VoiceId id, float target, float seconds);
    void GlidePitch(VoiceId id, float target, float seconds);
    // Glides the volume to silence and stops the voice when it gets there.
    void FadeOut(VoiceId id, float seconds);

    void SetMasterVolume(float volume) { _master = volume; }
    float masterVolume() const { return _master; }

    // Named parameters (bus volumes). Setting one cancels a snapshot transition of that parameter.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 1.0f) const;
    void AddSnapshot(const MixerSnapshot& snapshot);
    bool HasSnapshot(const std::string& name) const { return _snapshots.count(name) > 0; }
    // Moves every parameter the snapshot names to its value over the time; false for an unknown name.
    bool TransitionTo(const std::string& snapshot, float seconds);

    // Every parameter back to its default (snapshots stay known).
    void ResetParameters() { _parameters.clear(); }

    // Writes `frames` stereo frames (2 x frames floats), clamped to -1..1, and advances every voice.
    void Render(float* out, int frames);
    // Advances every voice, glide and parameter exactly as Render does, without making the samples
    // (where nothing would hear them).
    void Advance(int frames);

private:
    // Render's work; without Mix only the voices' and parameters' state moves on.
    template <bool Mix> void Run(float* out, int frames);

    struct Glide {
        float target = 0, step = 0;
        int64_t remaining = 0;
        bool active() const { return remaining > 0; }
        // Advances by one sample; returns the new value.
        float Advance(float value) {
            if (remaining <= 0) return value;
            return --remaining == 0 ? target : value + step;
        }
    };
    struct Voice {
        VoiceId id = 0;
        VoiceSettings settings;
        double position = 0;  // in clip frames
        float spatialGain = 1.0f, spatialPan = 0.0f;
        Glide volumeGlide, pitchGlide;
        bool stopAfterGlide = false;
        bool finished = false;
    };
    struct Parameter {
        float value = 1.0f;
        Glide glide;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Glide MakeGlide(float from, float to, float seconds) const;

    int _sampleRate;
    float _master = 1.0f;
    VoiceId _nextId = 1;
    std::vector<Voice> _voices;
    std::map<std::string, Parameter> _parameters;
    std::map<std::string, MixerSnapshot> _snapshots;
};

}  // namespace vb
