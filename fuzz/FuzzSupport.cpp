/*
 * Gives the fuzz targets a folder of their own on disk and a quiet log. The folder is made on
 * first use and named by process id, so parallel runs don't overwrite each other's files.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace VelbrookFuzz {

const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("velbrook-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        // Gone when the process ends normally; scripts/fuzz clears what a crash leaves.
        static const std::string kept = d.string();
        // The handler captures nothing, so it reads the path from a static, built before the
        // registration and therefore still alive when the handler runs.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(kept, ec);
        });
        return d.string();
    }();
    return dir;
}

std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size) {
    std::filesystem::path path = std::filesystem::path(ScratchDir()) / relative;
    std::filesystem::create_directories(path.parent_path());
    // Truncating drops the previous input's bytes, and the stream closes on return, so the caller
    // finds the complete file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

void QuietLog() { vb::Log::SetEcho(false); }

}  // namespace VelbrookFuzz
