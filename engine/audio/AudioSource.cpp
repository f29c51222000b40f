/*
 * Plays one main voice and any number of one-shots through the shared mixer, holding only their
 * ids. The volume, mute and pitch setters just store fields; LateUpdate sends them to the main
 * voice each frame, while one-shots keep the values they started with. Bus, blend and distances
 * are read when a voice starts.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(AudioSource);

void AudioSource::Serialize(FieldIO& io) {
    // The stored name is refreshed only when a clip is held, so a name whose sound was not found
    // survives a save.
    if (!io.reading() && _clip) _clipName = _clip->name();
    io("clip", _clipName);
    io("volume", _volume);
    io("pitch", _pitch);
    io("loop", _loop);
    io("playOnAwake", _playOnAwake);
    io("spatialBlend", _spatialBlend);
    io("minDistance", _minDistance);
    io("maxDistance", _maxDistance);
    io("bus", _bus);
    io("mute", _mute);
    if (io.reading()) _clip = _clipName.empty() ? nullptr : AudioClip::Find(_clipName);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    _clip = std::move(clip);
    _clipName = _clip ? _clip->name() : "";
}

AudioMixer::VoiceId AudioSource::Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    AudioModule& audio = Engine::Module<AudioModule>();
    AudioMixer::VoiceSettings s;
    s.clip = clip;
    // A muted voice still runs at zero volume, so unmuting the main voice brings it back mid-clip.
    s.volume = _mute ? 0.0f : volume;
    s.pitch = _pitch;
    s.loop = loop;
    s.bus = _bus;
    AudioMixer::VoiceId id = audio.mixer().Play(s);
    if (id && _spatialBlend > 0) audio.SetSpatial(id, transform(), {}, _spatialBlend, _minDistance, _maxDistance);
    return id;
}

void AudioSource::Play() {
    Stop();
    if (_clip) _voice = Start(_clip, _volume, _loop);
}

void AudioSource::Stop() {
    if (_voice) Engine::Module<AudioModule>().mixer().Stop(_voice);
    _voice = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    // Drops ended voices first, so the list does not grow with every shot.
    std::erase_if(_oneShots, [](AudioMixer::VoiceId id) { return !Engine::Module<AudioModule>().mixer().IsPlaying(id); });
    if (AudioMixer::VoiceId id = Start(clip, _volume * volumeScale, false)) _oneShots.push_back(id);
}

bool AudioSource::isPlaying() const { return _voice && Engine::Module<AudioModule>().mixer().IsPlaying(_voice); }

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    // Sent at once, because LateUpdate passes on only volume and pitch.
    if (_voice) Engine::Module<AudioModule>().mixer().SetLoop(_voice, loop);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && !isPlaying()) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioMixer& m = Engine::Module<AudioModule>().mixer();
    // Ended ids may still be listed; ids are not reused, so they cannot stop another sound.
    for (AudioMixer::VoiceId id : _oneShots) m.Stop(id);
    _oneShots.clear();
}

void AudioSource::OnDestroy() { OnDisable(); }

void AudioSource::LateUpdate() {
    if (!_voice) return;
    AudioMixer& m = Engine::Module<AudioModule>().mixer();
    if (!m.IsPlaying(_voice)) {
        _voice = 0;
        return;
    }
    m.SetVolume(_voice, _mute ? 0.0f : _volume);
    m.SetPitch(_voice, _pitch);
}

}  // namespace vb
