#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vb::test {

// A fresh folder under the temporary directory for one test, removed when it goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("vb-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string str() const { return _path.string(); }
    // Writes a file (making its folders); returns its path.
    std::string Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    // A folder where a file is expected.
    std::string Folder(const std::string& relative) const {
        std::filesystem::create_directories(_path / relative);
        return (_path / relative).string();
    }

private:
    std::filesystem::path _path;
};

// Bytes that are no JSON (nor anything else): a fixed, seeded-looking run including NUL and 0xFF.
inline std::string RandomBytes() {
    std::string s;
    unsigned x = 2463534242u;
    for (int i = 0; i < 512; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s += static_cast<char>(x & 0xFF);
    }
    return s;
}

inline std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

}  // namespace vb::test
