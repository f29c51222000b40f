#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace vb {

class RenderTexture;
class Texture2D;
class VideoClipInfo;

// Plays a video clip (a file of data/video, decoded with FFmpeg) into a texture: each frame whose
// time has come is converted to RGBA at the clip's size and written into `frameTexture()`, and drawn
// into the target render texture when one is set (a texture from the pool). Time runs on unscaled
// frame time, so a paused or coached game does not stop the preview. A looping clip starts again at
// its end; Stop() closes the file and leaves the last frame. A player told to keep time only (where
// nothing draws its frames, as in headless play) reads the clip's frame times from its header and
// decodes nothing: it plays, loops and stops as a decoding one does, its texture left blank.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    void Serialize(FieldIO& io) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The clip by name (data/video/<name>.mp4); a new clip stops the one playing.
    const std::string& clip() const { return _clip; }
    void SetClip(const std::string& name);
    // Or a file by path (tests and tools).
    void SetPath(const std::string& path);
    bool isLooping() const { return _isLooping; }
    void SetLooping(bool loop) { _isLooping = loop; }

    bool isTimingOnly() const { return _timingOnly; }
    // Takes effect at the next Play (a change stops the clip).
    void SetTimingOnly(bool timingOnly);

    // Opens the clip when needed and runs; false (logged) when it cannot be opened or decoded.
    bool Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    // Advances the clip by `seconds` (Update does it with the frame's unscaled time).
    void Advance(double seconds);

    std::shared_ptr<RenderTexture> targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }
    // The frame shown now, as a texture images can draw; nothing before the first frame.
    const std::shared_ptr<Texture2D>& frameTexture() const { return _frame; }

    int width() const;
    int height() const;
    // Seconds into the clip of the frame shown, frames taken from the clip since Play and how often it
    // looped.
    double time() const { return _frameTime; }
    int framesDecoded() const { return _framesDecoded; }
    int loops() const { return _loops; }

private:
    struct Decoder;
    bool isOpen() const { return _decoder || _timeline; }
    bool Open();
    bool OpenTimeline(const std::string& path);
    void Close();
    // The next frame of the clip into _rgba; false at its end or on an error.
    bool DecodeNext(double& pts);
    bool Rewind();
    void Show();

    std::string _clip;
    std::string _path;
    bool _isLooping = true;
    bool _playOnAwake = false;
    bool _playing = false;
    bool _timingOnly = false;
    std::unique_ptr<Decoder> _decoder;
    std::unique_ptr<VideoClipInfo> _timeline;  // the header of the clip a timing-only player keeps time by
    int _nextFrame = 0;
    std::vector<uint8_t> _rgba;
    std::shared_ptr<Texture2D> _frame;
    std::shared_ptr<RenderTexture> _target;
    double _clock = 0;        // seconds into the current pass of the clip
    double _frameTime = -1;   // pts of the frame shown
    double _pendingTime = -1; // pts of a decoded frame not yet due
    double _frameGap = 0;     // seconds between the last two frames shown
    bool _hasPending = false;
    int _framesDecoded = 0;
    int _loops = 0;
};

}  // namespace vb
