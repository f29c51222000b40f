#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vb {

// Sound samples in memory: 32-bit floats in -1..1, interleaved when there are two channels, at the
// clip's own rate (the mixer resamples).
class AudioClip {
public:
    // Reads a WAV file (any format SDL reads) and converts it to floats; nothing (and an error logged)
    // when it cannot be read. More than two channels are mixed down to two.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // <data>/sounds/<name>.wav, loaded once and shared.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);
    // Forgets the shared clips (they stay alive while used).
    static void ClearCache();

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Sample frames (one value per channel each).
    int frames() const { return static_cast<int>(_data.size()) / _channels; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(_frequency); }
    const std::vector<float>& data() const { return _data; }
    // The value of a channel at a frame; 0 outside the clip.
    float Sample(int frame, int channel) const {
        return (frame < 0 || frame >= frames()) ? 0.0f : _data[static_cast<size_t>(frame * _channels + channel)];
    }

private:
    std::string _name;
    int _channels = 1;
    int _frequency = 44100;
    std::vector<float> _data;
};

}  // namespace vb
