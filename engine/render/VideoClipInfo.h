#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vb {

// What the header of an .mp4 clip says about its video track, read without a decoder: the frame
// size, the number of frames and the clip's length. A player that only keeps time (nothing is drawn,
// so no pixels are needed) runs on it instead of decoding.
class VideoClipInfo {
public:
    // False, with the reason in `error`, when the file is no .mp4 with a video track.
    bool Read(const std::string& path, std::string* error);

    int width() const { return _width; }
    int height() const { return _height; }
    int frameCount() const { return _frameCount; }
    double duration() const { return _duration; }
    // Seconds into the clip of frame `index`, in the order they are shown: the sums of the frame
    // durations before it, in the clip's own ticks (as a decoder stamps them).
    double FrameTime(int index) const {
        return index >= 0 && index < _frameCount ? static_cast<double>(_frameTicks[index]) * _tickSeconds : 0;
    }

private:
    int _width = 0;
    int _height = 0;
    int _frameCount = 0;
    double _duration = 0;
    double _tickSeconds = 0;
    std::vector<uint64_t> _frameTicks;
};

}  // namespace vb
