/*
 * Mixes playing voices into interleaved stereo floats. Callers hold voice ids, and calls with the
 * id of a voice that has ended do nothing or return a default. Setters and glides only change
 * stored values; Run applies them sample by sample, moves the voices on, then advances the named
 * parameters and removes finished voices. Render and Advance share that loop, so time passes the
 * same way with or without output.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace vb {

AudioMixer::VoiceId AudioMixer::Play(const VoiceSettings& settings) {
    if (!settings.clip || settings.clip->frames() == 0) return 0;
    Voice v;
    v.id = _nextId++;
    // 0 means "no voice" to callers, so the counter skips it when it wraps.
    if (_nextId == 0) _nextId = 1;
    v.settings = settings;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : _voices)
        if (v.id == id && !v.finished) return &v;
    return nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

void AudioMixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) v->finished = true;
    std::erase_if(_voices, [](const Voice& v) { return v.finished; });
}
void AudioMixer::StopAll() { _voices.clear(); }
bool AudioMixer::IsPlaying(VoiceId id) const { return id != 0 && Find(id) != nullptr; }

void AudioMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) {
        v->settings.volume = volume;
        // A volume set directly cancels a running glide, which would otherwise overwrite it, and
        // also calls off a pending FadeOut.
        v->volumeGlide = {};
        v->stopAfterGlide = false;
    }
}
float AudioMixer::volume(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->settings.volume : 0.0f;
}
void AudioMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) {
        v->settings.pitch = pitch;
        v->pitchGlide = {};
    }
}
float AudioMixer::pitch(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->settings.pitch : 0.0f;
}
void AudioMixer::SetPan(VoiceId id, float pan) {
    if (Voice* v = Find(id)) v->settings.pan = std::clamp(pan, -1.0f, 1.0f);
}
void AudioMixer::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->settings.loop = loop;
}
void AudioMixer::SetSpatial(VoiceId id, float gain, float pan) {
    if (Voice* v = Find(id)) {
        v->spatialGain = gain;
        v->spatialPan = std::clamp(pan, -1.0f, 1.0f);
    }
}

AudioMixer::Glide AudioMixer::MakeGlide(float from, float to, float seconds) const {
    Glide g;
    g.target = to;
    // At least one sample, so the division below is never by zero and a time of 0 still makes a
    // glide. Half a second at a rate of 48000 gives 24000 samples, and going from 1 to 0 makes
    // each step -1/24000.
    g.remaining = std::max<int64_t>(1, static_cast<int64_t>(std::llround(seconds * static_cast<float>(_sampleRate))));
    g.step = (to - from) / static_cast<float>(g.remaining);
    return g;
}

void AudioMixer::GlideVolume(VoiceId id, float target, float seconds) {
    if (Voice* v = Find(id)) {
        v->volumeGlide = MakeGlide(v->settings.volume, target, seconds);
        // A new glide takes over from a FadeOut, so the voice lives on when it ends.
        v->stopAfterGlide = false;
    }
}
void AudioMixer::GlidePitch(VoiceId id, float target, float seconds) {
    if (Voice* v = Find(id)) v->pitchGlide = MakeGlide(v->settings.pitch, target, seconds);
}
void AudioMixer::FadeOut(VoiceId id, float seconds) {
    if (Voice* v = Find(id)) {
        v->volumeGlide = MakeGlide(v->settings.volume, 0.0f, seconds);
        v->stopAfterGlide = true;
    }
}

void AudioMixer::SetFloat(const std::string& name, float value) {
    // Creates the parameter when the name is new. A bus gets its volume this way, from the
    // parameter named after it plus "Volume".
    Parameter& p = _parameters[name];
    p.value = value;
    p.glide = {};
}
float AudioMixer::GetFloat(const std::string& name, float fallback) const {
    auto it = _parameters.find(name);
    return it == _parameters.end() ? fallback : it->second.value;
}
void AudioMixer::AddSnapshot(const MixerSnapshot& snapshot) { _snapshots[snapshot.name] = snapshot; }

bool AudioMixer::TransitionTo(const std::string& name, float seconds) {
    auto it = _snapshots.find(name);
    if (it == _snapshots.end()) return false;
    // Parameters the snapshot does not name keep their values and any glide they are in.
    for (const auto& [param, value] : it->second.values) {
        Parameter& p = _parameters[param];
        if (seconds <= 0) {
            p.value = value;
            p.glide = {};
        } else {
            p.glide = MakeGlide(p.value, value, seconds);
        }
    }
    return true;
}

void AudioMixer::Render(float* out, int frames) { Run<true>(out, frames); }

void AudioMixer::Advance(int frames) { Run<false>(nullptr, frames); }

template <bool Mix> void AudioMixer::Run(float* out, int frames) {
    if constexpr (Mix) std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    // Bus volumes per sample, so that snapshot transitions are smooth within a block.
    std::map<std::string, std::vector<float>> buses;
    auto busCurve = [&](const std::string& bus) -> const std::vector<float>& {
        auto it = buses.find(bus);
        if (it != buses.end()) return it->second;
        std::vector<float> curve(static_cast<size_t>(frames));
        auto p = _parameters.find(bus + "Volume");
        if (p == _parameters.end()) {
            std::fill(curve.begin(), curve.end(), 1.0f);
        } else {
            // Works on a copy, because several voices may share the bus and the real parameter
            // must advance just once per block, after the voices.
            Parameter copy = p->second;
            for (int i = 0; i < frames; ++i) {
                curve[static_cast<size_t>(i)] = copy.value;
                copy.value = copy.glide.Advance(copy.value);
            }
        }
        // Adding further buses to a std::map does not move this entry, so the returned reference
        // stays good for the whole run.
        return buses.emplace(bus, std::move(curve)).first->second;
    };

    static const std::vector<float> kNoBus;
    for (Voice& v : _voices) {
        const AudioClip& clip = *v.settings.clip;
        const std::vector<float>& bus = Mix ? busCurve(v.settings.bus) : kNoBus;
        // Clip frames per output sample at pitch 1: a 22050 Hz clip on a 44100 Hz mixer moves half
        // a frame each time.
        const double rateRatio = static_cast<double>(clip.frequency()) / static_cast<double>(_sampleRate);
        const int clipFrames = clip.frames();
        for (int i = 0; i < frames && !v.finished; ++i) {
            if (v.position >= clipFrames) {
                if (!v.settings.loop) {
                    v.finished = true;
                    break;
                }
                // Keeps the part of the step that ran past the end, so loops do not drift:
                // position 100.5 in a 100-frame clip goes on at 0.5.
                v.position = std::fmod(v.position, static_cast<double>(clipFrames));
            }
            if constexpr (Mix) {
                int f0 = static_cast<int>(v.position);
                float frac = static_cast<float>(v.position - f0);
                int f1 = f0 + 1;
                // A loop blends its last frame into its first. Without looping f1 lies outside the
                // clip, where Sample gives 0, so the sound blends into silence.
                if (f1 >= clipFrames && v.settings.loop) f1 = 0;
                float pan = std::clamp(v.settings.pan + v.spatialPan, -1.0f, 1.0f);
                float gain = v.settings.volume * v.spatialGain * bus[static_cast<size_t>(i)] * _master;
                // Panning only lowers the far side: at pan 0.5 the left gets half the gain and the
                // right all of it.
                float left = gain * (pan > 0 ? 1.0f - pan : 1.0f);
                float right = gain * (pan < 0 ? 1.0f + pan : 1.0f);
                float l = clip.Sample(f0, 0) + (clip.Sample(f1, 0) - clip.Sample(f0, 0)) * frac;
                float r = l;
                if (clip.channels() == 2) r = clip.Sample(f0, 1) + (clip.Sample(f1, 1) - clip.Sample(f0, 1)) * frac;
                out[2 * i] += l * left;
                out[2 * i + 1] += r * right;
            }

            // A negative pitch counts as 0, which holds the voice in place instead of playing it
            // backwards.
            v.position += rateRatio * static_cast<double>(std::max(v.settings.pitch, 0.0f));
            bool gliding = v.volumeGlide.active();
            v.settings.volume = v.volumeGlide.Advance(v.settings.volume);
            v.settings.pitch = v.pitchGlide.Advance(v.settings.pitch);
            // Only the sample on which the glide runs out ends the voice, and only after FadeOut
            // asked for it.
            if (gliding && !v.volumeGlide.active() && v.stopAfterGlide) v.finished = true;
        }
    }
    // Parameters advance even when no voice uses them, so snapshot transitions go on in silence.
    for (auto& [name, p] : _parameters)
        for (int i = 0; i < frames && p.glide.active(); ++i) p.value = p.glide.Advance(p.value);
    std::erase_if(_voices, [](const Voice& v) { return v.finished; });
    // Clamped after all voices are summed, since together they can pass the -1..1 range even if
    // each one stays within it.
    if constexpr (Mix)
        for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace vb
