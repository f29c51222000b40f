#include "engine/render/VideoPlayer.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataPath.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/FFmpegLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoClipInfo.h"

namespace vb {

VB_COMPONENT(VideoPlayer);

// The FFmpeg state of one open clip.
struct VideoPlayer::Decoder {
    const FFmpegLibrary::Api* av = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    int width = 0, height = 0;  // the frame size the header gives
    double timeBase = 0;
    bool draining = false;

    explicit Decoder(const FFmpegLibrary::Api* api) : av(api) {}
    ~Decoder() {
        if (scale) av->sws_freeContext(scale);
        if (frame) av->av_frame_free(&frame);
        if (packet) av->av_packet_free(&packet);
        if (codec) av->avcodec_free_context(&codec);
        if (format) av->avformat_close_input(&format);
    }
};

namespace {
std::string AvError(const FFmpegLibrary::Api* av, int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
    av->av_strerror(code, buf, sizeof buf);
    return buf;
}
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::Serialize(FieldIO& io) {
    io("clip", _clip);
    io("isLooping", _isLooping);
    io("playOnAwake", _playOnAwake);
}

void VideoPlayer::Start() {
    if (_playOnAwake && !_clip.empty()) Play();
}

void VideoPlayer::Update() {
    if (_playing) Advance(Time::unscaledDeltaTime());
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetClip(const std::string& name) {
    if (name == _clip && _path.empty()) return;
    Stop();
    _clip = name;
    _path.clear();
}

void VideoPlayer::SetPath(const std::string& path) {
    Stop();
    _path = path;
}

int VideoPlayer::width() const { return _decoder ? _decoder->width : _timeline ? _timeline->width() : 0; }
int VideoPlayer::height() const { return _decoder ? _decoder->height : _timeline ? _timeline->height() : 0; }

void VideoPlayer::SetTimingOnly(bool timingOnly) {
    if (timingOnly == _timingOnly) return;
    Stop();
    _timingOnly = timingOnly;
}

bool VideoPlayer::Open() {
    Close();
    std::string path = _path;
    if (path.empty()) {
        std::string error;
        path = DataPath::Join(AssetDatabase::dataRoot(), "video", _clip, ".mp4", &error);
        if (path.empty()) {
            Log::Error("VideoPlayer: clip " + error);
            return false;
        }
    }
    if (_timingOnly) return OpenTimeline(path);
    const FFmpegLibrary::Api* av = FFmpegLibrary::Get();
    if (!av) {
        Log::Error("VideoPlayer: cannot decode \"" + path + "\": " + FFmpegLibrary::error());
        return false;
    }
    auto d = std::make_unique<Decoder>(av);
    // An .mp4 is opened as one: probing the file against every container FFmpeg knows touches the
    // code of all of them, megabytes of resident memory for a clip whose kind its name gives.
    const AVInputFormat* container = nullptr;
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".mp4") == 0) container = av->av_find_input_format("mp4");
    int rc = av->avformat_open_input(&d->format, path.c_str(), container, nullptr);
    if (rc < 0) {
        Log::Error("VideoPlayer: cannot open \"" + path + "\": " + AvError(av, rc));
        return false;
    }
    // The header of an .mp4 names the codec and the frame size; only a file whose header does not
    // is read ahead for them (which decodes a few frames with every decoder it tries).
    auto described = [&d] {
        for (unsigned i = 0; i < d->format->nb_streams; ++i) {
            const AVCodecParameters* p = d->format->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id != AV_CODEC_ID_NONE && p->width > 0 && p->height > 0)
                return true;
        }
        return false;
    };
    if (!container || !described()) {
        if ((rc = av->avformat_find_stream_info(d->format, nullptr)) < 0) {
            Log::Error("VideoPlayer: \"" + path + "\" has no readable streams: " + AvError(av, rc));
            return false;
        }
    }
    const AVCodec* codec = nullptr;
    d->stream = av->av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        Log::Error("VideoPlayer: \"" + path + "\" holds no video it can decode");
        return false;
    }
    AVStream* stream = d->format->streams[d->stream];
    int w = stream->codecpar->width, h = stream->codecpar->height;
    // A frame larger than 4096 on a side is no preview clip: refused rather than allocated.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        Log::Error("VideoPlayer: \"" + path + "\" has a frame size of " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    d->codec = av->avcodec_alloc_context3(codec);
    if (d->codec) d->codec->thread_count = 1;  // a small clip: no decoding threads, no frame per thread
    if (!d->codec || av->avcodec_parameters_to_context(d->codec, stream->codecpar) < 0 ||
        av->avcodec_open2(d->codec, codec, nullptr) < 0) {
        Log::Error("VideoPlayer: the decoder for \"" + path + "\" does not open");
        return false;
    }
    d->width = w;
    d->height = h;
    d->frame = av->av_frame_alloc();
    d->packet = av->av_packet_alloc();
    if (!d->frame || !d->packet) {
        Log::Error("VideoPlayer: no frame for \"" + path + "\"");
        return false;
    }
    d->timeBase = av_q2d(stream->time_base);
    _decoder = std::move(d);
    _rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (!_frame || _frame->width() != w || _frame->height() != h) _frame = std::make_shared<Texture2D>(w, h);
    return true;
}

bool VideoPlayer::OpenTimeline(const std::string& path) {
    auto info = std::make_unique<VideoClipInfo>();
    std::string error;
    if (!info->Read(path, &error)) {
        Log::Error("VideoPlayer: cannot open \"" + path + "\": it " + error);
        return false;
    }
    int w = info->width(), h = info->height();
    if (w > 4096 || h > 4096) {
        Log::Error("VideoPlayer: \"" + path + "\" has a frame size of " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    _timeline = std::move(info);
    _nextFrame = 0;
    // The texture the screen shows, at the clip's size: nothing is drawn into it.
    if (!_frame || _frame->width() != w || _frame->height() != h) _frame = std::make_shared<Texture2D>(w, h);
    return true;
}

void VideoPlayer::Close() {
    _decoder.reset();
    _timeline.reset();
    // The converted pixels are needed only while frames are decoded; the texture keeps the last one.
    std::vector<uint8_t>().swap(_rgba);
    _hasPending = false;
}

bool VideoPlayer::DecodeNext(double& pts) {
    if (_timeline) {
        // Keeping time only: the next frame's time from the header, no pixels.
        if (_nextFrame >= _timeline->frameCount()) return false;
        pts = _timeline->FrameTime(_nextFrame++);
        ++_framesDecoded;
        return true;
    }
    Decoder* d = _decoder.get();
    if (!d) return false;
    const FFmpegLibrary::Api* av = d->av;
    for (;;) {
        int rc = av->avcodec_receive_frame(d->codec, d->frame);
        if (rc == 0) {
            int64_t stamp = d->frame->best_effort_timestamp;
            pts = stamp == AV_NOPTS_VALUE ? _frameTime + 1.0 / 30.0 : static_cast<double>(stamp) * d->timeBase;
            // A frame of another size than the header gave is not drawn over the texture.
            int w = d->width, h = d->height;
            if (d->frame->width != w || d->frame->height != h) {
                av->av_frame_unref(d->frame);
                Log::Error("VideoPlayer: a frame of " + std::to_string(d->frame->width) + "x" +
                           std::to_string(d->frame->height) + " in a clip of " + std::to_string(w) + "x" + std::to_string(h));
                return false;
            }
            // The converter is made for the decoder's pixel format, known from its first frame.
            d->scale = av->sws_getCachedContext(d->scale, w, h, static_cast<AVPixelFormat>(d->frame->format), w, h, AV_PIX_FMT_RGBA,
                                            SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!d->scale) {
                av->av_frame_unref(d->frame);
                Log::Error("VideoPlayer: no converter for frames of pixel format " + std::to_string(d->frame->format));
                return false;
            }
            // Rows bottom first, as textures hold them: the converter writes top first, so flip.
            uint8_t* dst[1] = {_rgba.data() + static_cast<size_t>(h - 1) * w * 4};
            int stride[1] = {-w * 4};
            av->sws_scale(d->scale, d->frame->data, d->frame->linesize, 0, h, dst, stride);
            av->av_frame_unref(d->frame);
            ++_framesDecoded;
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            Log::Error("VideoPlayer: decoding failed: " + AvError(av, rc));
            return false;
        }
        if (d->draining) return false;
        // Feed the decoder the next packet of the video stream (or flush it at the end).
        for (;;) {
            rc = av->av_read_frame(d->format, d->packet);
            if (rc < 0) {
                d->draining = true;
                av->avcodec_send_packet(d->codec, nullptr);
                break;
            }
            bool ours = d->packet->stream_index == d->stream;
            if (ours) rc = av->avcodec_send_packet(d->codec, d->packet);
            av->av_packet_unref(d->packet);
            if (ours) {
                if (rc < 0 && rc != AVERROR(EAGAIN)) {
                    Log::Error("VideoPlayer: a damaged packet: " + AvError(av, rc));
                    return false;
                }
                break;
            }
        }
    }
}

bool VideoPlayer::Rewind() {
    if (_timeline) {
        _nextFrame = 0;
        return true;
    }
    Decoder* d = _decoder.get();
    if (!d) return false;
    const FFmpegLibrary::Api* av = d->av;
    if (av->av_seek_frame(d->format, d->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return Open();
    av->avcodec_flush_buffers(d->codec);
    d->draining = false;
    return true;
}

bool VideoPlayer::Play() {
    if (_playing) return true;
    if (!isOpen() && !Open()) return false;
    _playing = true;
    _clock = 0;
    _frameTime = -1;
    _hasPending = false;
    _framesDecoded = 0;
    _loops = 0;
    Advance(0);
    return _playing;
}

void VideoPlayer::Stop() {
    _playing = false;
    Close();
}

void VideoPlayer::Advance(double seconds) {
    if (!_playing || !isOpen()) return;
    _clock += seconds < 0 ? 0 : seconds;
    // Every frame that is due is decoded; only the last one is shown (a slow frame skips, not lags).
    for (int guard = 0; guard < 1000; ++guard) {
        if (!_hasPending) {
            double pts = 0;
            if (!DecodeNext(pts)) {
                // The last frame stays up for as long as the one before it did; then the clip ends or
                // starts again, the time beyond its end carried into the next pass.
                double end = _frameTime + (_frameGap > 0 ? _frameGap : 1.0 / 30.0);
                if (_clock < end) break;
                if (!_isLooping || _framesDecoded == 0 || !Rewind()) {
                    _playing = false;
                    break;
                }
                ++_loops;
                _clock -= end;
                _frameTime = -1;
                continue;
            }
            _pendingTime = pts;
            _hasPending = true;
        }
        if (_frameTime >= 0 && _pendingTime > _clock) break;
        if (_frameTime >= 0 && _pendingTime > _frameTime) _frameGap = _pendingTime - _frameTime;
        _frameTime = _pendingTime;
        _hasPending = false;
        // The decoded pixels are in _rgba only until the next decode: show them now.
        Show();
    }
}

void VideoPlayer::Show() {
    if (!_frame || _timeline) return;
    _frame->SetPixels32(_rgba.data());
    _frame->Apply();
    RenderTexture* target = _target.get();
    RenderBackend& backend = Renderer::backend();
    if (!target || !backend.drawsPixels()) return;
    RenderPass pass;
    pass.target = target;
    pass.viewport[2] = target->width();
    pass.viewport[3] = target->height();
    pass.clearColor = true;
    SpriteBatch batch;
    batch.Draw(_frame.get(), Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())));
    backend.BeginPass(pass);
    backend.DrawSprites(batch);
    backend.EndPass();
}

}  // namespace vb
