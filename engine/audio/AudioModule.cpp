/*
 * Turns frame time into mixed samples and queues them on the SDL device. LateUpdate first
 * refreshes the gain and pan of the placed voices, then works out how many sample frames are due,
 * so the new placement is heard in that same batch. SetSpatial only records how a voice is placed;
 * LateUpdate drops the record once the mixer says the voice has ended.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vb {

void AudioModule::Spatialize(const Vector3& position, const Vector3& listener, const Vector3& right,
                             float spatialBlend, float minDistance, float maxDistance, float& gain, float& pan) {
    Vector3 to = position - listener;
    float distance = to.magnitude();
    float attenuation;
    if (distance > maxDistance) attenuation = 0.0f;
    else if (distance <= minDistance) attenuation = 1.0f;
    else attenuation = minDistance / distance;
    // At almost zero distance there is no direction to normalise, so the sound stays centred
    // instead of dividing by zero.
    float side = distance > 1e-5f ? Vector3::Dot(to / distance, right) : 0.0f;
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    gain = 1.0f + (attenuation - 1.0f) * blend;
    pan = side * blend;
}

void AudioModule::SetSpatial(AudioMixer::VoiceId id, Transform* follow, Vector3 position, float spatialBlend,
                             float minDistance, float maxDistance) {
    // A voice has at most one record; placing it again replaces the old one.
    std::erase_if(_spatial, [id](const Spatial& s) { return s.id == id; });
    Spatial s;
    s.id = id;
    s.follow = follow;
    s.following = follow != nullptr;
    s.position = follow ? follow->position() : position;
    s.blend = spatialBlend;
    // A positive floor keeps minDistance / distance from becoming zero or negative inside
    // maxDistance.
    s.minDistance = std::max(minDistance, 1e-3f);
    s.maxDistance = maxDistance;
    _spatial.push_back(s);
}

void AudioModule::OpenDevice() {
    // Set before anything can fail, so a machine without audio is tried once and not on every
    // frame; CloseDevice clears it.
    _triedDevice = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[Audio] No audio device: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Log::Warning(std::string("[Audio] Cannot open the audio device: ") + SDL_GetError());
        return;
    }
    // SDL opens devices paused, so queued samples would not play without this.
    SDL_PauseAudioDevice(_device, 0);
}

void AudioModule::CloseDevice() {
    if (_device) SDL_CloseAudioDevice(_device);
    _device = 0;
    _triedDevice = false;
}

void AudioModule::LateUpdate() {
    if (_useDevice && !_triedDevice) OpenDevice();

    _mixer.SetMasterVolume(AudioListener::volume());
    Vector3 listener, right = Vector3::right();
    if (AudioListener* l = AudioListener::active()) {
        listener = l->transform()->position();
        right = l->transform()->right();
    }
    std::erase_if(_spatial, [this](const Spatial& s) { return !_mixer.IsPlaying(s.id); });
    for (Spatial& s : _spatial) {
        if (s.following) {
            // If the reference gives no transform, the voice stays at its last position.
            if (Transform* t = s.follow.get()) s.position = t->position();
        }
        float gain = 1, pan = 0;
        Spatialize(s.position, listener, right, s.blend, s.minDistance, s.maxDistance, gain, pan);
        _mixer.SetSpatial(s.id, gain, pan);
    }

    // With 333.3 frames owed, 333 are rendered and 0.3 is carried over, so rounding does not slow
    // the sound over time.
    _owed += static_cast<double>(Time::unscaledDeltaTime()) * kSampleRate;
    int frames = static_cast<int>(_owed);
    _owed -= frames;
    if (_device && !Application::isHeadless()) {
        // Keep about two device buffers queued in a window; a slow frame must not leave a gap.
        const Uint32 bytesPerFrame = 2 * sizeof(float);
        int queued = static_cast<int>(SDL_GetQueuedAudioSize(_device) / bytesPerFrame);
        int margin = 2048;
        // With 500 queued and 800 due, 1548 are rendered to bring the queue to 2048.
        if (queued + frames < margin) frames = margin - queued;
        if (queued > kSampleRate / 4) frames = 0;  // far ahead (e.g. after a stall): let it drain
    }
    if (frames <= 0) return;
    if (Application::isHeadless()) {
        // Nothing hears a headless run (its dummy device never drains): the voices move on as they
        // would in a window, so that they end and loop at the same moments, but no samples are made.
        _mixer.Advance(frames);
        return;
    }
    _buffer.resize(static_cast<size_t>(frames) * 2);
    _mixer.Render(_buffer.data(), frames);
    // SDL copies the samples, so the buffer can be refilled next frame.
    if (_device) SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(_buffer.size() * sizeof(float)));
}

void AudioModule::OnEngineReset() {
    _mixer.StopAll();
    _mixer.ResetParameters();
    _spatial.clear();
    _owed = 0;
}

}  // namespace vb
