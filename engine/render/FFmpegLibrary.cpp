/*
 * Opens the FFmpeg libraries at run time and fills a table of function pointers through which they
 * are called. The first Get does the loading, and its outcome, good or bad, stands for the rest of
 * the process with no retry. The table is handed out only if every library and function was found.
 * isLoaded and error just read the shared state and never start a load.
 */
#include "engine/render/FFmpegLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <type_traits>

#include "engine/core/Log.h"

namespace vb {

namespace {

#define VB_FFMPEG_STRING(x) #x
// Passing major on to a second macro expands it first; applying # here directly would give the
// constant's name instead of its number. A major of 9 would turn "avutil" into "libavutil.so.9".
#define VB_FFMPEG_SONAME(lib, major) "lib" lib ".so." VB_FFMPEG_STRING(major)

struct Loaded {
    std::once_flag once;
    FFmpegLibrary::Api api{};
    // Atomic because isLoaded can read it while another thread is inside Load.
    std::atomic<bool> ok = false;
    std::string error;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

void Load(Loaded& l) {
    // The versions the player was compiled against: another major version has another layout.
    const char* names[] = {VB_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                           VB_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                           VB_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
                           VB_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)};
    void* handles[4] = {};
    for (int i = 0; i < 4; ++i) {
        // RTLD_NOW resolves the library's symbols here, so an unusable one fails now and not at
        // some later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
        handles[i] = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            // Read once, since dlerror clears the message it returns; it may be null, which
            // std::string must not be given.
            const char* why = dlerror();
            l.error = std::string("cannot load ") + names[i] + (why ? std::string(": ") + why : std::string());
            // Leaves ok at its initial false, so Get returns null.
            return;
        }
    }
    void* avutil = handles[0];
    void* avcodec = handles[1];
    void* avformat = handles[2];
    void* swscale = handles[3];
    // Casts each symbol to the type of the slot it fills, so the name and the slot must belong
    // together. A missing function leaves its slot null and the search goes on, but only the first
    // missing name is kept as the error.
    auto find = [&l](void* handle, const char* name, auto& slot) {
        void* symbol = dlsym(handle, name);
        if (!symbol && l.error.empty()) l.error = std::string("no function ") + name;
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(symbol);
    };
    FFmpegLibrary::Api& a = l.api;
    find(avformat, "avformat_open_input", a.avformat_open_input);
    find(avformat, "avformat_find_stream_info", a.avformat_find_stream_info);
    find(avformat, "avformat_close_input", a.avformat_close_input);
    find(avformat, "av_find_best_stream", a.av_find_best_stream);
    find(avformat, "av_find_input_format", a.av_find_input_format);
    find(avformat, "av_read_frame", a.av_read_frame);
    find(avformat, "av_seek_frame", a.av_seek_frame);
    find(avcodec, "avcodec_alloc_context3", a.avcodec_alloc_context3);
    find(avcodec, "avcodec_free_context", a.avcodec_free_context);
    find(avcodec, "avcodec_parameters_to_context", a.avcodec_parameters_to_context);
    find(avcodec, "avcodec_open2", a.avcodec_open2);
    find(avcodec, "avcodec_send_packet", a.avcodec_send_packet);
    find(avcodec, "avcodec_receive_frame", a.avcodec_receive_frame);
    find(avcodec, "avcodec_flush_buffers", a.avcodec_flush_buffers);
    find(avcodec, "av_packet_alloc", a.av_packet_alloc);
    find(avcodec, "av_packet_free", a.av_packet_free);
    find(avcodec, "av_packet_unref", a.av_packet_unref);
    find(avutil, "av_frame_alloc", a.av_frame_alloc);
    find(avutil, "av_frame_free", a.av_frame_free);
    find(avutil, "av_frame_unref", a.av_frame_unref);
    find(avutil, "av_strerror", a.av_strerror);
    find(swscale, "sws_getCachedContext", a.sws_getCachedContext);
    find(swscale, "sws_scale", a.sws_scale);
    find(swscale, "sws_freeContext", a.sws_freeContext);
    // A set that did not load whole stays as far as it came: unloading codec libraries midway is
    // riskier than the memory they hold.
    l.ok = l.error.empty();
}

}  // namespace

const FFmpegLibrary::Api* FFmpegLibrary::Get() {
    Loaded& l = State();
    // Threads arriving during the first load wait here until it finishes. Logging inside the same
    // block reports a failure once, not on every Get.
    std::call_once(l.once, [&l] {
        Load(l);
        if (!l.ok) Log::Error("FFmpegLibrary: " + l.error);
    });
    return l.ok ? &l.api : nullptr;
}

bool FFmpegLibrary::isLoaded() {
    // Asks without loading.
    return State().ok;
}

// Empty before the first Get as well as after a successful load, so an empty text alone does not
// mean the libraries are loaded.
const std::string& FFmpegLibrary::error() { return State().error; }

}  // namespace vb
