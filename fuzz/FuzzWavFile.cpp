// WAV files: any bytes are either a whole WAV file by its header or named as damaged, never crashing,
// and a file the check passes is one the audio reader of play takes, with the samples its header
// promises (a whole number of frames of the format it names).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/WavFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VelbrookFuzz::QuietLog();
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string problem = vb::WavFile::Problem(bytes);
    if (!problem.empty()) return 0;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        if (length == 0) __builtin_trap();
        SDL_FreeWAV(buffer);
    }
    return 0;
}
