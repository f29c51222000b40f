/*
 * Turns WAV files or ready-made samples into clips of interleaved floats. Find goes through a
 * cache by name and calls LoadWav on a miss; LoadWav and FromSamples used directly always build a
 * new clip and leave the cache alone.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <map>

#include "engine/core/Application.h"
#include "engine/core/DataPath.h"
#include "engine/core/Log.h"

namespace vb {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Error("[Audio] Cannot read sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    int channels = spec.channels > 2 ? 2 : spec.channels;
    SDL_AudioCVT cvt;
    // The source rate is given as the target rate too, so only the sample format and channel count
    // change.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(channels),
                          spec.freq) < 0) {
        Log::Error("[Audio] Cannot convert sound " + path + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times
    // the source size. Going from 16-bit to float samples, for instance, doubles the bytes.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    SDL_memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("[Audio] Cannot convert sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // When no conversion was needed len_cvt is not filled in, and the loaded length already is the
    // final one.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<AudioClip>();
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is kept.
    // "a/b.wav" becomes "b.wav" and then "b".
    std::string name = path.substr(path.find_last_of('/') + 1);
    clip->_name = name.substr(0, name.find_last_of('.'));
    clip->_channels = channels;
    clip->_frequency = spec.freq;
    clip->_data.resize(static_cast<size_t>(bytes) / sizeof(float));
    SDL_memcpy(clip->_data.data(), work.data(), clip->_data.size() * sizeof(float));
    if (clip->_data.empty()) {
        Log::Error("[Audio] Sound " + path + " has no samples");
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string error;
    std::string path = DataPath::Join(Application::dataPath(), "sounds", name, ".wav", &error);
    if (path.empty()) {
        Log::Error("[Audio] Sound " + error);
        return nullptr;
    }
    auto clip = LoadWav(path);
    // Failed loads are not remembered, so the next Find for that name tries the file again.
    if (clip) cache[name] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    // Any channel count other than 2 is taken as mono, and a rate of 0 or less becomes 44100.
    clip->_channels = channels == 2 ? 2 : 1;
    clip->_frequency = frequency > 0 ? frequency : 44100;
    clip->_data = std::move(samples);
    // A stereo list must hold whole frames: 5 samples are cut to 4, making 2 frames.
    if (clip->_data.size() % static_cast<size_t>(clip->_channels)) clip->_data.pop_back();
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace vb
