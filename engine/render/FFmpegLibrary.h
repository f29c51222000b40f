#pragma once
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace vb {

// FFmpeg's libraries, loaded when the first clip is decoded rather than with the program: Debian's
// libavcodec and libavformat bring some forty libraries of codecs, containers and protocols with them,
// over 15 MB of resident memory that a run which decodes no video (headless play, the data check, most
// tests) never needs. Once loaded they stay for the rest of the run.
class FFmpegLibrary {
public:
    // The functions the video player calls.
    struct Api {
        decltype(&::avformat_open_input) avformat_open_input;
        decltype(&::avformat_find_stream_info) avformat_find_stream_info;
        decltype(&::avformat_close_input) avformat_close_input;
        decltype(&::av_find_best_stream) av_find_best_stream;
        decltype(&::av_find_input_format) av_find_input_format;
        decltype(&::av_read_frame) av_read_frame;
        decltype(&::av_seek_frame) av_seek_frame;
        decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
        decltype(&::avcodec_free_context) avcodec_free_context;
        decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
        decltype(&::avcodec_open2) avcodec_open2;
        decltype(&::avcodec_send_packet) avcodec_send_packet;
        decltype(&::avcodec_receive_frame) avcodec_receive_frame;
        decltype(&::avcodec_flush_buffers) avcodec_flush_buffers;
        decltype(&::av_packet_alloc) av_packet_alloc;
        decltype(&::av_packet_free) av_packet_free;
        decltype(&::av_packet_unref) av_packet_unref;
        decltype(&::av_frame_alloc) av_frame_alloc;
        decltype(&::av_frame_free) av_frame_free;
        decltype(&::av_frame_unref) av_frame_unref;
        decltype(&::av_strerror) av_strerror;
        decltype(&::sws_getCachedContext) sws_getCachedContext;
        decltype(&::sws_scale) sws_scale;
        decltype(&::sws_freeContext) sws_freeContext;
    };

    // The functions, the libraries loaded on the first call; nullptr (the reason logged once, and in
    // `error()`) when a library or a function is missing.
    static const Api* Get();
    static bool isLoaded();
    static const std::string& error();
};

}  // namespace vb
