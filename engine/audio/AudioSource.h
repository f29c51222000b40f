#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace vb {

// Plays a clip from its object: 2D, or 3D at the object's position when spatialBlend is above 0.
// Saved fields: clip (name of a sound under data/sounds), volume, pitch, loop, playOnAwake,
// spatialBlend, minDistance, maxDistance, bus, mute. Disabling the component stops its sound.
class AudioSource : public Component {
public:
    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    // (Re)starts the clip on the source's own voice.
    void Play();
    void Stop();
    // Plays a clip once beside whatever plays; stops with the source only.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool isPlaying() const;

    float volume() const { return _volume; }
    void SetVolume(float v) { _volume = v; }
    float pitch() const { return _pitch; }
    void SetPitch(float p) { _pitch = p; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float b) { _spatialBlend = b; }
    void SetDistances(float minDistance, float maxDistance) {
        _minDistance = minDistance;
        _maxDistance = maxDistance;
    }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool p) { _playOnAwake = p; }
    const std::string& bus() const { return _bus; }
    void SetBus(std::string bus) { _bus = std::move(bus); }

private:
    AudioMixer::VoiceId Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);

    std::string _clipName;
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f, _pitch = 1.0f;
    bool _loop = false, _playOnAwake = false, _mute = false;
    float _spatialBlend = 0.0f, _minDistance = 1.0f, _maxDistance = 500.0f;
    std::string _bus = "SFX";
    AudioMixer::VoiceId _voice = 0;
    std::vector<AudioMixer::VoiceId> _oneShots;
};

}  // namespace vb
